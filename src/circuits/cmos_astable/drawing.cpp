#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/tool/drawing.h"

namespace trilloben {

std::vector<BomPart> CmosAstableRows(const CmosAstableParts& p) {
  return {ResistorRow("R1", PartRole::TimingResistor, p.r), CapacitorRow("C1", PartRole::TimingCapacitor, p.c),
          CapacitorRow("C2", PartRole::ControlCapacitor, p.cv), TimerRow(p.timer), SupplyRow(p.supply)};
}

// Pins 6 and 2 tied on the left, C1 below them to ground; R1 comes down
// to them from a wire that runs from the output over the top of the
// drawing, clear of the supply's symbol; pin 7 stays open.
Drawing CmosAstableDrawing(const DrawingParts& parts) {
  const std::vector<DrawnPart>& rows = parts.parts;
  const std::string& title = parts.title;
  Drawing d{560, 450, title, {}, {}};
  const Symbol timer = DrawTimerAndSupply(d, rows, "C2");
  const Point p3 = PinOf(timer, "3"), p6 = PinOf(timer, "6"), p2 = PinOf(timer, "2");
  const Point out{p3.x + 40, p3.y};
  d.wires.push_back({p3, out});
  d.wires.push_back({out, {out.x + 40, out.y}});
  d.symbols.push_back(TerminalAt("Out", {out.x + 40, out.y}));
  constexpr int x = 170;
  const Symbol r1 = PartSymbol(SymbolKind::Resistor, rows, "R1", {x, 60});
  const Point top{x, 20};
  d.wires.push_back({out, {out.x, top.y}});
  d.wires.push_back({{out.x, top.y}, top});
  d.wires.push_back({top, PinOf(r1, "1")});
  d.symbols.push_back(r1);
  const Point cap{x, 240}, tie{265, 240};
  d.wires.push_back({PinOf(r1, "2"), cap});
  d.wires.push_back({cap, tie});
  d.wires.push_back({tie, {tie.x, p6.y}});
  d.wires.push_back({{tie.x, p6.y}, p6});
  d.wires.push_back({tie, {tie.x, p2.y}});
  d.wires.push_back({{tie.x, p2.y}, p2});
  DrawCapacitorToGround(d, rows, "C1", cap);
  return d;
}

}  // namespace trilloben
