// Running netlists as a user would, `ngspice -b FILE` in a folder of its
// own, several at once but never more than the machine is lent; and the
// netlist's nets named as the drawings name their pins.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace trilloben {

struct BatchRun {
  int status = -1;
  std::string output;                   // what ngspice printed
  std::map<std::string, double> values;  // its "name = value" lines
};

inline constexpr int kMostSimulators = 6;

bool NgspiceInstalled();
// The runs in the netlists' order.
std::vector<BatchRun> RunEachOnItsOwn(const std::vector<std::string>& netlists);

// "R1.1", "D1.2" (anode 1, cathode 2), "IC1.1" to "IC1.8" and "Out" on pin
// 3, "+Vcc", "GND"; a trimmer's two halves "R3_1" and "R3_2" (wiper first)
// as "R3.W" with "R3.1" and "R3.2"; the trigger's source as "Trigger" and a
// button switch as "Button". Sorted, as DrawnNets gives them.
std::vector<std::vector<std::string>> NetlistNets(const std::string& netlist);

}  // namespace trilloben
