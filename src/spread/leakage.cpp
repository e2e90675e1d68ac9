#include "spread/leakage.h"

#include <cmath>
#include <string>

#include "spread/figures.h"
#include "text/notation.h"

namespace trilloben {
namespace {

constexpr double kThreshold = 2.0 / 3.0;

// The capacitors that leak least for their size, at their largest.
struct Candidate {
  CapacitorKind kind;
  double farads;
  double ratedVolts;
};
constexpr Candidate kLeastLeaking[] = {
    {CapacitorKind::PolyesterFilm, 4.7e-6, 63},
    {CapacitorKind::PolyesterFilm, 0.33e-6, 63},
    {CapacitorKind::C0G, 10e-9, 50},
};

Leakage Judged(double capacitorAmps, TimerFamily timer, double charging) {
  Leakage l;
  l.capacitor = capacitorAmps;
  l.timer = Timer(timer).thresholdCurrent;
  l.charging = charging;
  l.ratio = charging > 0 ? (l.capacitor + l.timer) / charging : 0;
  return l;
}

// "for instance a 2.276 Hz astable (...) into a binary counter, ...".
std::string CounterText(const CounterClock& c, double timing) {
  const std::string hz = FigureText(c.frequency, "", 4);
  const std::string timer(Timer(c.timer).name);
  return "for instance a " + hz + " Hz astable (trilloben design astable --frequency " + hz + " --timer " + timer +
         " --fit) into a binary counter, whose stage " + std::to_string(c.stages + 1) + " goes high " +
         std::to_string(1L << c.stages) + " periods, " + FigureText(timing, "s") + ", after a reset.";
}

// "0.52 % of", "5.6 times": a share as people say it.
std::string Share(double ratio) {
  return ratio >= 1 ? FigureText(ratio, "", 3) + " times" : PercentText(ratio, 2) + " of";
}

}  // namespace

Leakage ChargingLeakage(CapacitorKind kind, double farads, double ratedVolts, TimerFamily timer, double supply,
                        double chargingOhms, double timeConstant) {
  const double volts = kThreshold * supply;
  Leakage l = Judged(CapacitorLeakage(kind, farads, ratedVolts, volts), timer, (supply - volts) / chargingOhms);
  l.timeConstant = timeConstant;
  l.supply = supply;
  return l;
}

LeastLeakage LeastLeakageFor(double timeConstant, double supply) {
  LeastLeakage least;
  bool first = true;
  const double volts = kThreshold * supply;
  for (const Candidate& c : kLeastLeaking) {
    for (const TimerData& t : Timers()) {
      const double charging = (supply - volts) / (timeConstant / c.farads);
      const double ratio = (CapacitorLeakage(c.kind, c.farads, c.ratedVolts, volts) + t.thresholdCurrent) / charging;
      if (first || ratio < least.ratio) least = {ratio, c.kind, c.farads, t.family};
      first = false;
    }
  }
  return least;
}

CounterClock CounterClockFor(double timing, double supply) {
  constexpr int kMostStages = 24;
  CounterClock clock;
  for (clock.stages = 1; clock.stages < kMostStages; ++clock.stages) {
    const double period = timing / std::ldexp(1.0, clock.stages);
    // The charging half of a square clock.
    if (LeastLeakageFor(period / 2 / std::log(2.0), supply).ratio <= kLeakageShare / 10) break;
  }
  clock.frequency = std::ldexp(1.0, clock.stages) / timing;
  clock.timer = LeastLeakageFor(1 / clock.frequency / 2 / std::log(2.0), supply).timer;
  return clock;
}

std::string LeakageRemedy(const Leakage& l) {
  const LeastLeakage least = LeastLeakageFor(l.timeConstant, l.supply);
  const std::string best = PartValueText(least.farads, "F") + " " + std::string(CapacitorName(least.kind)) +
                           " on a " + std::string(Timer(least.timer).name);
  return least.ratio > kLeakageShare
             ? "No 555 design keeps this delay under 1 %: even " + best + " leaks " + Share(least.ratio) +
                   " its charging current. Time a shorter delay and count it with a counter after the timer: " +
                   CounterText(CounterClockFor(l.timing, l.supply), l.timing)
             : "A film capacitor, a CMOS timer and a larger resistor keep it under 1 %: " + best + " leaks " +
                   Share(least.ratio) + " its charging current.";
}

std::vector<Warning> LeakageWarnings(const Leakage& l, std::string_view capacitor, CapacitorKind kind,
                                     TimerFamily timer) {
  if (!(l.ratio > kLeakageShare)) return {};
  const std::string cap(capacitor);
  const std::string leaks = cap + " (" + std::string(CapacitorName(kind)) + ") may leak up to " +
                            FigureText(l.capacitor, "A", 3) + " and the " + std::string(Timer(timer).name) +
                            " takes up to " + FigureText(l.timer, "A", 3) + " into pin 6, against the " +
                            FigureText(l.charging, "A", 3) + " that charges " + cap +
                            " near two-thirds of the supply";
  const std::string remedy = LeakageRemedy(l);
  if (l.ratio >= 1)
    return {{WarningCode::NeverTimesOut, leaks + ", " + FigureText(l.ratio, "", 3) +
                                             " times it: the timer may never time out. " + remedy}};
  return {{WarningCode::CapacitorLeakage, leaks + " (" + PercentText(l.ratio, 2) +
                                              " of it): the timing runs long and drifts with the "
                                              "capacitor's age and temperature. " + remedy}};
}

}  // namespace trilloben
