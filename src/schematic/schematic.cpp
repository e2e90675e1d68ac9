/*
 * Builds schematic symbols, reads the nets back from a drawing, and renders it as SVG text or as a
 * pixel picture. StrokesOf turns each symbol into lines, rings and labels, and both renderers draw
 * from that one result, so the two outputs show the same shapes. Connections rest on coordinates
 * alone: wire ends and pins at the same point are joined, which is how DrawnNets finds the nets
 * and Junctions the dots. The symbol makers place pins where the strokes end, so a change to a
 * shape's geometry has to be made in both.
 */
#include "schematic/schematic.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>

#include "screen/cp437.h"

namespace trilloben {
namespace {

// What a symbol is drawn with, in the drawing's units; both writers draw
// exactly these.
struct Line {
  Point a, b;
};
// The centre and radius are in drawing units. The SVG writer ignores filled and takes the fill
// from the enclosing group; the pixel writer obeys it.
struct Ring {
  Point centre;
  int radius = 0;
  bool filled = false;
};
// Which part of the text sits on the baseline point: its left end, its middle or its right end.
enum class Anchor { Start, Middle, End };
struct Label {
  Point baseline;
  std::string text;  // UTF-8
  Anchor anchor = Anchor::Start;
  bool small = false;
};
struct Strokes {
  std::vector<Line> lines;
  std::vector<Ring> rings;
  std::vector<Label> labels;
};

Point At(Point p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

// Joins neighbouring points, so n points give n - 1 lines. The list must not be empty, because the
// loop looks one past its first element.
void Path(Strokes& s, std::initializer_list<Point> points) {
  for (auto it = points.begin(); it + 1 != points.end(); ++it) s.lines.push_back({*it, *(it + 1)});
}

// Two labels beside a vertical part: the reference above its value.
void Beside(Strokes& s, const Symbol& sym, int dx, Anchor anchor) {
  // A positive dx goes with Start and a negative one with End, so the text grows away from the
  // part on either side.
  s.labels.push_back({At(sym.origin, dx, 27), sym.reference, anchor, false});
  s.labels.push_back({At(sym.origin, dx, 42), sym.value, anchor, false});
}

void Zigzag(Strokes& s, Point top) {
  const int x = top.x, y = top.y;
  // Straight leads at both ends, 12 units at the top and from 48 to kLeadLength at the bottom, so
  // the ends fall exactly on the pins that TwoPin places.
  Path(s, {top, {x, y + 12}, {x + 7, y + 15}, {x - 7, y + 21}, {x + 7, y + 27}, {x - 7, y + 33},
           {x + 7, y + 39}, {x - 7, y + 45}, {x, y + 48}, {x, y + kLeadLength}});
}

struct PinName {
  const char* number;
  const char* name;
  int dx, dy;  // from the box's corner to the pin's end
};
// Pin ends 20 outside the 120 x 190 box.
constexpr PinName kTimerPins[] = {
    {"7", "DIS", -20, 30}, {"6", "THR", -20, 70}, {"2", "TRIG", -20, 150}, {"8", "VCC", 30, -20},
    {"4", "RST", 90, -20}, {"3", "OUT", 140, 90}, {"1", "GND", 30, 210},   {"5", "CV", 90, 210},
};
// The pin table is written for this size: 140 is 120 + 20 and 210 is 190 + 20. Changing the box
// means changing the table too.
constexpr int kBoxWidth = 120, kBoxHeight = 190;

void TimerStrokes(Strokes& s, const Symbol& sym) {
  const Point c = sym.origin;
  Path(s, {c, At(c, kBoxWidth, 0), At(c, kBoxWidth, kBoxHeight), At(c, 0, kBoxHeight), c});
  // The side is read from the pin's offset: pin 3 at (140, 90) lies beyond the width of 120 and so
  // goes right, and pin 7 at (-20, 30) goes left. Numbers sit beside the short lead outside the
  // box, names just inside its edge.
  for (const PinName& p : kTimerPins) {
    const Point end = At(c, p.dx, p.dy);
    if (p.dx < 0) {  // left side
      s.lines.push_back({end, {c.x, end.y}});
      s.labels.push_back({{end.x + 4, end.y - 3}, p.number, Anchor::Start, true});
      s.labels.push_back({{c.x + 6, end.y + 4}, p.name, Anchor::Start, true});
    } else if (p.dx > kBoxWidth) {  // right side
      s.lines.push_back({{c.x + kBoxWidth, end.y}, end});
      s.labels.push_back({{end.x - 4, end.y - 3}, p.number, Anchor::End, true});
      s.labels.push_back({{c.x + kBoxWidth - 6, end.y + 4}, p.name, Anchor::End, true});
    } else if (p.dy < 0) {  // top
      s.lines.push_back({end, {end.x, c.y}});
      s.labels.push_back({{end.x + 4, end.y + 12}, p.number, Anchor::Start, true});
      s.labels.push_back({{end.x, c.y + 14}, p.name, Anchor::Middle, true});
    } else {  // bottom
      s.lines.push_back({{end.x, c.y + kBoxHeight}, end});
      s.labels.push_back({{end.x + 4, end.y - 4}, p.number, Anchor::Start, true});
      s.labels.push_back({{end.x, c.y + kBoxHeight - 6}, p.name, Anchor::Middle, true});
    }
  }
  s.labels.push_back({At(c, kBoxWidth / 2, 100), sym.reference, Anchor::Middle, false});
  s.labels.push_back({At(c, kBoxWidth / 2, 118), sym.value, Anchor::Middle, false});
}

Strokes StrokesOf(const Symbol& sym) {
  Strokes s;
  // For two-pin parts the origin is the upper pin, and the shape hangs down from it by
  // kLeadLength.
  const Point o = sym.origin;
  switch (sym.kind) {
    case SymbolKind::Resistor:
      Zigzag(s, o);
      Beside(s, sym, 14, Anchor::Start);
      break;
    case SymbolKind::Trimmer:
      Zigzag(s, o);
      // The wiper's lead starts at (20, 30), the very point TwoPin gives pin W. It leaves on the
      // right, so the labels go to the left.
      Path(s, {At(o, 20, 30), At(o, 9, 30)});
      Path(s, {At(o, 14, 26), At(o, 9, 30), At(o, 14, 34)});
      Beside(s, sym, -14, Anchor::End);
      break;
    case SymbolKind::Capacitor:
    case SymbolKind::Electrolytic:
      Path(s, {o, At(o, 0, 26)});
      Path(s, {At(o, -12, 26), At(o, 12, 26)});
      // The plain capacitor has two flat plates at 26 and 32. The electrolytic bends the lower one
      // and marks the upper with "+", which makes the top pin the positive one.
      if (sym.kind == SymbolKind::Electrolytic) {
        Path(s, {At(o, -12, 35), At(o, 0, 32), At(o, 12, 35)});
        s.labels.push_back({At(o, -10, 22), "+", Anchor::End, false});
      } else {
        Path(s, {At(o, -12, 32), At(o, 12, 32)});
      }
      Path(s, {At(o, 0, 32), At(o, 0, kLeadLength)});
      Beside(s, sym, 18, Anchor::Start);
      break;
    case SymbolKind::Diode:
      Path(s, {o, At(o, 0, 22)});
      // The triangle points down to the bar at 38, so the anode is the top pin and the cathode the
      // bottom one.
      Path(s, {At(o, -9, 22), At(o, 9, 22), At(o, 0, 38), At(o, -9, 22)});
      Path(s, {At(o, -9, 38), At(o, 9, 38)});
      Path(s, {At(o, 0, 38), At(o, 0, kLeadLength)});
      Beside(s, sym, -14, Anchor::End);
      break;
    case SymbolKind::PushButton:
      // Two contacts with the bar clear of them: a press closes it.
      Path(s, {o, At(o, 0, 20)});
      Path(s, {At(o, 0, 40), At(o, 0, kLeadLength)});
      s.rings.push_back({At(o, 0, 22), 2, false});
      s.rings.push_back({At(o, 0, 38), 2, false});
      Path(s, {At(o, -8, 14), At(o, -8, 46)});
      Path(s, {At(o, -8, 30), At(o, -20, 30)});
      Path(s, {At(o, -20, 24), At(o, -20, 36)});
      Beside(s, sym, -26, Anchor::End);
      break;
    case SymbolKind::Ground:
      Path(s, {o, At(o, 0, 10)});
      Path(s, {At(o, -12, 10), At(o, 12, 10)});
      Path(s, {At(o, -8, 14), At(o, 8, 14)});
      Path(s, {At(o, -4, 18), At(o, 4, 18)});
      break;
    case SymbolKind::Supply:
      // Drawn upwards from its pin, unlike the other parts, so a supply stands above whatever it
      // feeds.
      Path(s, {o, At(o, 0, -10)});
      Path(s, {At(o, -10, -10), At(o, 10, -10)});
      s.labels.push_back({At(o, 0, -14), sym.reference, Anchor::Middle, false});
      break;
    case SymbolKind::Terminal:
      s.rings.push_back({o, 4, false});
      s.labels.push_back({At(o, 9, 5), sym.reference, Anchor::Start, false});
      break;
    case SymbolKind::Timer: TimerStrokes(s, sym); break;
  }
  return s;
}

// --- reading the nets back ---------------------------------------------------

struct Joins {
  // A union-find over points: index gives each distinct coordinate a node number, and parent links
  // the nodes into trees, one tree for each net. A node that is its own parent is a root.
  std::map<std::pair<int, int>, int> index;
  std::vector<int> parent;
  int Of(Point p) {
    // A new point takes the next free number, equal to parent's size, and is pushed as its own
    // root. This keeps the numbers and the positions in parent in step.
    const auto [it, added] = index.try_emplace({p.x, p.y}, static_cast<int>(parent.size()));
    if (added) parent.push_back(it->second);
    return it->second;
  }
  // Climbs to the root and points each visited node at its grandparent on the way, which keeps
  // later climbs short without changing which root is found.
  int Root(int i) {
    while (parent[static_cast<std::size_t>(i)] != i) i = parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    return i;
  }
  // Hangs one root under the other. Joining two nodes already in one tree just sets a root to
  // itself, which does no harm.
  void Join(int a, int b) { parent[static_cast<std::size_t>(Root(a))] = Root(b); }
};

// Supplies and grounds get a fixed name whatever their reference, and a terminal goes by its own.
// Other pins read as reference and pin name, such as "R1.2".
std::string PinId(const Symbol& sym, const Pin& pin) {
  switch (sym.kind) {
    case SymbolKind::Supply: return "+Vcc";
    case SymbolKind::Ground: return "GND";
    case SymbolKind::Terminal: return sym.reference;
    default: return sym.reference + "." + pin.name;
  }
}

// --- the picture -------------------------------------------------------------

// The title's band above the drawing.
constexpr int kTitleBand = 30;

constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kTextInk{20, 40, 110};

// Moves a drawing point below the title. The SVG writer gets the same shift from a translate on
// its group.
Point Down(Point p) { return {p.x, p.y + kTitleBand}; }

void PictureLine(Picture& p, Point a, Point b, int scale) {
  a = Down(a);
  b = Down(b);
  // Counts pixels along the longer side, so neighbouring steps are at most one pixel apart and the
  // line has no gaps. From (0, 0) to (10, 4) at scale 2 that is 20 steps.
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) * scale;
  // Scale 4 gives 3 pixels; scale 1 would give 0 by integer division and is raised to 1.
  const int thick = std::max(1, scale * 3 / 4);
  for (int i = 0; i <= steps; ++i) {
    // A line of no length has zero steps and would divide by zero; it is drawn as a single dot.
    const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
    const int x = static_cast<int>((a.x + (b.x - a.x) * t) * scale + 0.5);
    const int y = static_cast<int>((a.y + (b.y - a.y) * t) * scale + 0.5);
    // Stamps a square centred on the point: a thickness of 3 covers offsets -1 to 1.
    for (int dy = 0; dy < thick; ++dy)
      for (int dx = 0; dx < thick; ++dx) SetPixel(p, x + dx - thick / 2, y + dy - thick / 2, kInk);
  }
}

void PictureRing(Picture& p, const Ring& r, int scale) {
  const int cx = r.centre.x * scale, cy = Down(r.centre).y * scale, radius = r.radius * scale;
  // An inner radius of 0 lets every pixel of the disc pass. An open ring of radius 4 at scale 2
  // has an outer radius of 8 and an inner one of 7, so it keeps squared distances from 49 to 64.
  const int inner = r.filled ? 0 : radius - std::max(1, scale * 3 / 4);
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x) {
      const int d = x * x + y * y;
      if (d <= radius * radius && d >= inner * inner) SetPixel(p, cx + x, cy + y, kInk);
    }
}

// Labels in the 8 x 16 font: full size `scale` / 2 pixels a dot, small ones
// one pixel a dot, the glyph's baseline three quarters down.
void PictureLabel(Picture& p, const Label& l, int scale, int band = kTitleBand) {
  // One byte stands for one glyph after this, so the size of the text gives its width. In UTF-8 a
  // character such as "µ" takes two bytes and would throw off centring and right alignment.
  const std::string text = Utf8ToCp437(l.text);
  // At scale 2 a full-size label has 2 pixels a dot and a small one 1.
  const int dot = l.small ? std::max(1, scale / 2) : scale;
  const int width = static_cast<int>(text.size()) * kGlyphWidth * dot;
  int left = l.baseline.x * scale;
  if (l.anchor == Anchor::Middle) left -= width / 2;
  if (l.anchor == Anchor::End) left -= width;
  // Puts 12 of the glyph's 16 rows above the baseline. The band is added before scaling, as it is
  // in drawing units.
  const int top = (l.baseline.y + band) * scale - 12 * dot;
  for (std::size_t i = 0; i < text.size(); ++i)
    DrawGlyph(static_cast<std::uint8_t>(text[i]), 0, 0, [&](int x, int y, bool ink) {
      // The background of a glyph is not painted, so lines running behind a label stay visible.
      if (!ink) return;
      const int gx = left + (static_cast<int>(i) * kGlyphWidth + x) * dot, gy = top + y * dot;
      for (int dy = 0; dy < dot; ++dy)
        for (int dx = 0; dx < dot; ++dx) SetPixel(p, gx + dx, gy + dy, kTextInk);
    });
}

std::string Escaped(const std::string& text) {
  std::string out;
  // Going character by character means the "&" of an entity just added is never escaped again. The
  // bytes of longer UTF-8 characters match none of the cases and pass through unchanged.
  for (const char ch : text) {
    if (ch == '&') out += "&amp;";
    else if (ch == '<') out += "&lt;";
    else if (ch == '>') out += "&gt;";
    else if (ch == '"') out += "&quot;";
    else out += ch;
  }
  return out;
}

}  // namespace

