// What the tool's circuits share in accounting for a design: its timing
// capacitor as the bill of materials orders it, for the spread's sources
// and the leakage.
#pragma once

#include <string>
#include <vector>

#include "analysis/warnings.h"
#include "bom/bom.h"
#include "spread/leakage.h"
#include "spread/spread.h"
#include "text/notation.h"

namespace trilloben {

// The spread's parts as the rows' bill of materials orders them, with
// resistors of `resistorTolerance`; `capacitor` the timing capacitor's
// reference.
SpreadParts ToolSpreadParts(const std::vector<BomPart>& rows, const std::string& capacitor, TimerFamily timer,
                            double supply, double resistorTolerance = 0.01);

// The timing capacitor `capacitor` as the rows' bill of materials orders it.
struct OrderedCapacitor {
  CapacitorKind kind = CapacitorKind::PolyesterFilm;
  double tolerance = 0.1;
  double ratedVolts = 0;
};
OrderedCapacitor OrderedCapacitorOf(const std::vector<BomPart>& rows, const std::string& capacitor,
                                    TimerFamily timer, double supply);

// The leakage warnings of the rows' `capacitor`, from the circuit's own
// leakage for that kind and rating.
template <typename Parts>
std::vector<Warning> LeakageWarningsOf(const Parts& parts, const std::vector<BomPart>& rows,
                                       const std::string& capacitor, TimerFamily timer, double supply,
                                       Leakage (*leakage)(const Parts&, CapacitorKind, double)) {
  const OrderedCapacitor o = OrderedCapacitorOf(rows, capacitor, timer, supply);
  return LeakageWarnings(leakage(parts, o.kind, o.ratedVolts), capacitor, o.kind, timer);
}

// A pot setting in the words of the warnings: "0.5".
std::string SettingText(double setting);

}  // namespace trilloben
