// How soon after a pulse the drawn monostable gives the full pulse again.
#pragma once

#include "circuits/monostable/delivered.h"
#include "spread/recovery.h"

namespace trilloben {

// The full pulse within kFullPulse of it: C2 must come down from where the
// pulse ended close enough to where pin 7 holds it. A press of `pressWidth`
// seconds leaves pin 2 kicked above the supply by Vs (1 - e^(-w / (R2 C1)))
// when it ends, and the next press takes pin 2 only that far below the
// supply's excess: it triggers once the kick has fallen under a third of the
// supply, R2 C1 ln(3 (1 - e^(-w / (R2 C1)))) later, R2 C1 ln 3 at most.
Recovery MonostableRecovery(const MonostableParts& parts, double potSetting, double pressWidth);

}  // namespace trilloben
