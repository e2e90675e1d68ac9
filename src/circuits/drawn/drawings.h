// The tool's own schematics of the circuits, laid out on the drawing's grid.
#pragma once

#include "circuits/circuit.h"

namespace trilloben {

Drawing AstableDrawing(const DrawingParts& parts);
Drawing MonostableDrawing(const DrawingParts& parts);

}  // namespace trilloben
