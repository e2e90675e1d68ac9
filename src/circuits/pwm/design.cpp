// Designing the PWM circuit for a frequency and the duty's two ends. For
// each capacitor: the whole chain R1 + P + R2 that gives the frequency and
// the shares of it that give the ends, found on continuous values by the
// model; then the pots either side of the span's share, R1 and R2 taking
// up half of the pot's difference each, and the series' values around
// them, scored at the wiper's two ends and halfway.
#include <algorithm>
#include <array>
#include <cmath>

#include "circuits/pwm/pwm.h"
#include "fit/fit.h"

namespace trilloben {

namespace {

constexpr int kRefinements = 6;
constexpr int kEach = 2;

struct Shares {
  double chain = 0;  // R1 + P + R2
  double least = 0;  // R1's share
  double span = 0;   // P's
};

PwmParts PartsOf(const PwmAsk& ask, double c, const Shares& s) {
  return {s.chain * s.least, s.chain * s.span, s.chain * (1 - s.least - s.span), c, 10e-9, ask.supply,
          ask.timer};
}

// The chain and shares the model needs for C, from the symmetric
// relation's start; false when the model has no oscillation on the way.
bool Ideal(const PwmAsk& ask, double c, Shares& s) {
  s = {1 / (ask.frequency * c * std::log(2.0)), ask.leastDuty, ask.mostDuty - ask.leastDuty};
  for (int i = 0; i < kRefinements; ++i) {
    const PwmParts p = PartsOf(ask, c, s);
    const AstableFigures mid = DeliveredPwm(p, 0.5), low = DeliveredPwm(p, 0), high = DeliveredPwm(p, 1);
    if (!(mid.oscillates && low.oscillates && high.oscillates)) return false;
    s.chain *= mid.frequency / ask.frequency;
    s.least += ask.leastDuty - low.duty;
    s.span += (ask.mostDuty - high.duty) - (ask.leastDuty - low.duty);
    if (!(s.least > 0 && s.span > 0 && s.least + s.span < 1)) return false;
  }
  return std::isfinite(s.chain);
}

Standing Score(const PwmAsk& ask, const PwmParts& p) {
  const AstableFigures low = DeliveredPwm(p, 0), mid = DeliveredPwm(p, 0.5), high = DeliveredPwm(p, 1);
  if (!(low.oscillates && mid.oscillates && high.oscillates)) return {1e300, 0};
  const double error = std::max({std::abs(mid.frequency / ask.frequency - 1) / kFitValueTolerance,
                                 std::abs(low.duty - ask.leastDuty) / kFitDutyTolerance,
                                 std::abs(high.duty - ask.mostDuty) / kFitDutyTolerance});
  return {error, Awkwardness({p.r1, p.pot, p.r2})};
}

// The pots just below and above `ideal`.
std::vector<double> PotsAround(std::vector<double> pots, double ideal) {
  std::sort(pots.begin(), pots.end());
  const auto above = std::upper_bound(pots.begin(), pots.end(), ideal);
  std::vector<double> out;
  if (above != pots.begin()) out.push_back(*(above - 1));
  if (above != pots.end()) out.push_back(*above);
  return out;
}

Ranking<PwmParts> Search(const PwmAsk& ask, const std::vector<double>& capacitors, std::size_t keep) {
  const double most = MostTimingOhms(Timer(ask.timer), ask.supply);
  Ranking<PwmParts> best{keep};
  for (const double c : capacitors) {
    Shares s;
    if (!Ideal(ask, c, s)) continue;
    const double r1 = s.chain * s.least, span = s.chain * s.span, r2 = s.chain * (1 - s.least - s.span);
    for (const double pot : PotsAround(ask.pots, span)) {
      const double shift = (span - pot) / 2;
      for (const double a : Around(ask.stock.resistors, r1 + shift, kLeastTimingOhms, most, kEach))
        for (const double b : Around(ask.stock.resistors, r2 + shift, kLeastTimingOhms, most, kEach)) {
          if (a + pot > most) continue;
          const PwmParts p{a, pot, b, c, 10e-9, ask.supply, ask.timer};
          best.Offer(p, Score(ask, p));
        }
    }
  }
  return best;
}

}  // namespace

std::vector<PwmParts> DesignPwms(const PwmAsk& ask, std::size_t count) {
  if (!(ask.frequency > 0 && ask.supply > 0 && ask.leastDuty > 0 && ask.mostDuty > ask.leastDuty &&
        ask.mostDuty < 1))
    return {};
  return CoarseOrFiner(Search(ask, Capacitors(ask.stock), count),
                       [&] { return Search(ask, Capacitors(FinerCapacitors(ask.stock)), count); });
}

std::optional<PwmParts> DesignPwm(const PwmAsk& ask) {
  const std::vector<PwmParts> best = DesignPwms(ask, 1);
  if (best.empty()) return std::nullopt;
  return best.front();
}

}  // namespace trilloben
