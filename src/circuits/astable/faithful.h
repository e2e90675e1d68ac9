// The astable as the faithful program has it: its entry form, its
// calculation, its schematic and its results panel.
#pragma once

#include <string_view>
#include <vector>

#include "circuits/drawn/screens.h"
#include "design/design.h"
#include "display/display.h"
#include "program/program.h"

namespace trilloben {

void EnterAstableParameters(Program& p);
// The form's message for a stored frequency it refuses; empty when it takes it.
std::string_view FrequencyRejection(float frequency);

// With ReturnToMenu set nothing is computed and no file is opened.
Design CalculateAstable(const DesignState& entered, ValueSource& files);
float PickAstableCapacitor(float frequency);
// R = 1.44 / (C f), formed in double and stored.
float AstableResistance(float capacitor, float frequency);

// Its schematic, results panel and parts list.
extern const FaithfulScreens kAstableScreens;
using AstableScreens = FaithfulScreensOf<kAstableScreens>;

}  // namespace trilloben
