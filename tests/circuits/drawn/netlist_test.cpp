// The drawn circuits' netlists, node by node against the schematics.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "circuits/astable/runs.h"
#include "circuits/monostable/runs.h"
#include "sim/netlist.h"

namespace trilloben {
namespace {

// The top-level elements of a netlist: name -> its fields up to a comment.
std::map<std::string, std::vector<std::string>> Elements(const std::string& netlist) {
  std::map<std::string, std::vector<std::string>> elements;
  std::istringstream in(netlist);
  std::string line;
  // A SPICE netlist's first line is its title whatever it holds, so it is dropped before its first
  // word can pass for an element's name.
  std::getline(in, line);  // title
  bool inSubcircuit = false, inControl = false;
  while (std::getline(in, line)) {
    // Without a ';' find gives npos, and substr then keeps the whole line.
    line = line.substr(0, line.find(';'));
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string word; fields >> word;) f.push_back(word);
    if (f.empty() || f[0][0] == '*') continue;
    // The flags are updated before the skip below, so a .subckt line is already inside its block;
    // .ends and .endc clear their flag but are still skipped for their leading dot.
    if (f[0] == ".subckt") inSubcircuit = true;
    if (f[0] == ".ends") inSubcircuit = false;
    if (f[0] == ".control") inControl = true;
    if (f[0] == ".endc") inControl = false;
    if (inSubcircuit || inControl || f[0][0] == '.') continue;
    // The name is the key and not among the fields, so index 0 is the first node. A repeated name
    // overwrites the earlier entry and does not raise the count.
    elements[f[0]] = {f.begin() + 1, f.end()};
  }
  return elements;
}

// The node on pin `pin` (1 to 8) of IC1.
std::string Pin(const std::map<std::string, std::vector<std::string>>& e, int pin) {
  // Fields 0 to 7 are pins 1 to 8, and field 8 is the subcircuit's name. A missing IC1 throws from
  // at().
  return e.at("XIC1").at(pin - 1);
}

// The two nodes keep the netlist's order, so a comparison also fixes which way round a part is
// connected.
std::vector<std::string> Nodes(const std::map<std::string, std::vector<std::string>>& e,
                               const std::string& name) {
  const auto& f = e.at(name);
  return {f.at(0), f.at(1)};
}

TEST(AstableNetlist, EveryPartOnTheNodesTheSchematicDraws) {
  const AstableCircuit c{13e3, 13e3, 2e3, 0.25, 1e-7, 1e-7, 9};
  const auto e = Elements(WriteAstableNetlist(c, OscillationTransient(1e-3)));
  EXPECT_EQ(e.size(), 8u);  // VCC, R1, R2, R3, C1, C2, D1, XIC1
  // Node names are taken from IC1's own pins, so the checks hold whatever the writer calls these
  // nodes.
  const std::string rail = Pin(e, 8), pin7 = Pin(e, 7), pins26 = Pin(e, 2);
  EXPECT_EQ(Pin(e, 1), "0");
  EXPECT_EQ(Pin(e, 4), rail);
  EXPECT_EQ(Pin(e, 6), pins26);
  EXPECT_EQ(Pin(e, 3), kOutNode);
  EXPECT_EQ(e.at("XIC1").at(8), "NE555");
  EXPECT_EQ(Nodes(e, "VCC"), (std::vector<std::string>{rail, "0"}));
  EXPECT_EQ(Nodes(e, "R1"), (std::vector<std::string>{rail, pin7}));
  EXPECT_EQ(Nodes(e, "R2"), (std::vector<std::string>{pin7, pins26}));
  EXPECT_EQ(Nodes(e, "R3"), (std::vector<std::string>{pins26, kCapacitorNode}));
  EXPECT_EQ(Nodes(e, "C1"), (std::vector<std::string>{kCapacitorNode, "0"}));
  // With its anode on pin 7, D1 lies across R2 and carries the charging current past it, while the
  // discharge still goes through R2.
  EXPECT_EQ(Nodes(e, "D1"), (std::vector<std::string>{pin7, pins26}));  // anode, cathode
  EXPECT_EQ(e.at("D1").at(2), "D1N4001");
  EXPECT_EQ(Nodes(e, "C2"), (std::vector<std::string>{Pin(e, 5), "0"}));
  EXPECT_EQ(e.at("R1").at(2), "13000");
  EXPECT_EQ(e.at("R2").at(2), "13000");
  // Fields split at white space, so only the expression's start, up to the comma, is compared;
  // 2000 is the 2e3 given for R3.
  EXPECT_EQ(e.at("R3").at(2), "{max(2000*pot,");  // pot is a parameter of the netlist
  EXPECT_EQ(e.at("C1").at(2), "1e-07");
  EXPECT_EQ(e.at("C2").at(2), "1e-07");
  EXPECT_EQ(e.at("VCC").at(2), "9");
}

TEST(MonostableNetlist, EveryPartOnTheNodesTheSchematicDraws) {
  const MonostableCircuit c{8.2e3, 91e3, 1e3, 1, 1e-6, 1e-7, 1e-7, 12};
  const auto e = Elements(WriteMonostableNetlist(c, PulseTransient(1e-3)));
  EXPECT_EQ(e.size(), 9u);  // VCC, VTRIG, R1, R2, R3, C1, C2, C3, XIC1
  // Here pins 6 and 7 share the timing node and pin 2 stands apart, where the astable joins pins 2
  // and 6.
  const std::string rail = Pin(e, 8), pins67 = Pin(e, 6), pin2 = Pin(e, 2);
  EXPECT_EQ(Pin(e, 1), "0");
  EXPECT_EQ(Pin(e, 4), rail);
  EXPECT_EQ(Pin(e, 7), pins67);
  EXPECT_EQ(Pin(e, 3), kOutNode);
  EXPECT_EQ(Nodes(e, "R1"), (std::vector<std::string>{rail, pins67}));
  EXPECT_EQ(Nodes(e, "R3"), (std::vector<std::string>{pins67, kCapacitorNode}));
  EXPECT_EQ(Nodes(e, "C2"), (std::vector<std::string>{kCapacitorNode, "0"}));
  EXPECT_EQ(Nodes(e, "R2"), (std::vector<std::string>{rail, pin2}));
  // C1 couples the trigger source to pin 2, which R2 ties to the rail.
  EXPECT_EQ(Nodes(e, "C1"), (std::vector<std::string>{"trigger", pin2}));
  EXPECT_EQ(Nodes(e, "VTRIG"), (std::vector<std::string>{"trigger", "0"}));
  EXPECT_EQ(Nodes(e, "C3"), (std::vector<std::string>{Pin(e, 5), "0"}));
  EXPECT_EQ(e.at("R3").at(2), "{max(1000*pot,");
  EXPECT_EQ(e.at("C1").at(2), "1e-06");
  EXPECT_EQ(e.at("VCC").at(2), "12");
}

}  // namespace
}  // namespace trilloben