Symbol TwoPin(SymbolKind kind, std::string reference, std::string value, Point top, bool upsideDown) {
  // Turning a part over swaps its pin names and leaves the shape and both points alone.
  // Electrolytics and diodes refuse it, because their drawing has a fixed direction and swapped
  // names would contradict it.
  const bool flip = upsideDown && kind != SymbolKind::Electrolytic && kind != SymbolKind::Diode;
  Symbol s{kind, std::move(reference), std::move(value), top,
           {{flip ? "2" : "1", top}, {flip ? "1" : "2", At(top, 0, kLeadLength)}}};
  if (kind == SymbolKind::Trimmer) s.pins.push_back({"W", At(top, 20, 30)});
  return s;
}

Symbol GroundAt(Point pin) { return {SymbolKind::Ground, "GND", "", pin, {{"1", pin}}}; }
Symbol SupplyAt(Point pin) { return {SymbolKind::Supply, "+Vcc", "", pin, {{"1", pin}}}; }
Symbol TerminalAt(std::string name, Point pin) {
  return {SymbolKind::Terminal, std::move(name), "", pin, {{"1", pin}}};
}

// Pins come from the table that TimerStrokes draws from, so each one ends where its lead does.
// They are named by number, not by function.
Symbol TimerAt(std::string reference, std::string value, Point corner) {
  Symbol s{SymbolKind::Timer, std::move(reference), std::move(value), corner, {}};
  for (const PinName& p : kTimerPins) s.pins.push_back({p.number, At(corner, p.dx, p.dy)});
  return s;
}

