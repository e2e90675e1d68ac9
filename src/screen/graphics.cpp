#include "screen/graphics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "screen/font.h"

namespace trilloben {
namespace {

constexpr int kPenMin = -32768;  // the pen is a pair of signed 16-bit numbers
constexpr int kPenMax = 32767;

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

void RequireGraphics(Screen& s, LocationCode where) {
  if (s.console.mode != ScreenMode::Graphics) FatalStop(s, "Illegal function call", where);
}

void RequireColour(Screen& s, int colour, LocationCode where) {
  if (colour < 0 || colour > 15) FatalStop(s, "Illegal function call", where);
}

void RequirePenRange(Screen& s, long long x, long long y, LocationCode where) {
  if (x < kPenMin || x > kPenMax || y < kPenMin || y > kPenMax) FatalStop(s, "Overflow", where);
}

void PlotPixel(GraphicsCanvas& g, int x, int y) {
  if (OnScreen(x, y)) Pixel(g, x, y) = static_cast<std::uint8_t>(g.foreground);
}

// The steps i in [0, n] for which start + i * step lies in [0, limit): the
// part of a line that is on the screen, so that long strokes far off the
// screen cost nothing.
bool ClipSteps(int start, int step, int limit, int& first, int& last) {
  if (step == 0) return start >= 0 && start < limit;
  const int lo = step > 0 ? -start : start - (limit - 1);  // i * |step| >= lo
  const int hi = step > 0 ? limit - 1 - start : start;     // i * |step| <= hi
  first = std::max(first, lo);
  last = std::min(last, hi);
  return true;
}

// A horizontal, vertical or 45-degree line of n steps, both ends included.
void DrawSteps(GraphicsCanvas& g, int x, int y, int dx, int dy, int n) {
  int first = 0;
  int last = n;
  if (!ClipSteps(x, dx, kScreenWidth, first, last)) return;
  if (!ClipSteps(y, dy, kScreenHeight, first, last)) return;
  for (int i = first; i <= last; ++i) Pixel(g, x + i * dx, y + i * dy) = static_cast<std::uint8_t>(g.foreground);
}

int Sign(int v) { return (v > 0) - (v < 0); }

// A horizontal or vertical line between two points, both ends included.
void DrawStraight(GraphicsCanvas& g, int x1, int y1, int x2, int y2) {
  DrawSteps(g, x1, y1, Sign(x2 - x1), Sign(y2 - y1), std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
}

struct PenMove {
  char letter;
  int dx;
  int dy;
};
constexpr PenMove kPenMoves[] = {
    {'U', 0, -1}, {'D', 0, 1},  {'L', -1, 0}, {'R', 1, 0},
    {'E', 1, -1}, {'F', 1, 1},  {'G', -1, 1}, {'H', -1, -1},
};

const PenMove* FindPenMove(char letter) {
  const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (const PenMove& m : kPenMoves)
    if (m.letter == upper) return &m;
  return nullptr;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of region pixels still to be looked at: its row and one of its pixels.
// A pixel to fill from, and the run of the row it was found from (dir -1:
// the row below, +1: the row above, 0: none), whose pixels need no second look.
struct PendingRun {
  std::int16_t x;
  std::int16_t y;
  std::int16_t parentLeft = 0;
  std::int16_t parentRight = -1;
  std::int8_t dir = 0;
};

// While a fill runs, the pixels it has coloured carry this mark, so that it
// visits each pixel once although pixels of the fill colour do not stop it.
// Colours are 0-15, so a marked pixel never equals the border colour.
constexpr std::uint8_t kFilledMark = 0x80;

// Finds where the fill stops along a row: at a pixel of the border colour or
// one already filled. Sixteen pixels at a time where the processor has SSE2,
// eight otherwise.
class StopFinder {
 public:
  explicit StopFinder(std::uint8_t border) : border_(border) {}

  // The first x in [from, to) whose pixel is open (wantOpen) or stops the fill.
  int Find(const std::uint8_t* row, int from, int to, bool wantOpen) const {
    int x = from;
    for (; x + kBlock <= to; x += kBlock) {
      std::uint32_t hits = StopMask(row + x);
      if (wantOpen) hits = ~hits & kBlockBits;
      if (hits != 0) return x + std::countr_zero(hits);
    }
    for (; x < to; ++x) {
      const bool open = row[x] != border_ && row[x] < kFilledMark;
      if (open == wantOpen) return x;
    }
    return to;
  }

 private:
#if defined(__SSE2__)
  static constexpr int kBlock = 16;
  static constexpr std::uint32_t kBlockBits = 0xFFFFu;
  // Bit i set when pixel i of the block stops the fill.
  std::uint32_t StopMask(const std::uint8_t* p) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i border = _mm_set1_epi8(static_cast<char>(border_));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, border), v)));
  }
