// The netlist lines the drawn circuits (and the datasheet's reference
// circuits the model is checked on) are written with.
#pragma once

#include <optional>
#include <string>

#include "analysis/parts.h"
#include "sim/netlist.h"

namespace trilloben {

// Whether the netlist measures itself or leaves the batch commands to the
// program's own run.
enum class NetUse { Standalone, ToRun };

std::string NetLine(const std::string& a);
std::string NetElement(const std::string& name, const std::string& n1, const std::string& n2,
                       const std::string& value, const std::string& comment = "");
std::string NetElement(const std::string& name, const std::string& n1, const std::string& n2, double value,
                       const std::string& comment = "");
std::string NetCapacitor(const std::string& name, const std::string& n1, const std::string& n2, double value,
                         double initialVolts, const std::string& comment);
// IC1: pin order of the subcircuit 1 gnd, 2 trig, 3 out, 4 reset, 5 ctrl,
// 6 thres, 7 dis, 8 vcc.
std::string NetTimer(TimerFamily family, const std::string& pin2, const std::string& pin6,
                     const std::string& pin7);
std::string NetSupply(double volts);
// Pin 5 starts where the divider holds it, so the first cycle is not skewed.
std::string NetControlCapacitor(const std::string& name, double farads, double supply);
// A low-going pulse from the supply to ground with sharp edges: a slow
// edge would not get through the monostable's coupling capacitor.
// `coupling`: R2 C1, or 0 where pin 2 is driven straight.
std::string NetTriggerPulse(const std::string& node, double supply, const Transient& t, double coupling = 0);
std::string NetAnalysis(const Transient& t);
std::string NetModels(TimerFamily timer, DiodeKind diode, const std::optional<ModelFigures>& figures,
                      double longestStep);
// R3 as the parameter `pot` sets it; nothing without a pot, C1 or C2 then on
// the pins' node itself.
std::string NetPotentiometer(const std::string& n1, const std::string& n2, double track, double setting);
std::string NetHowToRun();

}  // namespace trilloben
