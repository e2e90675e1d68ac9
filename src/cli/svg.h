// A results screen as a vector picture: the schematic's steps as SVG
// strokes, fills and circles, and every text cell printed on the graphics
// screen (labels, title, parts list, prompt) as SVG text.
#pragma once

#include <string>

#include "display/display.h"
#include "screen/screen.h"

namespace trilloben {

// `shown` is the graphics screen as the program shows it after the panel
// printed; its text grid gives the texts and their colours.
std::string SchematicSvg(const Schematic& drawing, const Screen& shown);

}  // namespace trilloben
