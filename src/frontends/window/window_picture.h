// What the window shows, as plain pixel work with no window system in it:
// the screen's own picture (the text screen's cells drawn with the 8 x 16
// font, the graphics screen's pixels as they are), scaled to a 4:3 monitor
// area inside the window, and where the blinking text cursor goes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "screen/screen.h"

namespace trilloben {

// Pixels as 0xAARRGGBB, row by row from the top.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  friend bool operator==(const ArgbImage&, const ArgbImage&) = default;
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

std::uint32_t PaletteArgb(int colour);

// 640 x 400 for the text screen, 640 x 480 for the graphics screen. A cell
// with the blink flag shows its foreground only while `blinkShown`.
void RenderScreen(const Screen& screen, bool blinkShown, ArgbImage& out);
bool HasBlinkingCells(const ConsoleState& console);

// The largest 4:3 area that fits the window, centred; the rest stays black,
// as the border of a monitor does.
PixelRect MonitorArea(int windowWidth, int windowHeight);

// Scales by area averaging: each output pixel is the mean of the source
// area it covers, so integer scales copy pixels exactly and in-between
// scales stay even and smooth. Deterministic, so a screenshot can be
// checked against a picture scaled the same way.
void ScaleImage(const ArgbImage& source, int width, int height, ArgbImage& out);

// Where the text cursor stands within `monitor`, and its colour; nothing
// when the line editor is not waiting. Underline: the cell's two bottom
// scan lines; half block: its lower eight.
struct CursorBar {
  PixelRect rect;
  std::uint32_t argb = 0;
};
std::optional<CursorBar> TextCursor(const Screen& screen, const PixelRect& monitor);

// Blink half-periods of a VGA at 70 frames a second: the cursor changes
// every 16 frames, blinking characters every 32.
inline constexpr std::uint32_t kCursorBlinkMs = 229;
inline constexpr std::uint32_t kTextBlinkMs = 457;

// The window's first size: the largest whole multiple of 640 x 480 that
// takes at most nine tenths of the usable display, else the 4:3 area of
// that much of the display.
struct WindowSize {
  int width = 0, height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
WindowSize FirstWindowSize(int usableWidth, int usableHeight);

}  // namespace trilloben
