// The tool's own schematics of the circuits, laid out on the drawing's grid.
#pragma once

#include <string>
#include <vector>

#include "schematic/schematic.h"

namespace trilloben {

// A part as the drawing labels it.
struct DrawnPart {
  std::string reference;  // "R1"
  std::string text;       // "15 kΩ", "1N4148", "NE555"
  bool polarised = false;
};

struct DrawingParts {
  std::string title;
  std::vector<DrawnPart> parts;  // a part not listed (D1 without a diode) is not drawn
};

Drawing AstableDrawing(const DrawingParts& parts);
Drawing MonostableDrawing(const DrawingParts& parts);

}  // namespace trilloben
