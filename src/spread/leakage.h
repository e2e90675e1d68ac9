// Long delays fail where the timing capacitor, or the timer's input, leaks
// a share of the small current that charges it: the charge then slows near
// the threshold, or never reaches it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/parts.h"
#include "analysis/warnings.h"
#include "spread/spread.h"

namespace trilloben {

struct Leakage {
  double capacitor = 0;  // A, the capacitor's worst at two-thirds of the supply
  double timer = 0;      // A into the threshold pin
  double charging = 0;   // A charging the capacitor at two-thirds of the supply, R3 whole
  double ratio = 0;      // (capacitor + timer) / charging
  // s, the charging time constant the timing needs with R3 at half track:
  // the pulse over ln 3, or the charging half over ln 2
  double timeConstant = 0;
  double supply = 0;        // V
  double timing = 0;        // s, the pulse or the period at half track
};

// The least share any 555 design timing with this charging time constant
// (R C of the capacitor and the resistance charging it) can leak: the capacitor types that leak least at their largest (film
// 4.7 µF, C0G 10 nF) on each timer. Above kLeakageShare no 555 design keeps
// the delay, and a counter after the timer is the remedy.
struct LeastLeakage {
  double ratio = 0;
  CapacitorKind kind = CapacitorKind::PolyesterFilm;
  double farads = 0;
  TimerFamily timer = TimerFamily::TLC555;
};
LeastLeakage LeastLeakageFor(double timeConstant, double supply);

// The remedy made concrete: an astable at `frequency` on `timer` into a
// binary counter, whose stage `stages` + 1 goes high 2^stages periods after a
// reset, `timing` in all. The fewest stages (at most 24) that bring the
// least-leaking parts for the astable's charging half to a tenth of
// kLeakageShare, leaving a fit room to use ordinary values.
struct CounterClock {
  int stages = 0;
  double frequency = 0;  // Hz
  TimerFamily timer = TimerFamily::TLC555;
};
CounterClock CounterClockFor(double timing, double supply);

// A circuit's: its timing capacitor charged from the rail through
// `chargingOhms` (the least along the charge), `timeConstant` the R C its
// timing needs; `ratedVolts` is the capacitor's rating, from the bill of
// materials.
Leakage ChargingLeakage(CapacitorKind kind, double farads, double ratedVolts, TimerFamily timer, double supply,
                        double chargingOhms, double timeConstant);

// What keeps the leakage under 1 %: the least-leaking parts where a 555
// design can, else a counter after the timer, as a sentence or two.
std::string LeakageRemedy(const Leakage& leakage);

// Above 1 % of the charging current, capacitor-leakage; at the whole of it
// and above, never-times-out. `capacitor` is the part's reference.
std::vector<Warning> LeakageWarnings(const Leakage& leakage, std::string_view capacitor, CapacitorKind kind,
                                     TimerFamily timer);

inline constexpr double kLeakageShare = 0.01;

}  // namespace trilloben
