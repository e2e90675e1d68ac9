// What the drawn astable's timing capacitor and the timer's input leak,
// against the current that charges C1.
#pragma once

#include "circuits/astable/delivered.h"
#include "spread/leakage.h"

namespace trilloben {

// `ratedVolts` is C1's rating, from the bill of materials.
Leakage AstableLeakage(const AstableParts& parts, CapacitorKind kind, double ratedVolts);

}  // namespace trilloben