#else
  static constexpr int kBlock = 8;
  static constexpr std::uint32_t kBlockBits = 0xFFu;
  std::uint32_t StopMask(const std::uint8_t* p) const {
    std::uint32_t bits = 0;
    for (int i = 0; i < kBlock; ++i)
      if (p[i] == border_ || p[i] >= kFilledMark) bits |= 1u << i;
    return bits;
  }
#endif
  std::uint8_t border_;
};

// Takes the fill's mark off every pixel in [first, last).
void ClearMarks(std::uint8_t* first, std::uint8_t* last) {
  std::uint8_t* p = first;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi8(0x7F);
  for (; p + 16 <= last; p += 16) {
    auto* block = reinterpret_cast<__m128i*>(p);
    _mm_storeu_si128(block, _mm_and_si128(_mm_loadu_si128(block), keep));
  }
#endif
  for (; p < last; ++p) *p = static_cast<std::uint8_t>(*p & ~kFilledMark);
}

class SpanFill {
 public:
  SpanFill(GraphicsCanvas& g, std::uint8_t fill, std::uint8_t border, std::size_t limit)
      : pixels_(g.pixels.data()),
        fill_(fill | kFilledMark),
        border_(border),
        finder_(border),
        limit_(limit) {}

  // Fills the region of the seed; false when the stack of runs ran out of room.
  bool Run(int x, int y) {
    if (!Push(x, y)) return Finish(false);
    while (!runs_.empty()) {
      const PendingRun run = runs_.back();
      runs_.pop_back();
      std::uint8_t* row = pixels_ + static_cast<std::ptrdiff_t>(run.y) * kScreenWidth;
      if (!Open(row[run.x])) continue;
      int l = run.x;
      int r = run.x;
      while (l > 0 && Open(row[l - 1])) --l;
      r = finder_.Find(row, r + 1, kScreenWidth, false) - 1;
      std::fill(row + l, row + r + 1, fill_);
      topRow_ = std::min(topRow_, static_cast<int>(run.y));
      bottomRow_ = std::max(bottomRow_, static_cast<int>(run.y));
      if (!PushRunsAround(run, l, r)) return Finish(false);
    }
    return Finish(true);
  }

 private:
  bool Open(std::uint8_t pixel) const { return pixel != border_ && pixel < kFilledMark; }

