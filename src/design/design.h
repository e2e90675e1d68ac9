// The calculations as functions: the entered values and the value files in,
// the parts or a stop out. Nothing here touches a screen; the program's
// stages show the notice before and turn a stop into the fatal stop after.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_state.h"
#include "design/parts.h"
#include "design/value_source.h"
#include "host/location.h"

namespace trilloben {

// Why a design stopped: the console's message and location code, the value
// file concerned (its DOS path) and the folder it was looked for in.
struct DesignStop {
  StopCause cause = StopCause::None;
  std::string_view message;  // the console's, for the cause
  LocationCode where = 0;
  std::string_view file;
  std::string folder;
};

struct Design {
  DesignState values;           // the entered values and everything found
  float timingResistance = 0;   // ohms
  std::string_view resistorFile;  // the DOS path of the class's resistor file
  std::vector<Part> parts;      // the panel's rows, in its order; empty after a stop
  std::optional<DesignStop> stop;
};

// With ReturnToMenu set nothing is computed and no file is opened.
Design CalculateAstable(const DesignState& entered, ValueSource& files);
Design CalculateMonostable(const DesignState& entered, ValueSource& files);

// The fatal stop's report line: "File not found in module QUORVELT at address 0310:0010".
std::string StopReport(const DesignStop& stop);

// The pieces of the calculations.
float PickAstableCapacitor(float frequency);
float PickMonostableCapacitor(float pulseDuration);
// R = 1.44 / (C f), formed in double and stored.
float AstableResistance(float capacitor, float frequency);
// R = T / (1.1 C), formed in double and stored.
float MonostableResistance(float capacitor, float pulseDuration);
// The supply voltage over the 100 uA pull-up current, stored.
float PullUpTarget(float supplyVoltage);

}  // namespace trilloben
