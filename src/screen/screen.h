// The records everything on screen is a function of: the text console and
// the graphics canvas, plus the host that shows them and gives keys.
//
// The text screen is 25 x 80 cells. The graphics screen is 640 x 480 pixels
// of 4-bit colour with a 30 x 80 grid of 8 x 16 text cells over it; the
// console's cursor, colours and line-end rule work on that grid while it is
// shown. Rows and columns count from 1, pixels from (0, 0) at the top left.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/host.h"

namespace trilloben {

inline constexpr int kColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsRows = 30;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

enum class ScreenMode : std::uint8_t { Text = 0, Graphics = 12 };

// What the line editor asks the host to show while it waits for a key.
enum class CursorShape : std::uint8_t { Hidden, Underline, HalfBlock };

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0-15
  std::uint8_t bg = 0;  // 0-7
  bool blink = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ConsoleState {
  ScreenMode mode = ScreenMode::Text;
  std::array<Cell, kTextRows * kColumns> cells{};
  int row = 1;      // 1-25 (1-30 on the graphics screen)
  int column = 1;   // 1-81; 81: the row is full, the next character goes below
  int foreground = 7;  // 0-31; 16-31 blink
  int background = 0;  // 0-15; only modulo 8 reaches the cells
  CursorShape cursor = CursorShape::Hidden;
};

// A character printed on the graphics screen's text grid: kept for
// snapshots and the terminal, which cannot read text back from pixels.
struct TextShadowCell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 0;
  friend bool operator==(const TextShadowCell&, const TextShadowCell&) = default;
};

struct GraphicsCanvas {
  std::vector<std::uint8_t> pixels =
      std::vector<std::uint8_t>(kScreenWidth * kScreenHeight, 0);  // colour 0-15
  int foreground = 15;
  int penX = 320;  // may stand off the screen
  int penY = 240;
  std::array<TextShadowCell, kGraphicsRows * kColumns> text{};
};

struct Screen {
  ConsoleState console;
  GraphicsCanvas canvas;
  // Never null while the program runs; a picture drawn with no one to
  // answer has none, and a stop in it ends at once.
  Host* host = nullptr;
};

// Cell access, rows and columns from 1.
inline Cell& TextCell(ConsoleState& c, int row, int column) {
  return c.cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}
inline const Cell& TextCell(const ConsoleState& c, int row, int column) {
  return c.cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}
inline TextShadowCell& ShadowCell(GraphicsCanvas& g, int row, int column) {
  return g.text[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}
inline const TextShadowCell& ShadowCell(const GraphicsCanvas& g, int row, int column) {
  return g.text[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}
inline std::uint8_t& Pixel(GraphicsCanvas& g, int x, int y) {
  return g.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}
inline std::uint8_t Pixel(const GraphicsCanvas& g, int x, int y) {
  return g.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

inline int VisibleRows(const ConsoleState& c) {
  return c.mode == ScreenMode::Graphics ? kGraphicsRows : kTextRows;
}

// The colour numbers of both screens by name. White (7) is the light grey
// the text screen's panels use; BrightWhite (15) the pen of the schematics.
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kBrown = 6, kWhite = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10,
                     kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14,
                     kBrightWhite = 15;

// The 16 colours of both screens, as red, green, blue.
struct Rgb {
  std::uint8_t r, g, b;
};
inline constexpr std::array<Rgb, 16> kPalette{{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

}  // namespace trilloben
