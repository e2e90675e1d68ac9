// Component selection: the capacitor band tables, the timing resistance and
// the lookups in the standard-value files. Each calculation shows its notice
// first and computes nothing, opening no file, when the user went back to
// the menu.
#pragma once

#include "program/program.h"

namespace trilloben {

void CalculateAstable(Program& p);
void CalculateMonostable(Program& p);

// The pieces of the calculations, for the command-line tools and the tests.
float PickAstableCapacitor(float frequency);
float PickMonostableCapacitor(float pulseDuration);
// R = 1.44 / (C f), formed in double and stored.
float AstableResistance(float capacitor, float frequency);
// R = T / (1.1 C), formed in double and stored.
float MonostableResistance(float capacitor, float pulseDuration);
// The supply voltage over the 100 uA pull-up current, stored.
float PullUpTarget(float supplyVoltage);

}  // namespace trilloben
