// How soon after a pulse the monostable gives the full pulse again.
#pragma once

#include "analysis/delivered.h"

namespace trilloben {

struct Recovery {
  double discharge = 0;  // s for C2 to empty through R3 and pin 7 far enough
  double tau = 0;        // s, that discharge's time constant
  double trigger = 0;    // s for the trigger network R2 C1 to settle after a press
  double time = 0;       // s, the longer: the shortest gap after a pulse that still gives it whole
};

// The full pulse within kFullPulse of it: C2 must come down from where the
// pulse ended close enough to where pin 7 holds it. The trigger network's
// kick when a press ends must fall under a third of the supply for the next
// press to trigger: R2 C1 ln 3 at most.
Recovery MonostableRecovery(const MonostableParts& parts, double potSetting);

inline constexpr double kFullPulse = 0.01;

}  // namespace trilloben
