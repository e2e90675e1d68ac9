// The tool's own schematics: the nets read back from the drawing's wires and
// pins are the netlist's nets, and the drawing has no wire a reader would
// take for a connection that is not one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "circuits/circuits.h"
#include "schematic/schematic.h"

namespace trilloben {
namespace {

using Nets = std::vector<std::vector<std::string>>;

// The netlist's nets, named as the drawing names its pins: "R1.1", "D1.2"
// (anode 1, cathode 2), "IC1.1" to "IC1.8", "+Vcc" for the supply's node,
// "GND" for ground, and the terminals "Out" and "Trigger".
Nets NetlistNets(const std::string& netlist) {
  std::map<std::string, std::set<std::string>> byNode;
  std::istringstream lines(netlist);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == ".subckt") inside = true;
    if (name == ".ends") inside = false;
    if (inside || name.empty()) continue;
    std::vector<std::string> nodes;
    for (std::string w; words >> w && w != ";";) nodes.push_back(w);
    const char kind = name[0];
    if (kind == 'R' || kind == 'C' || kind == 'D') {
      byNode[nodes.at(0)].insert(name + ".1");
      byNode[nodes.at(1)].insert(name + ".2");
    } else if (kind == 'X') {
      for (int pin = 1; pin <= 8; ++pin)
        byNode[nodes.at(static_cast<std::size_t>(pin - 1))].insert(name.substr(1) + "." + std::to_string(pin));
      byNode[nodes.at(2)].insert("Out");
    } else if (name == "VCC") {
      byNode[nodes.at(0)].insert("+Vcc");
    } else if (name == "VTRIG") {
      byNode[nodes.at(0)].insert("Trigger");
    }
  }
  byNode["0"].insert("GND");
  Nets nets;
  for (const auto& [node, pins] : byNode) nets.push_back({pins.begin(), pins.end()});
  std::sort(nets.begin(), nets.end());
  return nets;
}

// The drawing's nets with the trimmer's wiper left out, after checking it
// is tied to the trimmer's lower end as the netlist's two-pin R3 assumes.
Nets WithoutWiper(Nets nets) {
  for (auto& net : nets) {
    const auto wiper = std::find(net.begin(), net.end(), "R3.W");
    if (wiper == net.end()) continue;
    EXPECT_NE(std::find(net.begin(), net.end(), "R3.2"), net.end()) << "the wiper is tied to R3's lower end";
    net.erase(wiper);
  }
  return nets;
}

bool Within(int v, int a, int b) { return v > std::min(a, b) && v < std::max(a, b); }

// Every wire is level or upright, and each of its ends meets another end or
// a pin; no end stops on the middle of another wire, where a reader would
// see a joint the nets do not have.
void ExpectCleanWiring(const Drawing& d, const std::string& what) {
  std::map<std::pair<int, int>, int> meets;
  for (const Wire& w : d.wires) {
    EXPECT_TRUE(w.from.x == w.to.x || w.from.y == w.to.y) << what;
    ++meets[{w.from.x, w.from.y}];
    ++meets[{w.to.x, w.to.y}];
  }
  for (const Symbol& s : d.symbols)
    for (const Pin& p : s.pins) ++meets[{p.at.x, p.at.y}];
  for (const Wire& w : d.wires) {
    for (const Point end : {w.from, w.to}) {
      EXPECT_GE((meets[{end.x, end.y}]), 2) << what << ": a loose wire end at " << end.x << "," << end.y;
      for (const Wire& other : d.wires) {
        const bool onLevel = other.from.y == other.to.y && end.y == other.from.y && Within(end.x, other.from.x, other.to.x);
        const bool onUpright = other.from.x == other.to.x && end.x == other.from.x && Within(end.y, other.from.y, other.to.y);
        EXPECT_FALSE(onLevel || onUpright) << what << ": a wire ends on another's middle at " << end.x << "," << end.y;
      }
    }
  }
}

DrawingParts PartsOf(const CircuitKind& kind, bool diode) {
  DrawingParts parts{"test", {}};
  for (const ReferenceRole& role : kind.roles)
    if (diode || role.reference != "D1") parts.parts.push_back({std::string(role.reference), "x", false});
  return parts;
}

TEST(ToolSchematic, EveryCircuitsDrawnNetsAreItsNetlistsNets) {
  for (const CircuitKind& kind : Circuits()) {
    for (const DiodeKind diode : {DiodeKind::D1N4001, DiodeKind::None}) {
      const bool astable = kind.id == CircuitId::Astable;
      if (!astable && diode == DiodeKind::None) continue;
      CircuitNumbers numbers;
      numbers.astable = {10e3, 10e3, 1e3, 100e-9, 9, TimerFamily::NE555, astable ? diode : DiodeKind::None};
      numbers.monostable = {10e3, 1e3, 100e-9, 9, 90e3, 1e-6, TimerFamily::NE555};
      const std::string what = std::string(kind.name) + (diode == DiodeKind::None ? " without D1" : "");
      const Drawing drawing = kind.drawing(PartsOf(kind, astable && diode != DiodeKind::None));
      ExpectCleanWiring(drawing, what);
      EXPECT_EQ(WithoutWiper(DrawnNets(drawing)), NetlistNets(kind.netlist(numbers, 0.5))) << what;
    }
  }
}

// Where three or more wires meet there is a dot, and nowhere else.
TEST(ToolSchematic, JunctionDotsWhereThreeMeet) {
  Drawing d{100, 100, "", {}, {}};
  d.wires = {{{10, 10}, {50, 10}}, {{50, 10}, {90, 10}}, {{50, 10}, {50, 50}}, {{50, 50}, {50, 90}}};
  const std::vector<Point> dots = Junctions(d);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0], (Point{50, 10}));
}

// The drawing names the parts by their references and the values given, in
// SVG and as a picture of its size.
TEST(ToolSchematic, LabelsAndPicture) {
  DrawingParts parts{"Astable & co", {{"R1", "8.45 kΩ", false}, {"C1", "4.7 µF", true}, {"IC1", "TLC555", false}}};
  const Drawing d = AstableDrawing(parts);
  const std::string svg = DrawingSvg(d);
  for (const char* text : {">R1<", ">8.45 kΩ<", ">4.7 µF<", ">TLC555<", ">Astable &amp; co<", ">+<", ">Out<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(svg.find(">D1<"), std::string::npos) << "no D1 listed, none drawn";
  const Picture p = DrawingPicture(d, 2);
  EXPECT_EQ(p.width, d.width * 2);
  EXPECT_GT(p.height, d.height * 2);
}

}  // namespace
}  // namespace trilloben
