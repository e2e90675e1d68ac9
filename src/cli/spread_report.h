// The spread of a design or an analysis in the report: worked from the
// parts and the bill of materials, with its warnings, and written in each
// format.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/design_command.h"
#include "spread/spread.h"

namespace trilloben {

// The bands of --supply-range LO:HI and --temp LO:HI, the defaults where not
// given. Throws UsageError.
SpreadBands SpreadBandsOf(const std::optional<std::string>& supplyRange,
                          const std::optional<std::string>& temperature, double supply);

// Fills r.spread and r.recovery and adds their warnings; `pressWidth` is the
// trigger press the recovery is told for.
void AddSpread(DesignResult& r, const SpreadBands& bands, double pressWidth);

void WriteSpreadText(std::ostream& out, const DesignResult& r);
void WriteSpreadJson(std::ostream& out, const DesignResult& r);
void WriteSpreadCsv(std::ostream& out, const DesignResult& r);

}  // namespace trilloben
