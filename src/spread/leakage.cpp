#include "spread/leakage.h"

#include <string>

#include "spread/figures.h"
#include "text/notation.h"

namespace trilloben {
namespace {

constexpr double kThreshold = 2.0 / 3.0;

Leakage Judged(double capacitorAmps, TimerFamily timer, double charging) {
  Leakage l;
  l.capacitor = capacitorAmps;
  l.timer = Timer(timer).thresholdCurrent;
  l.charging = charging;
  l.ratio = charging > 0 ? (l.capacitor + l.timer) / charging : 0;
  return l;
}

}  // namespace

Leakage AstableLeakage(const AstableParts& p, CapacitorKind kind, double ratedVolts) {
  const double volts = kThreshold * p.supply;
  return Judged(CapacitorLeakage(kind, p.c1, ratedVolts, volts), p.timer,
                (p.supply - volts) / (p.r1 + p.r2 + p.r3));
}

Leakage MonostableLeakage(const MonostableParts& p, CapacitorKind kind, double ratedVolts) {
  const double volts = kThreshold * p.supply;
  return Judged(CapacitorLeakage(kind, p.c2, ratedVolts, volts), p.timer, (p.supply - volts) / (p.r1 + p.r3));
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
  const std::string remedy =
      "film capacitor, a CMOS timer (TLC555, ICM7555) and a larger resistor within the timer's limits "
      "keep it under 1 %; where none can, a shorter delay and a counter after the timer give the time.";
  if (l.ratio >= 1)
    return {{WarningCode::NeverTimesOut, leaks + ", " + FigureText(l.ratio, "", 3) +
                                             " times it: the timer may never time out. A " + remedy}};
  return {{WarningCode::CapacitorLeakage, leaks + " (" + PercentText(l.ratio, 2) +
                                              " of it): the timing runs long and drifts with the "
                                              "capacitor's age and temperature; a " + remedy}};
}

}  // namespace trilloben
