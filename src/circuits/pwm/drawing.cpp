#include "circuits/pwm/pwm.h"
#include "circuits/tool/drawing.h"

namespace trilloben {

std::vector<BomPart> PwmRows(const PwmParts& p) {
  return {ResistorRow("R1", PartRole::TimingResistor, p.r1),
          ResistorRow("R2", PartRole::TimingResistor, p.r2),
          ResistorRow("R3", PartRole::Potentiometer, p.pot),
          CapacitorRow("C1", PartRole::TimingCapacitor, p.c),
          CapacitorRow("C2", PartRole::ControlCapacitor, p.cv),
          DiodeRow("D1", p.diode, PartRole::SteeringDiode),
          DiodeRow("D2", p.diode, PartRole::SteeringDiode),
          TimerRow(p.timer),
          SupplyRow(p.supply)};
}

// The timer faces R3's wiper (to pin 7, with R1 from the supply) and C1's
// node (to pins 6 and 2); between them on that side the charge path, R3's
// end 1 at its foot and D1 down to C1's node. The discharge path runs round
// the far side: D2 down from C1's node, R2 up the left, over to R3's end 2
// at its head.
Drawing PwmDrawing(const DrawingParts& parts) {
  const std::vector<DrawnPart>& rows = parts.parts;
  const std::string& title = parts.title;
  Drawing d{560, 470, title, {}, {}};
  // R1 and pin 7
  d.symbols.push_back(SupplyAt({230, 40}));
  const Symbol r1 = PartSymbol(SymbolKind::Resistor, rows, "R1", {230, 50});
  d.symbols.push_back(r1);
  d.wires.push_back({{230, 40}, PinOf(r1, "1")});
  const Point dis{230, 140};
  d.wires.push_back({PinOf(r1, "2"), dis});
  d.wires.push_back({dis, {280, 140}});  // pin 7
  // R3 with end 2 on top, its wiper to pin 7
  const Symbol r3 = PartSymbol(SymbolKind::Trimmer, rows, "R3", {160, 180}, true);
  d.symbols.push_back(r3);
  const Point wiper = PinOf(r3, "W");
  d.wires.push_back({wiper, {dis.x, wiper.y}});
  d.wires.push_back({{dis.x, wiper.y}, dis});
  // end 1 through D1 down to C1's node
  const Symbol d1 = PartSymbol(SymbolKind::Diode, rows, "D1", {160, 260});
  d.symbols.push_back(d1);
  d.wires.push_back({PinOf(r3, "1"), PinOf(d1, "1")});
  const Point cap{160, 340};
  d.wires.push_back({PinOf(d1, "2"), cap});
  // C1's node along to C1 and to pins 6 and 2
  const Point c1Top{220, 340}, tie{265, 340};
  d.wires.push_back({cap, c1Top});
  d.wires.push_back({c1Top, tie});
  DrawCapacitorToGround(d, rows, "C1", c1Top);
  d.wires.push_back({tie, {tie.x, 260}});
  d.wires.push_back({{tie.x, 260}, {280, 260}});  // pin 2
  d.wires.push_back({{tie.x, 260}, {tie.x, 180}});
  d.wires.push_back({{tie.x, 180}, {280, 180}});  // pin 6
  // the discharge path: D2 down from C1's node, round the bottom and up
  // the left through R2 to end 2
  const Point d2Top{120, 340};
  d.wires.push_back({cap, d2Top});
  const Symbol d2 = PartSymbol(SymbolKind::Diode, rows, "D2", d2Top);
  d.symbols.push_back(d2);
  const Symbol r2 = PartSymbol(SymbolKind::Resistor, rows, "R2", {40, 200}, true);
  d.symbols.push_back(r2);
  d.wires.push_back({PinOf(d2, "2"), {120, 420}});
  d.wires.push_back({{120, 420}, {40, 420}});
  d.wires.push_back({{40, 420}, PinOf(r2, "1")});
  d.wires.push_back({PinOf(r2, "2"), {40, 160}});
  d.wires.push_back({{40, 160}, {160, 160}});
  d.wires.push_back({{160, 160}, PinOf(r3, "2")});
  const Symbol timer = DrawTimerAndSupply(d, rows, "C2");
  DrawOut(d, timer);
  return d;
}

}  // namespace trilloben
