#include "screen/graphics.h"

#include "screen/font.h"

namespace trilloben {

void ClearGraphics(GraphicsCanvas& g) {
  std::fill(g.pixels.begin(), g.pixels.end(), std::uint8_t{0});
  g.text.fill(TextShadowCell{});
  g.penX = kScreenWidth / 2;
  g.penY = kScreenHeight / 2;
}

void DrawTextCell(GraphicsCanvas& g, int row, int column, std::uint8_t ch, int fg) {
  const auto& glyph = kFont8x16[ch];
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int dy = 0; dy < kCellHeight; ++dy) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(dy)];
    for (int dx = 0; dx < kCellWidth; ++dx) {
      const bool on = (bits & (0x80 >> dx)) != 0;
      Pixel(g, x0 + dx, y0 + dy) = on ? static_cast<std::uint8_t>(fg) : std::uint8_t{0};
    }
  }
  ShadowCell(g, row, column) = TextShadowCell{ch, static_cast<std::uint8_t>(fg)};
}

// TODO(graphics): DrawBox, FloodFill, SetPenPoint, PenCommands, DrawCircle.
void DrawBox(Screen&, int, int, int, int) {}
void FloodFill(Screen&, int, int, int, int) {}
void SetPenPoint(Screen&, int, int) {}
void PenCommands(Screen&, std::string_view) {}
void DrawCircle(Screen&, int, int, double) {}

}  // namespace trilloben
