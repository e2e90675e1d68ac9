#include "circuits/drawn/drawings.h"

#include <algorithm>

namespace trilloben {
namespace {

const DrawnPart* Find(const DrawingParts& parts, const std::string& reference) {
  const auto it = std::find_if(parts.parts.begin(), parts.parts.end(),
                               [&](const DrawnPart& p) { return p.reference == reference; });
  return it == parts.parts.end() ? nullptr : &*it;
}

std::string TextOf(const DrawingParts& parts, const std::string& reference) {
  const DrawnPart* p = Find(parts, reference);
  return p ? p->text : "";
}

SymbolKind CapacitorSymbol(const DrawingParts& parts, const std::string& reference) {
  const DrawnPart* p = Find(parts, reference);
  return p && p->polarised ? SymbolKind::Electrolytic : SymbolKind::Capacitor;
}

// What both circuits share: the timer's box with its corner at (300, 110),
// pins 4 and 8 on the supply, pin 1 to ground, pin 5 through its capacitor
// to ground, pin 3 to the Out terminal.
void TimerAndSupply(Drawing& d, const DrawingParts& parts, const std::string& pin5Capacitor) {
  const Symbol timer = TimerAt("IC1", TextOf(parts, "IC1"), {300, 110});
  const Point p8 = PinOf(timer, "8"), p4 = PinOf(timer, "4"), p3 = PinOf(timer, "3");
  const Point p1 = PinOf(timer, "1"), p5 = PinOf(timer, "5");
  d.symbols.push_back(timer);
  const Point tie{p8.x, p8.y - 20};
  d.wires.push_back({p8, tie});
  d.wires.push_back({p4, {p4.x, tie.y}});
  d.wires.push_back({tie, {p4.x, tie.y}});
  d.wires.push_back({tie, {tie.x, tie.y - 10}});
  d.symbols.push_back(SupplyAt({tie.x, tie.y - 10}));
  d.wires.push_back({p3, {p3.x + 60, p3.y}});
  d.symbols.push_back(TerminalAt("Out", {p3.x + 60, p3.y}));
  d.wires.push_back({p1, {p1.x, p1.y + 80}});
  d.symbols.push_back(GroundAt({p1.x, p1.y + 80}));
  const Symbol c = TwoPin(CapacitorSymbol(parts, pin5Capacitor), pin5Capacitor, TextOf(parts, pin5Capacitor),
                          {p5.x, p5.y + 20});
  d.wires.push_back({p5, PinOf(c, "1")});
  d.wires.push_back({PinOf(c, "2"), {p5.x, p5.y + 90}});
  d.symbols.push_back(c);
  d.symbols.push_back(GroundAt({p5.x, p5.y + 90}));
}

// A trimmer whose wiper is tied to its lower end, wired below `top`; returns
// the node under it. Parts without R3 have a plain wire there.
Point TrimmerBelow(Drawing& d, const DrawingParts& parts, Point top) {
  const Point below{top.x, top.y + 100};
  if (Find(parts, "R3") == nullptr) {
    d.wires.push_back({top, below});
    return below;
  }
  const Symbol r3 = TwoPin(SymbolKind::Trimmer, "R3", TextOf(parts, "R3"), {top.x, top.y + 20});
  d.wires.push_back({top, PinOf(r3, "1")});
  d.wires.push_back({PinOf(r3, "2"), below});
  d.wires.push_back({PinOf(r3, "W"), {top.x + 20, below.y}});
  d.wires.push_back({{top.x + 20, below.y}, below});
  d.symbols.push_back(r3);
  return below;
}

// The timing capacitor from `top` to ground.
void TimingCapacitor(Drawing& d, const DrawingParts& parts, const std::string& reference, Point top) {
  const Symbol c = TwoPin(CapacitorSymbol(parts, reference), reference, TextOf(parts, reference), {top.x, top.y + 20});
  d.wires.push_back({top, PinOf(c, "1")});
  d.wires.push_back({PinOf(c, "2"), {top.x, top.y + 90}});
  d.symbols.push_back(c);
  d.symbols.push_back(GroundAt({top.x, top.y + 90}));
}

}  // namespace

// R1 from the supply to pin 7; R2 (with D1 across it, anode on pin 7) down
// to pins 2 and 6; then R3 and C1 to ground.
Drawing AstableDrawing(const DrawingParts& parts) {
  Drawing d{560, 450, parts.title, {}, {}};
  constexpr int x = 170;
  d.symbols.push_back(SupplyAt({x, 40}));
  const Symbol r1 = TwoPin(SymbolKind::Resistor, "R1", TextOf(parts, "R1"), {x, 50});
  d.wires.push_back({{x, 40}, PinOf(r1, "1")});
  d.symbols.push_back(r1);
  const Point dis{x, 140}, trig{x, 240};
  d.wires.push_back({PinOf(r1, "2"), dis});
  d.wires.push_back({dis, {280, dis.y}});  // pin 7
  const Symbol r2 = TwoPin(SymbolKind::Resistor, "R2", TextOf(parts, "R2"), {x, 160});
  d.wires.push_back({dis, PinOf(r2, "1")});
  d.wires.push_back({PinOf(r2, "2"), trig});
  d.symbols.push_back(r2);
  if (Find(parts, "D1") != nullptr) {
    const Symbol d1 = TwoPin(SymbolKind::Diode, "D1", TextOf(parts, "D1"), {x - 50, 160});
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
  TimingCapacitor(d, parts, "C1", cap);
  TimerAndSupply(d, parts, "C2");
  return d;
}

// R1 from the supply to pins 6 and 7, then R3 and C2 to ground; the
// Trigger terminal through C1 to pin 2, pulled up by R2.
Drawing MonostableDrawing(const DrawingParts& parts) {
  Drawing d{560, 440, parts.title, {}, {}};
  constexpr int x = 120;
  d.symbols.push_back(SupplyAt({x, 40}));
  const Symbol r1 = TwoPin(SymbolKind::Resistor, "R1", TextOf(parts, "R1"), {x, 50});
  d.wires.push_back({{x, 40}, PinOf(r1, "1")});
  d.symbols.push_back(r1);
  const Point thres{x, 140}, tie{265, 140};
  d.wires.push_back({PinOf(r1, "2"), thres});
  d.wires.push_back({thres, tie});
  d.wires.push_back({tie, {280, 140}});  // pin 7
  d.wires.push_back({tie, {tie.x, 180}});
  d.wires.push_back({{tie.x, 180}, {280, 180}});  // pin 6
  const Point cap = TrimmerBelow(d, parts, thres);
  TimingCapacitor(d, parts, "C2", cap);
  // the trigger: R2 from the supply, C1 from the Trigger terminal, to pin 2
  constexpr int t = 220;
  const Point trig{t, 260};
  d.symbols.push_back(SupplyAt({t, 170}));
  const Symbol r2 = TwoPin(SymbolKind::Resistor, "R2", TextOf(parts, "R2"), {t, 180});
  d.wires.push_back({{t, 170}, PinOf(r2, "1")});
  d.wires.push_back({PinOf(r2, "2"), trig});
  d.wires.push_back({trig, {280, trig.y}});  // pin 2
  d.symbols.push_back(r2);
  // pin 1 on the Trigger terminal, as the netlist has it
  const Symbol c1 = TwoPin(CapacitorSymbol(parts, "C1"), "C1", TextOf(parts, "C1"), {t, 280}, true);
  d.wires.push_back({trig, PinOf(c1, "2")});
  d.wires.push_back({PinOf(c1, "1"), {t, 360}});
  d.symbols.push_back(c1);
  d.symbols.push_back(TerminalAt("Trigger", {t, 360}));
  TimerAndSupply(d, parts, "C3");
  return d;
}

}  // namespace trilloben
