// The graphics screen on a text terminal: one 8 x 16 pixel cell as one
// braille character of 2 x 4 dots, each dot standing for 4 x 4 pixels.
//
// The cell's commonest colour is its background; the colour that stands out
// most against it (by brightness) is the ink, and a dot is raised where its
// 4 x 4 pixels hold any ink. So a white line over the blue field shows as
// white dots on blue, and the black strips beside the frame fade into it.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace trilloben {

struct BrailleCell {
  char32_t ch = U' ';   // U+2800 + dots, or a space for a cell of one colour
  std::uint8_t ink = 0;  // 0-15
  std::uint8_t paper = 0;
  friend bool operator==(const BrailleCell&, const BrailleCell&) = default;
};

// The bit of one dot over U+2800, dot column 0-1 and dot row 0-3. Unicode
// numbers the dots down the left column, then the right, then the bottom row.
char32_t BrailleDot(int dotColumn, int dotRow);

// The cell at text row `row`, column `column` (from 1) of the 30 x 80 grid.
BrailleCell BrailleCellAt(const GraphicsCanvas& canvas, int row, int column);

}  // namespace trilloben
