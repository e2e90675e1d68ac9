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


}  // namespace trilloben
