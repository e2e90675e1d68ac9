#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/tool/drawing.h"

namespace trilloben {

std::vector<BomPart> DatasheetMonostableRows(const DatasheetMonostableParts& p) {
  std::vector<BomPart> rows{ResistorRow("R1", PartRole::TimingResistor, p.r),
                            CapacitorRow("C1", PartRole::TimingCapacitor, p.c),
                            ResistorRow("R2", PartRole::PullUp, p.pullUp)};
  if (p.trigger == MonostableTrigger::Pulse) rows.push_back(CapacitorRow("C2", PartRole::CouplingCapacitor, p.coupling));
  else rows.push_back(PushButtonRow("S1"));
  rows.push_back(CapacitorRow("C3", PartRole::ControlCapacitor, p.cv));
  rows.push_back(TimerRow(p.timer));
  rows.push_back(SupplyRow(p.supply));
  return rows;
}

// R1 from the supply to pins 7 and 6, C1 below to ground; R2 from the
// supply to pin 2, and under it the push button S1 to ground or C2 up from
// the Trigger terminal; the output on the right.
Drawing DatasheetMonostableDrawing(const DrawingParts& parts) {
  const std::vector<DrawnPart>& rows = parts.parts;
  const std::string& title = parts.title;
  Drawing d{560, 440, title, {}, {}};
  constexpr int x = 120;
  d.symbols.push_back(SupplyAt({x, 40}));
  const Symbol r1 = PartSymbol(SymbolKind::Resistor, rows, "R1", {x, 50});
  d.wires.push_back({{x, 40}, PinOf(r1, "1")});
  d.symbols.push_back(r1);
  const Point cap{x, 140}, tie{265, 140};
  d.wires.push_back({PinOf(r1, "2"), cap});
  d.wires.push_back({cap, tie});
  d.wires.push_back({tie, {280, 140}});  // pin 7
  d.wires.push_back({tie, {tie.x, 180}});
  d.wires.push_back({{tie.x, 180}, {280, 180}});  // pin 6
  DrawCapacitorToGround(d, rows, "C1", cap);
  constexpr int t = 220;
  const Point trig{t, 260};
  d.symbols.push_back(SupplyAt({t, 170}));
  const Symbol r2 = PartSymbol(SymbolKind::Resistor, rows, "R2", {t, 180});
  d.wires.push_back({{t, 170}, PinOf(r2, "1")});
  d.wires.push_back({PinOf(r2, "2"), trig});
  d.wires.push_back({trig, {280, trig.y}});  // pin 2
  d.symbols.push_back(r2);
  if (FindRow(rows, "C2") != nullptr) {
    // pin 1 on the Trigger terminal, as the netlist has it
    const Symbol c2 = PartSymbol(SymbolKind::Capacitor, rows, "C2", {t, 280}, true);
    d.wires.push_back({trig, PinOf(c2, "2")});
    d.wires.push_back({PinOf(c2, "1"), {t, 360}});
    d.symbols.push_back(c2);
    d.symbols.push_back(TerminalAt("Trigger", {t, 360}));
  } else {
    const Symbol s1 = PartSymbol(SymbolKind::PushButton, rows, "S1", {t, 280});
    d.wires.push_back({trig, PinOf(s1, "1")});
    d.wires.push_back({PinOf(s1, "2"), {t, 350}});
    d.symbols.push_back(s1);
    d.symbols.push_back(GroundAt({t, 350}));
  }
  const Symbol timer = DrawTimerAndSupply(d, rows, "C3");
  DrawOut(d, timer);
  return d;
}

}  // namespace trilloben
