// A results screen as a vector picture: the schematic's steps as SVG
// strokes, fills and circles, and its labels and the panel's texts (title
// and parts list) as SVG text.
#pragma once

#include <span>
#include <string>

#include "display/display.h"

namespace trilloben {

// Throws std::runtime_error when a stroke of the drawing would stop.
std::string SchematicSvg(const Schematic& drawing, const ResultsPanel& panel,
                         std::span<const Part> parts);

}  // namespace trilloben
