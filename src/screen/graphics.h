// The 640 x 480 graphics screen: boxes, flood fills, pen points, the
// pen-command language, circles, and the text cells that the console prints
// into. Every operation but SetScreenMode (console.h) needs the graphics
// screen shown; a bad argument ends the program with "Illegal function call",
// a coordinate or count past the pen's signed 16-bit range with "Overflow".
// Pixels off the screen are skipped one by one; the pen may stand anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "screen/screen.h"

namespace trilloben {

void DrawBox(Screen& s, int x1, int y1, int x2, int y2);
void FloodFill(Screen& s, int x, int y, int fill, int border);
// FloodFill with room for at most `maxPendingRuns` runs on its stack; past
// that it ends with "Out of memory". The screen's worst case needs fewer
// than kFloodFillRunLimit (each filled run pushes at most one run per two of
// its pixels on either neighbour row).
inline constexpr std::size_t kFloodFillRunLimit = std::size_t{1} << 20;
void FloodFillWithin(Screen& s, int x, int y, int fill, int border, std::size_t maxPendingRuns);
void SetPenPoint(Screen& s, int x, int y);
void PenCommands(Screen& s, std::string_view commands);

// Where the pen goes for pen-command text from (x, y): one segment per move,
// both ends on the pen's points. A move the language does not have, or one
// past the pen's range, ends the path with the console's message for it;
// the segments before it stand.
struct PenSegment {
  int x1, y1, x2, y2;
  friend bool operator==(const PenSegment&, const PenSegment&) = default;
};
struct PenTrace {
  std::vector<PenSegment> segments;
  std::string_view stop;  // empty when every move was made
};
PenTrace PenPath(int x, int y, std::string_view commands);
void DrawCircle(Screen& s, int x, int y, double radius);

// Canvas-level helpers that the console uses.
// Every pixel black, text cursor home, pen to the centre; foreground kept.
void ClearGraphics(GraphicsCanvas& g);
// Writes a whole 8 x 16 cell: glyph pixels in `fg`, the rest black; records it
// in the text shadow.
void DrawTextCell(GraphicsCanvas& g, int row, int column, std::uint8_t ch, int fg);

inline constexpr LocationCode kAtDrawBox = 0x0520'0010;
inline constexpr LocationCode kAtFloodFill = 0x0520'0020;
inline constexpr LocationCode kAtFloodFillMemory = 0x0520'0021;
inline constexpr LocationCode kAtSetPenPoint = 0x0520'0030;
inline constexpr LocationCode kAtPenCommands = 0x0520'0040;
inline constexpr LocationCode kAtDrawCircle = 0x0520'0050;

}  // namespace trilloben
