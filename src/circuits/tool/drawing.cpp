/*
 * Turns parts rows into labelled symbols and wires on a Drawing. DrawnParts settles once which
 * capacitors are polarised, and PartSymbol later finds that flag by reference to choose the
 * symbol. DrawTimerAndSupply places the timer first, because the wires around it start from its
 * pins' positions. Y grows downwards, so a smaller y is higher on the sheet.
 */
#include "circuits/tool/drawing.h"

#include <algorithm>

#include "circuits/tool/stock.h"

namespace trilloben {

std::vector<DrawnPart> DrawnParts(const std::vector<BomPart>& rows) {
  std::vector<DrawnPart> parts;
  for (const BomPart& r : rows)
    parts.push_back({r.reference, r.text,
                     r.role == PartRole::TimingCapacitor && r.value && *r.value > kLargestUnpolarised});
  return parts;
}

DrawingParts DrawingPartsOf(const std::vector<BomPart>& rows, const std::string& title) {
  return {title, DrawnParts(rows)};
}

// The pointer points into `rows`, so it holds only while that vector lives and is not resized;
// null means no such reference.
const DrawnPart* FindRow(const std::vector<DrawnPart>& rows, const std::string& reference) {
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const DrawnPart& p) { return p.reference == reference; });
  return it == rows.end() ? nullptr : &*it;
}

std::string RowText(const std::vector<DrawnPart>& rows, const std::string& reference) {
  const DrawnPart* p = FindRow(rows, reference);
  return p ? p->text : "";
}

Symbol PartSymbol(SymbolKind kind, const std::vector<DrawnPart>& rows, const std::string& reference, Point top,
                  bool upsideDown) {
  const DrawnPart* p = FindRow(rows, reference);
  // Only a plain capacitor is switched to the electrolytic symbol; other kinds ignore the flag.
  if (kind == SymbolKind::Capacitor && p && p->polarised) kind = SymbolKind::Electrolytic;
  return TwoPin(kind, reference, p ? p->text : "", top, upsideDown);
}

void DrawCapacitorToGround(Drawing& d, const std::vector<DrawnPart>& rows, const std::string& reference,
                           Point top) {
  // The symbol starts 20 below `top` and the ground sits 90 below it: from y = 100 the capacitor's
  // top is at 120 and the ground at 190.
  const Symbol c = PartSymbol(SymbolKind::Capacitor, rows, reference, {top.x, top.y + 20});
  d.wires.push_back({top, PinOf(c, "1")});
  d.wires.push_back({PinOf(c, "2"), {top.x, top.y + 90}});
  d.symbols.push_back(c);
  d.symbols.push_back(GroundAt({top.x, top.y + 90}));
}

Symbol DrawTimerAndSupply(Drawing& d, const std::vector<DrawnPart>& rows, const std::string& pin5Capacitor,
                          bool out) {
  const Symbol timer = TimerAt("IC1", RowText(rows, "IC1"), {300, 110});
  const Point p8 = PinOf(timer, "8"), p4 = PinOf(timer, "4");
  const Point p1 = PinOf(timer, "1"), p5 = PinOf(timer, "5");
  d.symbols.push_back(timer);
  // Pins 8 and 4 meet at this height, 20 above pin 8; the supply symbol stands 10 higher still.
  const Point tie{p8.x, p8.y - 20};
  d.wires.push_back({p8, tie});
  d.wires.push_back({p4, {p4.x, tie.y}});
  d.wires.push_back({tie, {p4.x, tie.y}});
  d.wires.push_back({tie, {tie.x, tie.y - 10}});
  d.symbols.push_back(SupplyAt({tie.x, tie.y - 10}));
  if (out) DrawOut(d, timer);
  d.wires.push_back({p1, {p1.x, p1.y + 80}});
  d.symbols.push_back(GroundAt({p1.x, p1.y + 80}));
  DrawCapacitorToGround(d, rows, pin5Capacitor, p5);
  return timer;
}

void DrawOut(Drawing& d, const Symbol& timer) {
  const Point p3 = PinOf(timer, "3");
  d.wires.push_back({p3, {p3.x + 60, p3.y}});
  d.symbols.push_back(TerminalAt("Out", {p3.x + 60, p3.y}));
}

}  // namespace trilloben
