#include "wiring.h"

#include <map>
#include <set>
#include <sstream>

namespace trilloben {

std::vector<std::vector<std::string>> NetlistNets(const std::string& netlist) {
  std::map<std::string, std::set<std::string>> byNode;
  std::istringstream lines(netlist);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == ".subckt") inside = true;
    if (name == ".ends") inside = false;
    if (inside || name.empty() || name == ".ends") continue;
    std::vector<std::string> nodes;
    for (std::string w; words >> w && w != ";";) nodes.push_back(w);
    const char kind = name[0];
    const std::size_t half = name.find('_');
    if ((kind == 'R') && half != std::string::npos) {
      const std::string part = name.substr(0, half);
      byNode[nodes.at(0)].insert(part + ".W");
      byNode[nodes.at(1)].insert(part + "." + name.substr(half + 1));
    } else if (kind == 'R' || kind == 'C' || kind == 'D') {
      byNode[nodes.at(0)].insert(name + ".1");
      byNode[nodes.at(1)].insert(name + ".2");
    } else if (kind == 'X') {
      for (std::size_t pin = 1; pin <= 8; ++pin) byNode[nodes.at(pin - 1)].insert(name.substr(1) + "." + std::to_string(pin));
      byNode[nodes.at(2)].insert("Out");
    } else if (name == "VCC") {
      byNode[nodes.at(0)].insert("+Vcc");
    } else if (name == "VTRIG") {
      byNode[nodes.at(0)].insert("Trigger");
    } else if (name.rfind("BS", 0) == 0) {  // a switch, by the current it passes
      byNode[nodes.at(0)].insert(name.substr(1) + ".1");
      byNode[nodes.at(1)].insert(name.substr(1) + ".2");
    }
  }
  byNode["0"].insert("GND");
  std::vector<std::vector<std::string>> nets;
  for (const auto& [node, pins] : byNode) nets.push_back({pins.begin(), pins.end()});
  std::sort(nets.begin(), nets.end());
  return nets;
}

}  // namespace trilloben