Point PinOf(const Symbol& symbol, const std::string& pin) {
  for (const Pin& p : symbol.pins)
    if (p.name == pin) return p.at;
  // An unknown pin name gives the origin rather than an error, so a misspelt name shows up as a
  // wire ending at the symbol's origin.
  return symbol.origin;
}

// Finds the points that need a dot, those where three or more ends meet. Two wires and a pin make
// 3 and get one; a plain corner of two wires makes 2 and gets none. Wires that merely cross have
// no end there and are not counted, so a branch has to be drawn as wires that end at it.
std::vector<Point> Junctions(const Drawing& drawing) {
  std::map<std::pair<int, int>, int> ends;
  for (const Wire& w : drawing.wires) {
    ++ends[{w.from.x, w.from.y}];
    ++ends[{w.to.x, w.to.y}];
  }
  // Pins are counted only at points the wires have already entered, so this must follow the loop
  // over the wires.
  for (const Symbol& s : drawing.symbols)
    for (const Pin& p : s.pins)
      if (const auto it = ends.find({p.at.x, p.at.y}); it != ends.end()) ++it->second;
  std::vector<Point> dots;
  for (const auto& [at, count] : ends)
    if (count >= 3) dots.push_back({at.first, at.second});
  return dots;
}

// Returns the names of the pins on each net. Names within a net and the nets themselves are
// sorted, so two drawings with the same connections compare equal whatever the order of their
// symbols. A pin with no wire forms a net of its own.
std::vector<std::vector<std::string>> DrawnNets(const Drawing& drawing) {
  Joins joins;
  for (const Wire& w : drawing.wires) joins.Join(joins.Of(w.from), joins.Of(w.to));
  // Supplies of one name, and grounds, are one net wherever they stand.
  std::map<std::string, int> named;
  // Holds node numbers rather than roots, because joins made for later symbols can still change a
  // node's root.
  std::vector<std::pair<std::string, int>> pins;
  for (const Symbol& s : drawing.symbols)
    for (const Pin& p : s.pins) {
      const std::string id = PinId(s, p);
      const int node = joins.Of(p.at);
      if (s.kind == SymbolKind::Supply || s.kind == SymbolKind::Ground) {
        // The first symbol of a name records its node and later ones are joined to it, so two
        // grounds at opposite ends of the sheet share a net without a wire.
        const auto [it, added] = named.try_emplace(id, node);
        if (!added) joins.Join(node, it->second);
      }
      pins.push_back({id, node});
    }
  std::map<int, std::vector<std::string>> byRoot;
  for (const auto& [id, node] : pins) {
    auto& net = byRoot[joins.Root(node)];
    // Keeps a name once, as several supply or ground symbols on one net all bring the same one.
    if (std::find(net.begin(), net.end(), id) == net.end()) net.push_back(id);
  }
  std::vector<std::vector<std::string>> nets;
  for (auto& [root, net] : byRoot) {
    std::sort(net.begin(), net.end());
    nets.push_back(std::move(net));
  }
  std::sort(nets.begin(), nets.end());
  return nets;
}

