// The calculations as functions: the entered values and the value files in,
// the parts or a stop out. Nothing here touches a screen; the program's
// stages show the notice before and turn a stop into the fatal stop after.
#pragma once

#include <optional>
#include <span>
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

// The calculation's steps every circuit shares.

// A band holds every value up to and including its bound; the first band
// that holds the value gives the capacitor, and a value above every bound
// takes the last capacitor.
struct CapacitorBand {
  float upTo;
  float capacitor;  // F
};
float PickCapacitor(std::span<const CapacitorBand> bands, float topCapacitor, float value);

// The timing resistance split into the resistor's and the potentiometer's
// targets, with the resistor file of the entered tolerance class.
void SplitResistance(Design& design, float resistance);

// Runs the lookups, then lists the parts; a stop leaves the values found so
// far and no parts.
using DesignLookups = void (*)(DesignState& values, ValueSource& files, std::string_view resistorFile);
Design FinishDesign(Design design, ValueSource& files, DesignLookups lookups,
                    std::vector<Part> (*parts)(const DesignState&));

// A calculation whole: with ReturnToMenu set nothing is computed and no
// file is opened; else `timing` computes what comes before the split (the
// capacitor first) and gives the timing resistance, which is split, then
// looked up and listed as FinishDesign does.
Design CalculateDesign(const DesignState& entered, ValueSource& files, float (*timing)(DesignState& values),
                       DesignLookups lookups, std::vector<Part> (*parts)(const DesignState&));

// The fatal stop's report line: "File not found in module QUORVELT at address 0310:0010".
std::string StopReport(const DesignStop& stop);

}  // namespace trilloben
