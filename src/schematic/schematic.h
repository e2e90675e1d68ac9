// The tool's own schematic of a design, in today's conventions: the timer
// as a box with its pins' numbers and names, standard symbols, junction
// dots where wires meet, the parts list's references and values.
//
// A drawing is geometry only: symbols with named pins at points, and wires
// from point to point. Wires join only where an end meets another end or a
// pin, so the nets can be read back from the drawing itself; SVG and the
// picture are both drawn from it.
#pragma once

#include <string>
#include <vector>

#include "picture/picture.h"

namespace trilloben {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

enum class SymbolKind {
  Resistor,      // vertical, pins 1 (top) and 2
  Trimmer,       // a resistor with the wiper W on its right
  Capacitor,     // vertical, pins 1 (top) and 2
  Electrolytic,  // a capacitor with + at pin 1
  Diode,         // vertical, anode pin 1 on top, cathode pin 2 below
  PushButton,    // vertical, normally open, pins 1 (top) and 2; plunger on the left
  Ground,        // pin at its top
  Supply,        // "+Vcc", pin at its foot
  Terminal,      // a named connection such as "Out": a ring
  Timer,         // the 555 as a box; its pins are 1 to 8
};

struct Pin {
  std::string name;  // "1", "2", "W", or the timer's number
  Point at;
};

struct Symbol {
  SymbolKind kind = SymbolKind::Resistor;
  std::string reference;  // "R1"; a terminal's or supply's name
  std::string value;      // "15 kΩ", "NE555"; UTF-8
  Point origin;           // where the layout put it: the top pin, the box's corner
  std::vector<Pin> pins;
};

struct Wire {
  Point from, to;  // horizontal or vertical
};

struct Drawing {
  int width = 0;
  int height = 0;
  std::string title;
  std::vector<Symbol> symbols;
  std::vector<Wire> wires;
};

// Symbols placed with their pins, the distances a layout works in.
inline constexpr int kLeadLength = 60;  // a two-pin part, pin to pin
// `upsideDown` names the bottom pin 1, for a part whose netlist lists it the
// other way round; a polarised part is never drawn so.
Symbol TwoPin(SymbolKind kind, std::string reference, std::string value, Point top, bool upsideDown = false);
Symbol GroundAt(Point pin);
Symbol SupplyAt(Point pin);
Symbol TerminalAt(std::string name, Point pin);
// The timer's box from `corner` (its top left), 120 x 190; pins as a 555's:
// 7, 6 and 2 on the left, 8 and 4 on top, 3 on the right, 1 and 5 below.
Symbol TimerAt(std::string reference, std::string value, Point corner);
// Where a symbol's pin stands; the layouts wire pin to pin.
Point PinOf(const Symbol& symbol, const std::string& pin);

// The points where three or more wire ends and pins meet.
std::vector<Point> Junctions(const Drawing& drawing);

// The nets the drawing's geometry makes: each a list of "R1.1", "IC1.7";
// supplies are "+Vcc", grounds "GND", terminals their names; every supply
// and every ground symbol is one net with its kind.
std::vector<std::vector<std::string>> DrawnNets(const Drawing& drawing);

std::string DrawingSvg(const Drawing& drawing);
// The same drawing as a picture, `scale` pixels to a unit.
Picture DrawingPicture(const Drawing& drawing, int scale);

}  // namespace trilloben
