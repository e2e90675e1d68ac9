// Standard values for the astable as drawn, and the diode the fit takes.
#include <optional>
#include <utility>
#include <vector>

#include "circuits/astable/astable.h"
#include "circuits/astable/fit_search.h"
#include "circuits/astable/spread.h"
#include "circuits/drawn/fit_search.h"
#include "text/notation.h"

namespace trilloben {
namespace {

struct ChosenDiode {
  DiodeKind diode;
  std::optional<OscillatorRanking> ranking;  // its search, where the choice made it
};

// The fit's own choice of diode, where none was given: the drawn 1N4001
// where a fit with it can be trusted, else the 1N4148; `why` says so.
ChosenDiode ChooseDiode(const OscillatorAsk& ask, const FitStock& stock, double supply, TimerFamily timer,
                        std::string& why) {
  const double duty = ask.duty.value_or(0.5);
  const std::string at =
      FigureText(ask.frequency, "Hz") + (ask.duty ? " at " + PercentText(duty) + " duty" : std::string());
  if (DiodeTooSlowToFit(DiodeKind::D1N4001, ask.frequency, duty)) {
    why = "The fit uses a 1N4148 across R2: the drawn 1N4001 recovers too slowly for " + at +
          " (its recovery would take " + PercentText(DiodeRecoveryShare(DiodeKind::D1N4001, ask.frequency, duty), 2) +
          " of the output's high time; a fit trusts up to " + PercentText(kFitDiodeRecoveryShare, 2) +
          "). --diode 1N4001 or --diode none chooses otherwise.";
    return {DiodeKind::D1N4148, std::nullopt};
  }
  // The 1N4001's stored charge spikes the timer through all but a few ohms
  // of R3, so its fits often cannot trim across the resistors' tolerance.
  OscillatorRanking drawn = RankDrawnAstable(ask, stock, supply, timer, DiodeKind::D1N4001);
  // None that holds stands better than the first in order: where that one
  // meets no goal, no candidate needs its checks.
  const FitStanding* lead = drawn.Leading();
  const auto drawnBest = lead && lead->meetsGoal ? drawn.Best(0) : std::vector<OscillatorCandidate>{};
  const bool drawnMeets = !drawnBest.empty() && drawnBest.front().standing.meetsGoal;
  if (drawnMeets && drawnBest.front().standing.coversSpread) return {DiodeKind::D1N4001, std::move(drawn)};
  OscillatorRanking fast = RankDrawnAstable(ask, stock, supply, timer, DiodeKind::D1N4148);
  const auto fastBest = fast.Best(0);
  const bool fastMeets = !fastBest.empty() && fastBest.front().standing.meetsGoal;
  if (!fastMeets || (drawnMeets && !fastBest.front().standing.coversSpread))
    return {DiodeKind::D1N4001, std::move(drawn)};
  why = "The fit uses a 1N4148 across R2: with the drawn 1N4001 no values " +
        std::string(drawnMeets ? "leave R3 room to trim across the resistors' tolerance" : "meet the goal") +
        " for " + at +
        " (its slow recovery would make the output spike through a larger R3). "
        "--diode 1N4001 or --diode none chooses otherwise.";
  return {DiodeKind::D1N4148, std::move(fast)};
}

}  // namespace

FitOutcome AstableFit(const FitAskOf& asked, const CircuitParts& designed, const FitStock& stock) {
  FitOutcome out;
  const OscillatorAsk ask{asked.asked, asked.duty, asked.resistorSpread, asked.alternatives};
  const double duty = asked.duty.value_or(0.5);
  DiodeKind diode = designed.diode;
  // Past the timer's limit no diode helps.
  if (const auto refusal = AstableFitRefusal(designed.timer, DiodeKind::None, asked.asked, duty))
    throw NoFit("--fit: " + *refusal);
  std::optional<OscillatorRanking> ranking;
  if (!asked.diodeGiven) {
    ChosenDiode chosen = ChooseDiode(ask, stock, designed.supply, designed.timer, out.diodeChoice);
    diode = chosen.diode;
    ranking = std::move(chosen.ranking);
    out.diode = diode;
  }
  if (const auto refusal = AstableFitRefusal(designed.timer, diode, asked.asked, duty))
    throw NoFit("--fit: " + *refusal);
  if (!ranking) ranking = RankDrawnAstable(ask, stock, designed.supply, designed.timer, diode);
  for (const OscillatorCandidate& c : ranking->Best(asked.ranked)) {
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