  bool Push(int x, int y, int parentLeft = 0, int parentRight = -1, int dir = 0) {
    if (runs_.size() >= limit_) return false;
    try {
      runs_.push_back(PendingRun{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                 static_cast<std::int16_t>(parentLeft),
                                 static_cast<std::int16_t>(parentRight),
                                 static_cast<std::int8_t>(dir)});
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  // Pushes the open runs next to the filled run [l, r] of `run`'s row. In the
  // row it came from, only what lies beyond its parent run can still be open.
  bool PushRunsAround(const PendingRun& run, int l, int r) {
    const int ahead = run.dir == 0 ? 1 : run.dir;
    const int back = -ahead;
    if (!PushRunsOfRow(l, r, run.y + ahead, l, r, ahead)) return false;
    if (run.dir == 0) return PushRunsOfRow(l, r, run.y + back, l, r, back);
    return PushRunsOfRow(l, std::min(r, run.parentLeft - 1), run.y + back, l, r, back) &&
           PushRunsOfRow(std::max(l, run.parentRight + 1), r, run.y + back, l, r, back);
  }

  // Pushes one pixel of every open run of row y within [l, r], found from the
  // filled run [fromLeft, fromRight] of row y - dir.
  bool PushRunsOfRow(int l, int r, int y, int fromLeft, int fromRight, int dir) {
    if (y < 0 || y >= kScreenHeight || l > r) return true;
    const std::uint8_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    int x = l;
    for (;;) {
      x = finder_.Find(row, x, r + 1, true);
      if (x > r) return true;
      if (!Push(x, y, fromLeft, fromRight, dir)) return false;
      x = finder_.Find(row, x, r + 1, false);
    }
  }

  // Takes the marks off the rows the fill reached.
  bool Finish(bool done) {
    runs_ = {};
    if (topRow_ <= bottomRow_) {
      std::uint8_t* first = pixels_ + static_cast<std::ptrdiff_t>(topRow_) * kScreenWidth;
      std::uint8_t* last = pixels_ + static_cast<std::ptrdiff_t>(bottomRow_ + 1) * kScreenWidth;
      ClearMarks(first, last);
    }
    return done;
  }

  std::uint8_t* pixels_;
  std::uint8_t fill_;
  std::uint8_t border_;
  StopFinder finder_;
  std::size_t limit_;
  std::vector<PendingRun> runs_;
  int topRow_ = kScreenHeight;
  int bottomRow_ = -1;
};

}  // namespace

void ClearGraphics(GraphicsCanvas& g) {
  std::fill(g.pixels.begin(), g.pixels.end(), std::uint8_t{0});
  g.text.fill(TextShadowCell{});
  g.penX = kScreenWidth / 2;
  g.penY = kScreenHeight / 2;
}

// A glyph row's eight bits as eight bytes, 0xFF where the bit is set (the
// leftmost pixel from the top bit), in memory order.
constexpr std::array<std::uint64_t, 256> kRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (unsigned x = 0; x < 8; ++x)
      if ((bits & (0x80u >> x)) != 0) masks[bits] |= std::uint64_t{0xFF} << (8 * x);
  return masks;
}();

// DrawGlyph's pixels, a row of the cell at a time: labels and panels print
// hundreds of these on every design.
void DrawTextCell(GraphicsCanvas& g, int row, int column, std::uint8_t ch, int fg) {
  static_assert(kGlyphWidth == kCellWidth && kGlyphHeight == kCellHeight && kCellWidth == 8);
  static_assert(std::endian::native == std::endian::little);
  const auto ink = static_cast<std::uint8_t>(fg);
  const std::uint64_t inked = std::uint64_t{ink} * 0x0101010101010101u;
  const auto& glyph = kFont8x16[ch];
  std::uint8_t* line = &Pixel(g, (column - 1) * kCellWidth, (row - 1) * kCellHeight);
  for (int y = 0; y < kCellHeight; ++y, line += kScreenWidth) {
    const std::uint64_t pixels = kRowMasks[glyph[static_cast<std::size_t>(y)]] & inked;
    std::memcpy(line, &pixels, sizeof pixels);
  }
  ShadowCell(g, row, column) = TextShadowCell{ch, ink};
}

void DrawBox(Screen& s, int x1, int y1, int x2, int y2) {
  RequireGraphics(s, kAtDrawBox);
  RequirePenRange(s, x1, y1, kAtDrawBox);
  RequirePenRange(s, x2, y2, kAtDrawBox);
  GraphicsCanvas& g = s.canvas;
  DrawStraight(g, x1, y2, x2, y2);
  DrawStraight(g, x1, y1, x2, y1);
  DrawStraight(g, x2, y1, x2, y2);
  DrawStraight(g, x1, y1, x1, y2);
  g.penX = x2;
  g.penY = y2;
}

void FloodFill(Screen& s, int x, int y, int fill, int border) {
  FloodFillWithin(s, x, y, fill, border, kFloodFillRunLimit);
}

