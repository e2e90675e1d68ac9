// The spread of a design or an analysis in the report: worked from the
// parts and the bill of materials, with its warnings, and written in each
// format.
#pragma once

#include <optional>
#include <ostream>
#include <cstdint>
#include <string>
#include <string_view>

#include "bom/bom.h"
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

// What the spread takes from a bill of materials of these parts: the
// resistors' type, the trimmer's and the timing capacitor's tolerance and
// type, and the capacitor's rating.
struct SpreadKinds {
  SpreadParts parts;
  double ratedVolts = 16;
};
SpreadKinds SpreadKindsOf(const std::vector<BomRow>& bom, std::string_view capacitor, double resistorTolerance);
// The same for a fit's candidate, with the bill of materials' own rules.
SpreadKinds CandidateKinds(double resistorTolerance, double capacitor, double supply, TimerFamily timer);

// Whether the candidate is guaranteed within `bound` of the ask with R3
// trimmed; `worst` the candidate's trimmed worst case, nothing where the
// trim cannot cover its builds.
std::optional<double> TrimmedWorst(const AstableParts& parts, double resistorTolerance, const SpreadBands& bands,
                                   double asked, double aimPot);
std::optional<double> TrimmedWorst(const MonostableParts& parts, double resistorTolerance,
                                   const SpreadBands& bands, double asked, double aimPot);

void WriteSpreadText(std::ostream& out, const DesignResult& r);
void WriteSpreadJson(std::ostream& out, const DesignResult& r);
void WriteSpreadCsv(std::ostream& out, const DesignResult& r);

struct MonteCarlo;
struct Simulation;
// --monte-carlo N (1 to 100000, with --simulate) and --seed N (with
// --monte-carlo). Throws UsageError.
void ParseMonteCarlo(const std::optional<std::string>& runs, const std::optional<std::string>& seed, bool simulate,
                     std::optional<int>& monteCarlo, std::uint64_t& seedValue);
// A Monte Carlo a signal stopped: its report is printed; the line says so, status 1.
int MonteCarloStopped(const MonteCarlo& mc, std::string_view command, std::string& err);
void WriteMonteCarloText(std::ostream& out, const DesignResult& r, const Simulation& sim);
void WriteMonteCarloJson(std::ostream& out, const DesignResult& r, const MonteCarlo& mc);
void WriteMonteCarloCsv(std::ostream& out, const DesignResult& r, const MonteCarlo& mc);

}  // namespace trilloben
