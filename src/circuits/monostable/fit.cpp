// Standard values for the monostable as drawn.
#include "circuits/monostable/monostable.h"
#include "circuits/drawn/fit_search.h"
#include "circuits/monostable/fit_search.h"
#include "circuits/monostable/spread.h"
#include "text/notation.h"

namespace trilloben {

// Translates between the general fit and the one-shot search: the ask goes in with the design's
// supply and timer, and each candidate comes back as named parts with its standing and runs.
FitOutcome MonostableFit(const FitAskOf& asked, const CircuitParts& designed, const FitStock& stock) {
  FitOutcome out;
  const OneShotAsk ask{asked.asked, designed.supply, asked.resistorSpread, asked.ranked};
  for (const OneShotCandidate& c : FitDrawnMonostable(ask, stock, designed.timer)) {
    FitFound f{{{"R1", c.parts.r1}, {"R2", c.parts.r2}, {"R3", c.parts.pot}, {"C1", c.parts.c1}, {"C2", c.parts.c}},
               {},
               c.standing.error,
               c.standing.meetsGoal,
               c.standing.coversSpread};
    // The candidate's runs are read by the index of kFitSettings, so both must keep one order. A
    // pulse of 0 is the model's sign for a setting that does not time, and marks the run as not
    // worked.
    for (std::size_t i = 0; i < kFitSettings.size(); ++i)
      f.runs.push_back({kFitSettings[i], c.runs[i] > 0, c.runs[i], 0});
    out.found.push_back(std::move(f));
  }
  // Filled in whether or not candidates were found. DiodeKind::None keeps the diode advice out, as
  // this circuit has none.
  out.noneFound = "--fit: no standard values within the " + std::string(Timer(designed.timer).name) +
                  "'s limits deliver a pulse of " + FigureText(asked.asked, "s") + ": " +
                  NoCleanFitRemedy(designed.timer, DiodeKind::None);
  return out;
}

std::optional<double> MonostableTrimmedWorst(const CircuitParts& parts, const SpreadParts& kinds,
                                             const SpreadBands& bands, double asked, double aimPot) {
  return TrimmedMonostableWorst(MonostableOf(parts), kinds, bands, asked, aimPot);
}

}  // namespace trilloben
