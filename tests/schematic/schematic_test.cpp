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
#include "circuits/drawn/drawings.h"
#include "schematic/schematic.h"
#include "wiring.h"

namespace trilloben {
namespace {

using Nets = std::vector<std::vector<std::string>>;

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

DrawingParts PartsOf(const CircuitKind& kind, bool diode) {
  DrawingParts parts{"test", {}};
  for (const ReferenceRole& role : kind.roles)
    if (diode || role.reference != "D1") parts.parts.push_back({std::string(role.reference), "x", false});
  return parts;
}

TEST(ToolSchematic, EveryCircuitsDrawnNetsAreItsNetlistsNets) {
  for (const CircuitKind& kind : Circuits()) {
    for (const DiodeKind diode : {DiodeKind::D1N4001, DiodeKind::None}) {
      const bool takesDiode = !kind.words.diodeAcross.empty();
      if (!takesDiode && diode == DiodeKind::None) continue;
      CircuitParts parts{{}, TimerFamily::NE555, takesDiode ? diode : DiodeKind::None, 9};
      for (const ReferenceRole& role : kind.roles) {
        const bool resistor = role.reference.starts_with("R"), capacitor = role.reference.starts_with("C");
        if (resistor || capacitor)
          parts.lines.push_back({std::string(role.reference), "", role.role == PartRole::Trimmer ? 1e3
                                                                  : resistor                      ? 10e3
                                                                                                  : 100e-9,
                                 resistor ? "ohm" : "F", ""});
      }
      const std::string what = std::string(kind.name) + (diode == DiodeKind::None ? " without D1" : "");
      const Drawing drawing = kind.drawing(PartsOf(kind, takesDiode && diode != DiodeKind::None));
      ExpectCleanWiring(drawing, what);
      // A trimmer wired as a variable resistor is two pins in the netlist; a
      // potentiometer's wiper is a net of its own.
      const bool trimmer = RoleOf(kind, "R3") == PartRole::Trimmer;
      EXPECT_EQ(trimmer ? WithoutWiper(DrawnNets(drawing)) : DrawnNets(drawing), NetlistNets(kind.netlist(parts, 0.5)))
          << what;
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