void FloodFillWithin(Screen& s, int x, int y, int fill, int border, std::size_t maxPendingRuns) {
  RequireGraphics(s, kAtFloodFill);
  RequireColour(s, fill, kAtFloodFill);
  RequireColour(s, border, kAtFloodFill);
  RequirePenRange(s, x, y, kAtFloodFill);
  GraphicsCanvas& g = s.canvas;
  g.penX = x;
  g.penY = y;
  if (!OnScreen(x, y)) return;
  SpanFill span(g, static_cast<std::uint8_t>(fill), static_cast<std::uint8_t>(border), maxPendingRuns);
  if (!span.Run(x, y)) FatalStop(s, "Out of memory", kAtFloodFillMemory);
}

void SetPenPoint(Screen& s, int x, int y) {
  RequireGraphics(s, kAtSetPenPoint);
  RequirePenRange(s, x, y, kAtSetPenPoint);
  PlotPixel(s.canvas, x, y);
  s.canvas.penX = x;
  s.canvas.penY = y;
}

namespace {

// Calls `each` with every move of pen-command text from (x, y), in order;
// returns the console's message for the move that cannot be made, or
// nothing when every move was made.
template <typename Each>
std::string_view ForEachPenMove(int x, int y, std::string_view commands, Each each) {
  std::size_t i = 0;
  while (i < commands.size()) {
    if (IsBlank(commands[i])) {
      ++i;
      continue;
    }
    const PenMove* move = FindPenMove(commands[i]);
    if (move == nullptr) return "Illegal function call";
    ++i;
    long long count = 1;
    if (i < commands.size() && IsDigit(commands[i])) {
      count = 0;
      while (i < commands.size() && IsDigit(commands[i])) {
        // Past the pen's range the count cannot be held; stop growing it.
        if (count <= kPenMax - kPenMin) count = count * 10 + (commands[i] - '0');
        ++i;
      }
    }
    const long long toX = x + count * move->dx;
    const long long toY = y + count * move->dy;
    if (toX < kPenMin || toX > kPenMax || toY < kPenMin || toY > kPenMax) return "Overflow";
    each(PenSegment{x, y, static_cast<int>(toX), static_cast<int>(toY)});
    x = static_cast<int>(toX);
    y = static_cast<int>(toY);
  }
  return {};
}

}  // namespace

PenTrace PenPath(int x, int y, std::string_view commands) {
  PenTrace trace;
  trace.stop = ForEachPenMove(x, y, commands, [&](const PenSegment& m) { trace.segments.push_back(m); });
  return trace;
}

void PenCommands(Screen& s, std::string_view commands) {
  RequireGraphics(s, kAtPenCommands);
  GraphicsCanvas& g = s.canvas;
  const std::string_view stop = ForEachPenMove(g.penX, g.penY, commands, [&g](const PenSegment& m) {
    DrawSteps(g, m.x1, m.y1, Sign(m.x2 - m.x1), Sign(m.y2 - m.y1),
              std::max(std::abs(m.x2 - m.x1), std::abs(m.y2 - m.y1)));
    g.penX = m.x2;
    g.penY = m.y2;
  });
  if (!stop.empty()) FatalStop(s, stop, kAtPenCommands);
}

void DrawCircle(Screen& s, int x, int y, double radius) {
  RequireGraphics(s, kAtDrawCircle);
  if (std::isnan(radius) || radius < 0) FatalStop(s, "Illegal function call", kAtDrawCircle);
  if (radius >= kPenMax + 0.5) FatalStop(s, "Overflow", kAtDrawCircle);
  RequirePenRange(s, x, y, kAtDrawCircle);
  GraphicsCanvas& g = s.canvas;
  const int r = static_cast<int>(std::lround(radius));
  int a = 0;
  int b = r;
  int d = 1 - r;
  for (;;) {
    PlotPixel(g, x + a, y + b);
    PlotPixel(g, x - a, y + b);
    PlotPixel(g, x + a, y - b);
    PlotPixel(g, x - a, y - b);
    PlotPixel(g, x + b, y + a);
    PlotPixel(g, x - b, y + a);
    PlotPixel(g, x + b, y - a);
    PlotPixel(g, x - b, y - a);
    if (a >= b) break;
    if (d >= 0) {
      d -= 2 * b - 2;
      --b;
    }
    d += 2 * a + 3;
    ++a;
  }
  g.penX = x;
  g.penY = y;
}

}  // namespace trilloben
