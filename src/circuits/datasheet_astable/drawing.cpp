/*
 * Lists the astable's parts for the bill of materials and draws its schematic. The two halves meet
 * in the reference names: the drawing looks up R1, R2, C1, C2 and D1 among the rows it is given,
 * so a reference renamed in one half must be renamed in the other.
 */
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/tool/drawing.h"

namespace trilloben {

std::vector<BomPart> DatasheetAstableRows(const DatasheetAstableParts& p) {
  std::vector<BomPart> rows{ResistorRow("R1", PartRole::TimingResistor, p.ra),
                            ResistorRow("R2", PartRole::TimingResistor, p.rb),
                            CapacitorRow("C1", PartRole::TimingCapacitor, p.c),
                            CapacitorRow("C2", PartRole::ControlCapacitor, p.cv)};
  // D1 gets a row only when fitted; the drawing takes the presence of that row as its sign to draw
  // the diode.
  if (p.diode != DiodeKind::None) rows.push_back(DiodeRow("D1", p.diode));
  rows.push_back(TimerRow(p.timer));
  rows.push_back(SupplyRow(p.supply));
  return rows;
}

// R1 from the supply to pin 7; R2 (with D1 across it) down to pins 6 and 2,
// tied; C1 from there to ground; the output on the right.
Drawing DatasheetAstableDrawing(const DrawingParts& parts) {
  const std::vector<DrawnPart>& rows = parts.parts;
  const std::string& title = parts.title;
  Drawing d{560, 450, title, {}, {}};
  constexpr int x = 170;
  d.symbols.push_back(SupplyAt({x, 40}));
  const Symbol r1 = PartSymbol(SymbolKind::Resistor, rows, "R1", {x, 50});
  d.wires.push_back({{x, 40}, PinOf(r1, "1")});
  d.symbols.push_back(r1);
  // These are the circuit's two junctions on the left column: dis joins R1, R2 and pin 7, and cap
  // joins R2, C1 and pins 2 and 6. D1's branch returns to the same two points.
  const Point dis{x, 140}, cap{x, 240};
  d.wires.push_back({PinOf(r1, "2"), dis});
  d.wires.push_back({dis, {280, dis.y}});  // pin 7
  const Symbol r2 = PartSymbol(SymbolKind::Resistor, rows, "R2", {x, 160});
  d.wires.push_back({dis, PinOf(r2, "1")});
  d.wires.push_back({PinOf(r2, "2"), cap});
  d.symbols.push_back(r2);
  // D1 stands 50 units left of R2, with pin 1 on the pin 7 side, so that it conducts while C1
  // charges.
  if (FindRow(rows, "D1") != nullptr) {
    const Symbol d1 = PartSymbol(SymbolKind::Diode, rows, "D1", {x - 50, 160});
    d.wires.push_back({dis, {x - 50, dis.y}});
    d.wires.push_back({{x - 50, dis.y}, PinOf(d1, "1")});
    d.wires.push_back({PinOf(d1, "2"), {x - 50, cap.y}});
    d.wires.push_back({{x - 50, cap.y}, cap});
    d.symbols.push_back(d1);
  }
  // The tie runs 15 units short of the timer's edge at x = 280, then branches up to pin 6 and down
  // to pin 2. These ends are fixed numbers, so they have to move together with the timer symbol.
  const Point tie{265, cap.y};
  d.wires.push_back({cap, tie});
  d.wires.push_back({tie, {tie.x, 180}});
  d.wires.push_back({{tie.x, 180}, {280, 180}});  // pin 6
  d.wires.push_back({tie, {tie.x, 260}});
  d.wires.push_back({{tie.x, 260}, {280, 260}});  // pin 2
  DrawCapacitorToGround(d, rows, "C1", cap);
  const Symbol timer = DrawTimerAndSupply(d, rows, "C2");
  DrawOut(d, timer);
  return d;
}

}  // namespace trilloben
