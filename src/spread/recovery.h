// How soon after a pulse the monostable gives the full pulse again.
#pragma once

#include "analysis/delivered.h"

namespace trilloben {

struct Recovery {
  double discharge = 0;  // s for C2 to empty through R3 and pin 7 far enough
  double tau = 0;        // s, that discharge's time constant
  double trigger = 0;    // s for the trigger network R2 C1 to settle after a press ends
  double time = 0;       // s, the longer: the shortest gap after a pulse that still gives it whole
};

// The full pulse within kFullPulse of it: C2 must come down from where the
// pulse ended close enough to where pin 7 holds it. A press of `pressWidth`
// seconds leaves pin 2 kicked above the supply by Vs (1 - e^(-w / (R2 C1)))
// when it ends, and the next press takes pin 2 only that far below the
// supply's excess: it triggers once the kick has fallen under a third of the
// supply, R2 C1 ln(3 (1 - e^(-w / (R2 C1)))) later, R2 C1 ln 3 at most.
Recovery MonostableRecovery(const MonostableParts& parts, double potSetting, double pressWidth);

inline constexpr double kFullPulse = 0.01;

}  // namespace trilloben
