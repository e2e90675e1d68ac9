// What the drawn monostable's timing capacitor and the timer's input leak,
// against the current that charges C2.
#pragma once

#include "circuits/monostable/delivered.h"
#include "spread/leakage.h"

namespace trilloben {

// `ratedVolts` is C2's rating, from the bill of materials.
Leakage MonostableLeakage(const MonostableParts& parts, CapacitorKind kind, double ratedVolts);

}  // namespace trilloben
