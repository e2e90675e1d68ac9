// How the drawn monostable times, derived from the parts.
//
// Both circuits: the timer's comparators trip at Vth = 2/3 Vs (pin 6,
// threshold) and Vtr = 1/3 Vs (pin 2, trigger); the pins draw no current;
// pin 7 is open while the output is high and a resistance Rd to ground
// while it is low; each switching lags its comparator crossing by the
// timer's response time td, during which the capacitor runs on.
//
// Monostable. Pins 6 and 7 sit on node A between R1 and r. Before the
// trigger pin 7 holds A, and C2 with it, at V0 = Vs Rd / (R1 + Rd). While
// timing, i = (Vs - Vc) / (R1 + r) and VA = Vs - i R1 reaches Vth when
// i = Vs / (3 R1), that is at Vc_trip = Vs - (Vs / 3)(R1 + r) / R1, so
//   T = (R1 + r) C2 ln((Vs - V0) / (Vs - Vc_trip)) + td,
// normal while Vc_trip > V0 (r below about 2 R1). For r = 0 and Rd = 0 this
// is the datasheet's 1.1 R1 C2.
//
// The trigger network: the Trigger terminal rests at Vs and pin 2 at Vs
// through R2, so C1 holds nothing. A press drops the terminal, and pin 2
// with it, to 0; pin 2 then climbs back through R2 as
// Vs (1 - e^(-t / (R2 C1))) and stays under Vtr for at most R2 C1 ln(3/2).
// While pin 2 is low the trigger holds the output high whatever the
// threshold says, so the pulse is the longer of the timing and the time pin
// 2 stays low. When the press ends, the terminal jumps back up by Vs and
// kicks pin 2 to Vs (2 - e^(-w / (R2 C1))).
#include "circuits/monostable/delivered.h"

#include <algorithm>
#include <cmath>

namespace trilloben {

namespace {

// The trip points and the least resistance, as the relations name them.
constexpr double kThreshold = kDrawnThreshold;  // of the supply
constexpr double kTrigger = kDrawnTrigger;
constexpr double kLeastOhms = kDrawnLeastOhms;

// The monostable's timing with pin 6's capacitance cp on node A, r away
// from C2: two nodes, so the time to the threshold is that of
//   cp A' = (T - A) / R1 - (A - Vc) / r,  C2 Vc' = (A - Vc) / r,
// T the supply less pin 6's current across R1. Both start `start` under T
// (pin 7 held them at V0); A reaches the threshold `gap` under T. Its
// deviation from T is a fast and a slow exponential; the slow rate is the
// determinant over the fast one (no cancellation at r near 0). Pin 6's
// capacitance beside C2 adds to it only where r is small; behind a large r
// it charges from R1 alone, in the first microseconds. `oneNode` is
// ln(iStart / iEnd), the answer for cp = 0.
double MonostableCharge(double r1, double r, double c2, double cp, double start, double gap,
                        double oneNode) {
  if (!(cp > 0)) return (r1 + r) * c2 * oneNode;
  const double ga = 1 / r1, g = 1 / r;
  const double a = -(ga + g) / cp, b = g / cp, dd = -g / c2;
  const double trace = a + dd, det = ga * g / (cp * c2);
  const double fast = (trace - std::sqrt(std::max(trace * trace - 4 * det, 0.0))) / 2;
  const double slow = det / fast;
  // A's deviation -start at t = 0, its slope a (-start) + b (-start).
  const double slope0 = -(a + b) * start;
  const double slowShare = (slope0 + fast * start) / (slow - fast);
  const double fastShare = -start - slowShare;
  const auto deviation = [&](double t) {
    return slowShare * std::exp(slow * t) + fastShare * std::exp(fast * t);
  };
  // The slow exponential alone gives the crossing nearly: the fast one has
  // died away by then wherever the pulse is normal. Newton's steps finish it.
  if (slowShare < 0 && -gap / slowShare > 0 && -gap / slowShare < 1) {
    double t = std::log(-gap / slowShare) / slow;
    for (int i = 0; i < 8 && t > 0; ++i) {
      const double slope = slowShare * slow * std::exp(slow * t) + fastShare * fast * std::exp(fast * t);
      if (!(slope > 0)) break;
      const double step = (deviation(t) + gap) / slope;
      t -= step;
      if (std::fabs(step) <= 1e-12 * t) return t;
    }
  }
  // Otherwise, A climbing throughout: bracket the crossing, then halve.
  double lo = 0, hi = (r1 + r) * (c2 + cp) * std::max(oneNode, 1e-3);
  for (int i = 0; i < 200 && deviation(hi) < -gap; ++i) hi *= 2;
  for (int i = 0; i < 100 && hi - lo > 1e-12 * hi; ++i) {
    const double mid = (lo + hi) / 2;
    (deviation(mid) < -gap ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

ModelFigures FiguresOf(const MonostableParts& p) {
  return p.figures.value_or(TypicalFigures(p.timer));
}

TimingCause MonostableTiming(const MonostableParts& p, double potSetting) {
  return DeliveredMonostable(p, potSetting).normal ? TimingCause::Clean : TimingCause::NoPulse;
}

MonostableDelivery DeliveredMonostable(const MonostableParts& p, double potSetting) {
  MonostableDelivery d;
  if (!(p.r1 > 0 && p.c2 > 0 && p.supply > 0 && p.r3 >= 0)) return d;
  const TimerData& timer = Timer(p.timer);
  const ModelFigures f = FiguresOf(p);
  const double vs = p.supply, ith = f.thresholdCurrent;
  const double r = InCircuit(p.r3, potSetting);
  double v0 = 0, r0 = 0;
  DrawnDischargeSource(timer, p.r1, vs, v0, r0);
  // C2 charges towards the supply less pin 6's current across R1; the
  // current into it when pins 6 and 7 reach the threshold, and at the start.
  const double toward = vs - ith * p.r1;
  const double iEnd = vs * (1 - kThreshold) / p.r1 - ith;
  const double iStart = (toward - v0) / (p.r1 + r);
  if (!(iEnd > 0 && iStart > iEnd)) return d;
  d.normal = true;
  d.pulse = MonostableCharge(p.r1, r, p.c2, f.pinCapacitance, toward - v0, toward - vs * kThreshold,
                             std::log(iStart / iEnd)) +
            f.response;
  return d;
}

double MonostableRest(const MonostableParts& p) {
  double v0 = 0, r0 = 0;
  DrawnDischargeSource(Timer(p.timer), std::max(p.r1, kLeastOhms), p.supply, v0, r0);
  return v0;
}

double LongestTriggerLow(const MonostableParts& p) {
  return std::max(p.r2, 0.0) * std::max(p.c1, 0.0) * std::log(1 / (1 - kTrigger));
}

TriggerResponse PressedTrigger(const MonostableParts& p, double potSetting, double pressWidth) {
  TriggerResponse t;
  const double width = std::max(pressWidth, 0.0);
  const double tau = std::max(p.r2, 0.0) * std::max(p.c1, 0.0);
  t.pin2Low = std::min(width, LongestTriggerLow(p));
  const double recovered = tau > 0 ? -std::expm1(-width / tau) : 1;  // share of Vs pin 2 regained
  t.pin2OnRelease = p.supply * (1 + recovered);
  const MonostableDelivery timed = DeliveredMonostable(p, potSetting);
  if (!timed.normal) return t;
  t.stretched = t.pin2Low > timed.pulse;
  t.pulse = std::max(timed.pulse, t.pin2Low);
  return t;
}

}  // namespace trilloben