std::string DrawingSvg(const Drawing& d) {
  std::string svg;
  char head[512];
  // The view box is in drawing units and the outer size is twice that, so a 400 x 300 drawing
  // shows at 800 x 660 with its title band of 30.
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n"
                "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n",
                d.width * 2, (d.height + kTitleBand) * 2, d.width, d.height + kTitleBand, d.width,
                d.height + kTitleBand);
  svg += head;
  svg += "<title>" + Escaped(d.title) + "</title>\n";
  svg += "<text x=\"10\" y=\"20\" font-size=\"14\" fill=\"#142870\" "
         "font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">" + Escaped(d.title) + "</text>\n";
  svg += "<g transform=\"translate(0," + std::to_string(kTitleBand) + ")\">\n";
  svg += "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\">\n";
  const auto line = [&](Point a, Point b) {
    char text[128];
    std::snprintf(text, sizeof text, "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"/>\n", a.x, a.y, b.x, b.y);
    svg += text;
  };
  // Labels and rings are gathered first and written after the wires. Labels need a group with
  // another fill, so they cannot go out symbol by symbol among the lines.
  std::vector<Label> labels;
  std::vector<Ring> rings;
  for (const Symbol& s : d.symbols) {
    const Strokes st = StrokesOf(s);
    for (const Line& l : st.lines) line(l.a, l.b);
    rings.insert(rings.end(), st.rings.begin(), st.rings.end());
    labels.insert(labels.end(), st.labels.begin(), st.labels.end());
  }
  for (const Wire& w : d.wires) line(w.from, w.to);
  for (const Ring& r : rings) {
    char text[128];
    // With no fill of its own, the circle takes "none" from the group and stays open; the junction
    // dots below stand in a filled group.
    std::snprintf(text, sizeof text, "<circle cx=\"%d\" cy=\"%d\" r=\"%d\"/>\n", r.centre.x, r.centre.y, r.radius);
    svg += text;
  }
  svg += "</g>\n<g fill=\"#000000\">\n";
  for (const Point& p : Junctions(d)) {
    char text[128];
    std::snprintf(text, sizeof text, "<circle cx=\"%d\" cy=\"%d\" r=\"3\"/>\n", p.x, p.y);
    svg += text;
  }
  svg += "</g>\n<g fill=\"#142870\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n";
  for (const Label& l : labels) {
    // The buffer holds just the opening tag with its numbers. The label is appended as a string,
    // so its length is not bound by the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "<text x=\"%d\" y=\"%d\" font-size=\"%d\"%s>", l.baseline.x, l.baseline.y,
                  l.small ? 9 : 12,
                  l.anchor == Anchor::Middle ? " text-anchor=\"middle\""
                  : l.anchor == Anchor::End  ? " text-anchor=\"end\""
                                             : "");
    svg += text + Escaped(l.text) + "</text>\n";
  }
  svg += "</g>\n</g>\n</svg>\n";
  return svg;
}

// Draws the same content as the SVG into pixels, scale to a drawing unit. Later strokes cover
// earlier ones, so wires and dots lie over the symbols.
Picture DrawingPicture(const Drawing& d, int scale) {
  Picture p = FilledPicture(d.width * scale, (d.height + kTitleBand) * scale, kPaper);
  for (const Symbol& s : d.symbols) {
    const Strokes st = StrokesOf(s);
    for (const Line& l : st.lines) PictureLine(p, l.a, l.b, scale);
    for (const Ring& r : st.rings) PictureRing(p, r, scale);
    for (const Label& l : st.labels) PictureLabel(p, l, scale);
  }
  for (const Wire& w : d.wires) PictureLine(p, w.from, w.to, scale);
  for (const Point& j : Junctions(d)) PictureRing(p, {j, 3, true}, scale);
  // The title is placed with a band of 0, since it belongs inside the band itself, at the same
  // point (10, 20) as in the SVG.
  PictureLabel(p, {{10, 20}, d.title, Anchor::Start, false}, scale, 0);
  return p;
}

}  // namespace trilloben
