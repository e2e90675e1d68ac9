/*
 * Judges candidate parts for the drawn monostable by computing their pulse with typical figures
 * and again at each corner of the timer's spread. FitDrawnMonostable hands the general one-shot
 * search two functions: a model that gives the pulse at a setting, and a test that refuses parts
 * which fail to time, land too far off or move too much. The other functions measure the same move
 * and landing for parts already chosen.
 */
#include "circuits/monostable/fit_search.h"

#include <algorithm>
#include <cmath>

#include "circuits/monostable/warnings.h"
#include "circuits/drawn/fit_search.h"

namespace trilloben {

// Filled by position, so the order must follow the fields of MonostableParts. The figures stay
// unset, which means typical ones.
MonostableParts DrawnMonostableParts(const OneShotChoice& c, double supply, TimerFamily timer) {
  return {c.r1, c.pot, c.c, supply, c.r2, c.c1, timer};
}

namespace {

// Half track first: the landing is what most candidates miss.
bool MonostableHoldsLanding(const MonostableParts& parts, std::optional<double> asked) {
  const SpreadCornerList corners = SpreadCorners(parts.timer);
  // Normal timing is required at all three settings, but the landing only at half track, since the
  // ends are meant to be off the asked pulse.
  for (const double setting : {0.5, 1.0, 0.0}) {
    const MonostableDelivery typical = DeliveredMonostable(parts, setting);
    const bool half = setting == 0.5;
    if (!typical.normal || (half && !FitLands(typical.pulse, asked))) return false;
    for (const ModelFigures& f : corners) {
      MonostableParts at = parts;
      at.figures = f;
      const MonostableDelivery d = DeliveredMonostable(at, setting);
      if (!d.normal || (half && !FitLands(d.pulse, asked))) return false;
    }
  }
  MonostableParts most = parts;
  most.figures = MaximumParasitics(parts.timer);
  const MonostableDelivery typical = DeliveredMonostable(parts, 0.5),
                           worst = DeliveredMonostable(most, 0.5);
  // Measured against the typical pulse, not the asked one: 1.000 s growing to 1.008 s passes,
  // 1.012 s does not.
  if (!(worst.normal && FitOff(worst.pulse, typical.pulse) <= kFitLargestParasiticMove)) return false;
  // The negated comparison also refuses a sensitivity that is not a number.
  for (const double setting : kPotSettings)
    if (!(MonostableSensitivity(parts, setting) <= kSensitiveMove)) return false;
  return true;
}

}  // namespace

bool MonostableHolds(const MonostableParts& parts) {
  // Without an asked pulse FitLands accepts any figure, leaving the timing, parasitic and
  // sensitivity tests.
  return MonostableHoldsLanding(parts, std::nullopt);
}

double MonostableSpreadMove(const MonostableParts& parts) {
  const MonostableDelivery typical = DeliveredMonostable(parts, 0.5);
  // Without a typical pulse there is nothing to divide by; infinity ranks such parts behind any
  // that time.
  if (!typical.normal) return HUGE_VAL;
  double most = 0;
  for (const ModelFigures& f : SpreadCorners(parts.timer)) {
    MonostableParts at = parts;
    at.figures = f;
    const MonostableDelivery d = DeliveredMonostable(at, 0.5);
    if (!d.normal) return HUGE_VAL;
    // Moves up and down count alike: corners at 0.97 and 1.02 of typical give 0.03.
    most = std::max(most, std::fabs(d.pulse / typical.pulse - 1));
  }
  return most;
}

double MonostableLanding(const MonostableParts& parts, double asked) {
  // Starts from the typical pulse's own error, so the result is never below it even if every
  // corner lands closer.
  double most = std::fabs(DeliveredMonostable(parts, 0.5).pulse / asked - 1);
  for (const ModelFigures& f : SpreadCorners(parts.timer)) {
    MonostableParts at = parts;
    at.figures = f;
    const MonostableDelivery d = DeliveredMonostable(at, 0.5);
    if (!d.normal) return HUGE_VAL;
    most = std::max(most, std::fabs(d.pulse / asked - 1));
  }
  return most;
}

OneShotModel DrawnMonostableModel(double supply, TimerFamily timer) {
  // Captures by copy, because the model is used after this function has returned.
  return [=](const OneShotChoice& c, double setting) {
    const MonostableParts parts = DrawnMonostableParts(c, supply, timer);
    const MonostableDelivery d = DeliveredMonostable(parts, setting);
    return d.normal ? d.pulse : 0.0;
  };
}

std::vector<OneShotCandidate> FitDrawnMonostable(const OneShotAsk& ask, const FitStock& stock,
                                                 TimerFamily timer) {
  // Limits, model and test all take the same supply and timer, so a candidate is scored and
  // refused on one circuit.
  return FitOneShot(ask, stock, TimerFitLimits(timer, ask.supply),
                       DrawnMonostableModel(ask.supply, timer), [&](const OneShotChoice& c) {
                         return MonostableHoldsLanding(
                             DrawnMonostableParts(c, ask.supply, timer), ask.pulse);
                       });
}

}  // namespace trilloben
