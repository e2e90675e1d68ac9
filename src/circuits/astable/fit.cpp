// Standard values for the astable as drawn, and the diode the fit takes.
#include "circuits/astable/astable.h"
#include "fit/drawn.h"
#include "text/notation.h"

namespace trilloben {
namespace {

// The fit's own choice of diode, where none was given: the drawn 1N4001
// where a fit with it can be trusted, else the 1N4148; `why` says so.
DiodeKind ChooseDiode(const AstableAsk& ask, const FitStock& stock, double supply, TimerFamily timer,
                      std::string& why) {
  const double duty = ask.duty.value_or(0.5);
  const std::string at =
      FigureText(ask.frequency, "Hz") + (ask.duty ? " at " + PercentText(duty) + " duty" : std::string());
  if (DiodeTooSlowToFit(DiodeKind::D1N4001, ask.frequency, duty)) {
    why = "The fit uses a 1N4148 across R2: the drawn 1N4001 recovers too slowly for " + at +
          " (its recovery would take " + PercentText(DiodeRecoveryShare(DiodeKind::D1N4001, ask.frequency, duty), 2) +
          " of the output's high time; a fit trusts up to " + PercentText(kFitDiodeRecoveryShare, 2) +
          "). --diode 1N4001 or --diode none chooses otherwise.";
    return DiodeKind::D1N4148;
  }
  // The 1N4001's stored charge spikes the timer through all but a few ohms
  // of R3, so its fits often cannot trim across the resistors' tolerance.
  const auto drawn = FitDrawnAstable(ask, stock, supply, timer, DiodeKind::D1N4001);
  const bool drawnMeets = !drawn.empty() && drawn.front().standing.meetsGoal;
  if (drawnMeets && drawn.front().standing.coversSpread) return DiodeKind::D1N4001;
  const auto fast = FitDrawnAstable(ask, stock, supply, timer, DiodeKind::D1N4148);
  const bool fastMeets = !fast.empty() && fast.front().standing.meetsGoal;
  if (!fastMeets || (drawnMeets && !fast.front().standing.coversSpread)) return DiodeKind::D1N4001;
  why = "The fit uses a 1N4148 across R2: with the drawn 1N4001 no values " +
        std::string(drawnMeets ? "leave R3 room to trim across the resistors' tolerance" : "meet the goal") +
        " for " + at +
        " (its slow recovery would make the output spike through a larger R3). "
        "--diode 1N4001 or --diode none chooses otherwise.";
  return DiodeKind::D1N4148;
}

}  // namespace

FitOutcome AstableFit(const FitAskOf& asked, const CircuitParts& designed, const FitStock& stock) {
  FitOutcome out;
  const AstableAsk ask{asked.asked, asked.duty, asked.resistorSpread, asked.alternatives};
  const double duty = asked.duty.value_or(0.5);
  DiodeKind diode = designed.diode;
  // Past the timer's limit no diode helps.
  if (const auto refusal = AstableFitRefusal(designed.timer, DiodeKind::None, asked.asked, duty))
    throw NoFit("--fit: " + *refusal);
  if (!asked.diodeGiven) {
    diode = ChooseDiode(ask, stock, designed.supply, designed.timer, out.diodeChoice);
    out.diode = diode;
  }
  if (const auto refusal = AstableFitRefusal(designed.timer, diode, asked.asked, duty))
    throw NoFit("--fit: " + *refusal);
  AstableAsk ranked = ask;
  ranked.alternatives = asked.ranked;
  for (const AstableCandidate& c : FitDrawnAstable(ranked, stock, designed.supply, designed.timer, diode)) {
    FitFound f{{{"R1", c.parts.r1}, {"R2", c.parts.r2}, {"R3", c.parts.pot}, {"C1", c.parts.c}},
               {},
               c.standing.error,
               c.standing.meetsGoal,
               c.standing.coversSpread};
    for (std::size_t i = 0; i < kFitSettings.size(); ++i)
      f.runs.push_back({kFitSettings[i], c.runs[i].frequency > 0, c.runs[i].frequency, c.runs[i].duty});
    out.found.push_back(std::move(f));
  }
  out.noneFound = "--fit: no standard values within the " + std::string(Timer(designed.timer).name) +
                  "'s limits deliver " + FigureText(asked.asked, "Hz") + ": " +
                  (out.found.empty()  // the costlier remedy, trying others, only when it is told
                       ? AstableNoFitRemedy(ask, stock, designed.supply, designed.timer, diode)
                       : NoCleanFitRemedy(designed.timer, diode));
  return out;
}

std::optional<double> AstableTrimmedWorst(const CircuitParts& parts, const SpreadParts& kinds,
                                          const SpreadBands& bands, double asked, double aimPot) {
  return TrimmedAstableWorst(AstableOf(parts), kinds, bands, asked, aimPot);
}

}  // namespace trilloben
