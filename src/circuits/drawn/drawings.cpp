#include "circuits/drawn/drawings.h"

#include "circuits/tool/drawing.h"

namespace trilloben {
namespace {

// A trimmer whose wiper is tied to its lower end, wired below `top`; returns
// the node under it. Parts without R3 have a plain wire there.
Point TrimmerBelow(Drawing& d, const DrawingParts& parts, Point top) {
  const Point below{top.x, top.y + 100};
  if (FindRow(parts.parts, "R3") == nullptr) {
    d.wires.push_back({top, below});
    return below;
  }
  const Symbol r3 = PartSymbol(SymbolKind::Trimmer, parts.parts, "R3", {top.x, top.y + 20});
  d.wires.push_back({top, PinOf(r3, "1")});
  d.wires.push_back({PinOf(r3, "2"), below});
  d.wires.push_back({PinOf(r3, "W"), {top.x + 20, below.y}});
  d.wires.push_back({{top.x + 20, below.y}, below});
  d.symbols.push_back(r3);
  return below;
}

}  // namespace

// R1 from the supply to pin 7; R2 (with D1 across it, anode on pin 7) down
// to pins 2 and 6; then R3 and C1 to ground.
Drawing AstableDrawing(const DrawingParts& parts) {
  Drawing d{560, 450, parts.title, {}, {}};
  constexpr int x = 170;
  d.symbols.push_back(SupplyAt({x, 40}));
  const Symbol r1 = PartSymbol(SymbolKind::Resistor, parts.parts, "R1", {x, 50});
  d.wires.push_back({{x, 40}, PinOf(r1, "1")});
  d.symbols.push_back(r1);
  const Point dis{x, 140}, trig{x, 240};
  d.wires.push_back({PinOf(r1, "2"), dis});
  d.wires.push_back({dis, {280, dis.y}});  // pin 7
  const Symbol r2 = PartSymbol(SymbolKind::Resistor, parts.parts, "R2", {x, 160});
  d.wires.push_back({dis, PinOf(r2, "1")});
  d.wires.push_back({PinOf(r2, "2"), trig});
  d.symbols.push_back(r2);
  if (FindRow(parts.parts, "D1") != nullptr) {
    const Symbol d1 = PartSymbol(SymbolKind::Diode, parts.parts, "D1", {x - 50, 160});
    d.wires.push_back({dis, {x - 50, dis.y}});
    d.wires.push_back({{x - 50, dis.y}, PinOf(d1, "1")});
    d.wires.push_back({PinOf(d1, "2"), {x - 50, trig.y}});
    d.wires.push_back({{x - 50, trig.y}, trig});
    d.symbols.push_back(d1);
  }
  // pins 6 and 2 tied, and to the chain
  const Point tie{265, trig.y};
  d.wires.push_back({trig, tie});
  d.wires.push_back({tie, {tie.x, 180}});
  d.wires.push_back({{tie.x, 180}, {280, 180}});  // pin 6
  d.wires.push_back({tie, {tie.x, 260}});
  d.wires.push_back({{tie.x, 260}, {280, 260}});  // pin 2
  const Point cap = TrimmerBelow(d, parts, trig);
  DrawCapacitorToGround(d, parts.parts, "C1", cap);
  DrawTimerAndSupply(d, parts.parts, "C2", true);
  return d;
}

// R1 from the supply to pins 6 and 7, then R3 and C2 to ground; the
// Trigger terminal through C1 to pin 2, pulled up by R2.
Drawing MonostableDrawing(const DrawingParts& parts) {
  Drawing d{560, 440, parts.title, {}, {}};
  constexpr int x = 120;
  d.symbols.push_back(SupplyAt({x, 40}));
  const Symbol r1 = PartSymbol(SymbolKind::Resistor, parts.parts, "R1", {x, 50});
  d.wires.push_back({{x, 40}, PinOf(r1, "1")});
  d.symbols.push_back(r1);
  const Point thres{x, 140}, tie{265, 140};
  d.wires.push_back({PinOf(r1, "2"), thres});
  d.wires.push_back({thres, tie});
  d.wires.push_back({tie, {280, 140}});  // pin 7
  d.wires.push_back({tie, {tie.x, 180}});
  d.wires.push_back({{tie.x, 180}, {280, 180}});  // pin 6
  const Point cap = TrimmerBelow(d, parts, thres);
  DrawCapacitorToGround(d, parts.parts, "C2", cap);
  // the trigger: R2 from the supply, C1 from the Trigger terminal, to pin 2
  constexpr int t = 220;
  const Point trig{t, 260};
  d.symbols.push_back(SupplyAt({t, 170}));
  const Symbol r2 = PartSymbol(SymbolKind::Resistor, parts.parts, "R2", {t, 180});
  d.wires.push_back({{t, 170}, PinOf(r2, "1")});
  d.wires.push_back({PinOf(r2, "2"), trig});
  d.wires.push_back({trig, {280, trig.y}});  // pin 2
  d.symbols.push_back(r2);
  // pin 1 on the Trigger terminal, as the netlist has it
  const Symbol c1 = PartSymbol(SymbolKind::Capacitor, parts.parts, "C1", {t, 280}, true);
  d.wires.push_back({trig, PinOf(c1, "2")});
  d.wires.push_back({PinOf(c1, "1"), {t, 360}});
  d.symbols.push_back(c1);
  d.symbols.push_back(TerminalAt("Trigger", {t, 360}));
  DrawTimerAndSupply(d, parts.parts, "C3", true);
  return d;
}

}  // namespace trilloben
