// The monostable as the faithful program has it: its entry form, its
// calculation, its schematic and its results panel.
#pragma once

#include <string_view>
#include <vector>

#include "circuits/drawn/screens.h"
#include "design/design.h"
#include "display/display.h"
#include "program/program.h"

namespace trilloben {

void EnterMonostableParameters(Program& p);
// The form's messages for a stored value it refuses; empty when it takes it.
std::string_view PulseDurationRejection(float pulseDuration);
std::string_view SupplyVoltageRejection(float supplyVoltage);

// With ReturnToMenu set nothing is computed and no file is opened.
Design CalculateMonostable(const DesignState& entered, ValueSource& files);
float PickMonostableCapacitor(float pulseDuration);
// R = T / (1.1 C), formed in double and stored.
float MonostableResistance(float capacitor, float pulseDuration);
// The supply voltage over the 100 uA pull-up current, stored.
float PullUpTarget(float supplyVoltage);

// Its schematic, results panel and parts list.
extern const FaithfulScreens kMonostableScreens;
using MonostableScreens = FaithfulScreensOf<kMonostableScreens>;

}  // namespace trilloben
