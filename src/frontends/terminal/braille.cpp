#include "frontends/terminal/braille.h"

#include <array>
#include <cstdlib>

namespace trilloben {
namespace {

constexpr int kDotWidth = kCellWidth / 2;    // 4 pixels
constexpr int kDotHeight = kCellHeight / 4;  // 4 pixels

int Brightness(std::uint8_t colour) {
  const Rgb c = kPalette[colour];
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

}  // namespace

char32_t BrailleDot(int dotColumn, int dotRow) {
  static constexpr std::array<std::array<int, 2>, 4> kBit{{{0, 3}, {1, 4}, {2, 5}, {6, 7}}};
  return static_cast<char32_t>(1u << kBit[static_cast<std::size_t>(dotRow)][static_cast<std::size_t>(dotColumn)]);
}

BrailleCell BrailleCellAt(const GraphicsCanvas& canvas, int row, int column) {
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  std::array<int, 16> count{};
  for (int y = y0; y < y0 + kCellHeight; ++y)
    for (int x = x0; x < x0 + kCellWidth; ++x) ++count[Pixel(canvas, x, y) & 15u];

  std::uint8_t paper = 0;
  for (std::uint8_t c = 1; c < 16; ++c)
    if (count[c] > count[paper]) paper = c;
  if (count[paper] == kCellWidth * kCellHeight) return BrailleCell{U' ', paper, paper};

  int bestContrast = -1;
  std::uint8_t ink = paper;
  for (std::uint8_t c = 0; c < 16; ++c) {
    if (c == paper || count[c] == 0) continue;
    const int contrast = std::abs(Brightness(c) - Brightness(paper));
    if (contrast > bestContrast || (contrast == bestContrast && count[c] > count[ink])) {
      bestContrast = contrast;
      ink = c;
    }
  }

  char32_t dots = 0;
  for (int dr = 0; dr < 4; ++dr) {
    for (int dc = 0; dc < 2; ++dc) {
      bool raised = false;
      for (int y = y0 + dr * kDotHeight; y < y0 + (dr + 1) * kDotHeight && !raised; ++y)
        for (int x = x0 + dc * kDotWidth; x < x0 + (dc + 1) * kDotWidth && !raised; ++x)
          raised = Pixel(canvas, x, y) == ink;
      if (raised) dots |= BrailleDot(dc, dr);
    }
  }
  return BrailleCell{U'\u2800' + dots, ink, paper};
}

}  // namespace trilloben
