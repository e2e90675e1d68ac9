// What the tool's circuits draw alike: the timer's box with its corner at
// (300, 110), pins 4 and 8 on the supply, pin 1 to ground, pin 5 through
// its capacitor to ground, pin 3 to the Out terminal (or left for the
// circuit to wire, when it times from its output).
#pragma once

#include <string>
#include <vector>

#include "bom/bom.h"
#include "circuits/circuit.h"
#include "schematic/schematic.h"

namespace trilloben {

// The parts rows as a drawing labels them: a timing capacitor past
// kLargestUnpolarised is an electrolytic, drawn polarised.
std::vector<DrawnPart> DrawnParts(const std::vector<BomPart>& rows);
// The rows as a drawing under `title` takes them.
DrawingParts DrawingPartsOf(const std::vector<BomPart>& rows, const std::string& title);

// The text a part is drawn with; empty when the parts have none.
std::string RowText(const std::vector<DrawnPart>& rows, const std::string& reference);
const DrawnPart* FindRow(const std::vector<DrawnPart>& rows, const std::string& reference);

// Adds the timer and what hangs on it alone (pin 3 to the Out terminal
// too, where `out`); returns the timer's symbol.
Symbol DrawTimerAndSupply(Drawing& d, const std::vector<DrawnPart>& rows, const std::string& pin5Capacitor,
                          bool out = false);
// Pin 3 of `timer` to the Out terminal.
void DrawOut(Drawing& d, const Symbol& timer);

// A two-pin part from the rows, with its top pin at `top`; a polarised
// capacitor drawn so.
Symbol PartSymbol(SymbolKind kind, const std::vector<DrawnPart>& rows, const std::string& reference, Point top,
                 bool upsideDown = false);
// A capacitor from `top` down to a ground symbol.
void DrawCapacitorToGround(Drawing& d, const std::vector<DrawnPart>& rows, const std::string& reference,
                           Point top);

}  // namespace trilloben
