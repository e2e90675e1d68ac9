/*
 * Checks drawing on the graphics canvas: pen strokes, boxes, fills, circles, text, and the
 * switches between screens. A test usually sets up a screen in mode 12, makes a few calls and
 * compares the pixels of one colour, as a set of points, with a set built by LinePoints, Union or
 * CircleOffsets. Many also check the pen, since a later stroke starts where the last call left it.
 * Calls that must be refused end in a ProgramEnd exception, and the Recording host keeps the text
 * screen that showed the message.
 */
#include "screen/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/console.h"
#include "screen/font.h"
#include "screen/program_end.h"
#include "test_support.h"

namespace trilloben {
namespace {

using Point = std::pair<int, int>;
using PointSet = std::set<Point>;

// The pixels of a colour, as a set of points.
PointSet PixelsOf(const GraphicsCanvas& g, int colour) {
  // Points are {x, y} and come from the canvas alone, so an expected set must leave out whatever
  // lies off the screen.
  PointSet out;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (Pixel(g, x, y) == colour) out.insert({x, y});
  return out;
}

// Both ends are included, so n steps give n + 1 points: (60, 25) going down 155 ends at (60, 180)
// and holds 156.
PointSet LinePoints(int x, int y, int dx, int dy, int n) {
  PointSet out;
  for (int i = 0; i <= n; ++i) out.insert({x + i * dx, y + i * dy});
  return out;
}

// Takes the first set by value and grows that copy. Points in both sets, such as the joint of two
// strokes, count once.
PointSet Union(PointSet a, const PointSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// A screen on the graphics display, with a key left for a fatal stop's wait.
struct Graphics {
  // Must stay declared before s, which is bound to the screen this object owns. Members are
  // initialised in declaration order.
  std::unique_ptr<testing::ScreenRun> run = testing::MakeScreen("x");
  Screen& s = run->screen;
  Graphics() { SetScreenMode(s, 12); }
};

// Keys for a fatal stop's wait; keeps the text screen shown at the last wait.
struct Recording {
  // Two keys are on hand for the waits of a fatal stop.
  ScriptedHost host{ParseKeyFile("xx")};
  std::vector<std::string> rows;
  Recording() {
    // Each wait overwrites rows, so after several waits the last screen is the one kept.
    host.onWait = [this](const Screen& screen) { rows = testing::CharRows(screen); };
  }
  // The callback holds this object's address. A copy would carry a callback that still writes to
  // the original's rows, so copying is ruled out, and with it moving.
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
};

// The second command has no start point of its own: it goes on from (60, 180), where the first
// left the pen. The joint pixel belongs to both strokes.
TEST(PenCommands, DownFromThePanelTopSets156Pixels) {
  Graphics g;
  SetPenPoint(g.s, 60, 25);
  PenCommands(g.s, "D155");
  EXPECT_EQ(PixelsOf(g.s.canvas, 15), LinePoints(60, 25, 0, 1, 155));
  EXPECT_EQ(g.s.canvas.penX, 60);
  EXPECT_EQ(g.s.canvas.penY, 180);
  PenCommands(g.s, "R20");
  EXPECT_EQ(PixelsOf(g.s.canvas, 15),
            Union(LinePoints(60, 25, 0, 1, 155), LinePoints(60, 180, 1, 0, 20)));
}

// A count is in steps, not in length: F5 adds 5 to both x and y, and G10 takes 10 from x while
// adding 10 to y, so (305, 60) becomes (295, 70).
TEST(PenCommands, DiagonalsMoveOnePixelEachWayPerUnit) {
  Graphics g;
  SetPenPoint(g.s, 300, 55);
  PenCommands(g.s, "F5");
  EXPECT_EQ(PixelsOf(g.s.canvas, 15), LinePoints(300, 55, 1, 1, 5));
  EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), (Point{305, 60}));
  PenCommands(g.s, "G10");
  EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), (Point{295, 70}));
  EXPECT_EQ(PixelsOf(g.s.canvas, 15),
            Union(LinePoints(300, 55, 1, 1, 5), LinePoints(305, 60, -1, 1, 10)));
}

// Letters work in either case, spaces and tabs are skipped, and a letter without a number moves by
// 1. Even the empty command leaves one pixel, because SetPenPoint has already set the start point.
TEST(PenCommands, TheLanguage) {
  struct Case {
    std::string commands;
    PointSet pixels;  // from the pen point (100, 100)
    Point end;
  };
  const std::vector<Case> cases = {
      {"U3", LinePoints(100, 100, 0, -1, 3), {100, 97}},
      {"L2", LinePoints(100, 100, -1, 0, 2), {98, 100}},
      {"E2", LinePoints(100, 100, 1, -1, 2), {102, 98}},
      {"H4", LinePoints(100, 100, -1, -1, 4), {96, 96}},
      {"r", LinePoints(100, 100, 1, 0, 1), {101, 100}},
      {"d", LinePoints(100, 100, 0, 1, 1), {100, 101}},
      {"R0", {{100, 100}}, {100, 100}},
      {" r2\tD2 ", Union(LinePoints(100, 100, 1, 0, 2), LinePoints(102, 100, 0, 1, 2)), {102, 102}},
      {"e3g3", Union(LinePoints(100, 100, 1, -1, 3), LinePoints(103, 97, -1, 1, 3)), {100, 100}},
      {"UR", {{100, 100}, {100, 99}, {101, 99}}, {101, 99}},
      {"", {{100, 100}}, {100, 100}},
  };
  for (const Case& c : cases) {
    // A new screen for each case, so no pixels carry over from the one before.
    Graphics g;
    SetPenPoint(g.s, 100, 100);
    PenCommands(g.s, c.commands);
    EXPECT_EQ(PixelsOf(g.s.canvas, 15), c.pixels) << '"' << c.commands << '"';
    EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), c.end) << '"' << c.commands << '"';
  }
}

// PenPath takes coordinates instead of a Screen, so the path can be checked without drawing. An
// empty stop means the whole string was accepted. After a bad command the earlier segments stay
// and later ones are never reached: "U2 X3 D1" keeps just the U2.
TEST(PenPath, OneSegmentPerMoveAndTheStopThatEndsIt) {
  struct Case {
    std::string commands;
    std::vector<PenSegment> segments;  // from (100, 100)
    std::string_view stop;
  };
  // The limits are those of a signed 16-bit coordinate. From x = 103, L32871 lands exactly on
  // -32768 and is accepted, while L32872 would reach -32769 and overflows.
  const std::vector<Case> cases = {
      {"", {}, ""},
      {"R10 D5", {{100, 100, 110, 100}, {110, 100, 110, 105}}, ""},
      {"e3g", {{100, 100, 103, 97}, {103, 97, 102, 98}}, ""},
      {" R0\t", {{100, 100, 100, 100}}, ""},
      {"U2 X3 D1", {{100, 100, 100, 98}}, "Illegal function call"},
      {"R3 L32871", {{100, 100, 103, 100}, {103, 100, -32768, 100}}, ""},
      {"R3 L32872", {{100, 100, 103, 100}}, "Overflow"},
      {"D99999999999", {}, "Overflow"},
  };
  for (const Case& c : cases) {
    const PenTrace trace = PenPath(100, 100, c.commands);
    EXPECT_EQ(trace.segments, c.segments) << '"' << c.commands << '"';
    EXPECT_EQ(trace.stop, c.stop) << '"' << c.commands << '"';
  }
}

// This screen is given no host, so the stop can't wait for a key and must end the program at once
// with status 255. The R5 ahead of the bad letter is still drawn.
TEST(PenCommands, WithNoOneToAnswerAStopEndsAtOnce) {
  Screen s;
  SetScreenMode(s, 12);
  SetPenPoint(s, 10, 10);
  try {
    PenCommands(s, "R5 X");
    FAIL() << "the stroke went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 255);
  }
  // The stop's message prints from the second text row on; the first holds the stroke.
  PointSet stroke;
  for (const Point& p : PixelsOf(s.canvas, 15))
    if (p.second < kCellHeight) stroke.insert(p);
  EXPECT_EQ(stroke, LinePoints(10, 10, 1, 0, 5));
}

// The pen isn't clipped, only the pixels are. R20 from x = -10 ends at x = 10 and shows x = 0 to
// 10. F10 from (635, 475) shows five pixels, up to (639, 479), yet leaves the pen at (645, 485).
TEST(PenCommands, StrokesOffTheScreenDrawOnlyTheirOnScreenPixels) {
  Graphics g;
  SetPenPoint(g.s, -10, 5);
  PenCommands(g.s, "R20");
  EXPECT_EQ(PixelsOf(g.s.canvas, 15), LinePoints(0, 5, 1, 0, 10));
  SetPenPoint(g.s, 635, 475);
  PenCommands(g.s, "F10");
  EXPECT_EQ(PixelsOf(g.s.canvas, 15),
            Union(LinePoints(0, 5, 1, 0, 10), LinePoints(635, 475, 1, 1, 4)));
  EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), (Point{645, 485}));
}

TEST(SetPenPoint, SetsThePixelInTheForeground) {
  Graphics g;
  SetForeground(g.s, 14);
  SetPenPoint(g.s, 7, 9);
  SetPenPoint(g.s, 700, 9);  // off the screen: only the pen moves
  EXPECT_EQ(PixelsOf(g.s.canvas, 14), (PointSet{{7, 9}}));
  EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), (Point{700, 9}));
}

// The outline of the box from (1, 18) to (638, 463): 1 + 637 = 638 and 18 + 445 = 463. The corners
// lie on two sides each, and the set holds them once.
PointSet FramePoints() {
  return Union(Union(LinePoints(1, 18, 1, 0, 637), LinePoints(1, 463, 1, 0, 637)),
               Union(LinePoints(1, 18, 0, 1, 445), LinePoints(638, 18, 0, 1, 445)));
}

// The pixels don't depend on the order of the corners, but the pen does: it ends on whichever
// corner was passed second.
TEST(DrawBox, EitherCornerFirstDrawsTheSameOutline) {
  Graphics a;
  DrawBox(a.s, 1, 18, 638, 463);
  EXPECT_EQ(PixelsOf(a.s.canvas, 15), FramePoints());
  EXPECT_EQ((Point{a.s.canvas.penX, a.s.canvas.penY}), (Point{638, 463}));
  Graphics b;
  DrawBox(b.s, 638, 463, 1, 18);
  EXPECT_EQ(b.s.canvas.pixels, a.s.canvas.pixels);
  EXPECT_EQ((Point{b.s.canvas.penX, b.s.canvas.penY}), (Point{1, 18}));
}

TEST(FloodFill, FillsInsideTheFrameExactly) {
  Graphics g;
  DrawBox(g.s, 1, 18, 638, 463);
  FloodFill(g.s, 2, 19, 1, 15);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The frame occupies columns 1 and 638 and rows 18 and 463, so the inside starts one pixel
      // further in on each side. Checking the whole screen also catches a leak past the frame.
      const bool inside = x >= 2 && x <= 637 && y >= 19 && y <= 462;
      const bool frame = !inside && x >= 1 && x <= 638 && y >= 18 && y <= 463;
      const int want = inside ? 1 : frame ? 15 : 0;
      ASSERT_EQ(Pixel(g.s.canvas, x, y), want) << x << ", " << y;
    }
  }
  EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), (Point{2, 19}));
}

// One seed lies on the frame's corner and three lie just off the left, right and bottom edges. The
// pixels stay the same, but the pen still moves to the seed.
TEST(FloodFill, ASeedOnTheBorderOrOffTheScreenChangesNothing) {
  for (const Point& seed : {Point{1, 18}, Point{-1, 20}, Point{640, 20}, Point{5, 480}}) {
    Graphics g;
    DrawBox(g.s, 1, 18, 638, 463);
    const auto before = g.s.canvas.pixels;
    FloodFill(g.s, seed.first, seed.second, 1, 15);
    EXPECT_EQ(g.s.canvas.pixels, before) << seed.first << ", " << seed.second;
    EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), seed);
  }
}

TEST(FloodFill, OnlyTheBorderColourStopsIt) {
  Graphics g;
  DrawBox(g.s, 10, 10, 50, 50);
  SetForeground(g.s, 1);
  SetPenPoint(g.s, 30, 11);
  // Runs from y = 11 to 49, the full inner height, so a fill starting at x = 20 has to pass
  // through it to reach the right side.
  PenCommands(g.s, "D38");  // a wall already in the fill colour
  SetForeground(g.s, 4);
  SetPenPoint(g.s, 40, 30);  // a spot of another colour is filled over
  FloodFill(g.s, 20, 30, 1, 15);
  for (int y = 11; y <= 49; ++y)
    for (int x = 11; x <= 49; ++x) ASSERT_EQ(Pixel(g.s.canvas, x, y), 1) << x << ", " << y;
  EXPECT_EQ(Pixel(g.s.canvas, 9, 30), 0);
  // The outline of a 41 by 41 box has 4 * 41 - 4 = 160 pixels, so none of the border was painted
  // over.
  EXPECT_EQ(PixelsOf(g.s.canvas, 15).size(), 160u);
}

TEST(FloodFill, WindsThroughAMaze) {
  Graphics g;
  // Vertical walls with gaps at alternating ends make one long winding path.
  for (int x = 2; x < kScreenWidth; x += 2) {
    // Each wall is 479 pixels tall, one short of the screen. At x = 2 it starts at y = 0 and
    // leaves the gap at y = 479. At x = 4 it starts at y = 1 and leaves the gap at y = 0.
    SetPenPoint(g.s, x, (x / 2) % 2 == 0 ? 1 : 0);
    PenCommands(g.s, "D478");
  }
  FloodFill(g.s, 0, 0, 3, 15);
  // Nothing may keep colour 0, the one-pixel gaps included. The sum below then shows that no third
  // colour has appeared.
  EXPECT_EQ(PixelsOf(g.s.canvas, 0).size(), 0u);
  EXPECT_EQ(PixelsOf(g.s.canvas, 3).size() + PixelsOf(g.s.canvas, 15).size(),
            static_cast<std::size_t>(kScreenWidth * kScreenHeight));
}

// The region as the plain definition gives it: every pixel reachable in
// four directions without entering the border colour.
std::vector<std::uint8_t> ReferenceFill(std::vector<std::uint8_t> pixels, int x, int y, int fill,
                                        int border) {
  // Visits are tracked apart from the colours, because a pixel already in the fill colour must
  // still be walked through once. The colour alone can't tell it from a visited one.
  std::vector<bool> seen(pixels.size(), false);
  std::vector<Point> todo{{x, y}};
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    // Neighbours are pushed unchecked, so the bounds test has to come before the index is worked
    // out.
    if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
    const auto i = static_cast<std::size_t>(py * kScreenWidth + px);
    if (seen[i] || pixels[i] == border) continue;
    seen[i] = true;
    pixels[i] = static_cast<std::uint8_t>(fill);
    todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
  return pixels;
}

TEST(FloodFill, MatchesThePlainDefinitionOnRandomPictures) {
  // Random walls, blobs of the fill colour and concave pockets, so runs reach
  // past the run they were found from and turn back.
  std::uint32_t state = 12345;
  const auto next = [&state] {
    // The seed is fixed, so a given build draws the same pictures on each run and a failure can be
    // repeated. Unsigned arithmetic wraps by definition, and the shift drops the low bits, which
    // repeat soonest in this kind of generator.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int picture = 0; picture < 12; ++picture) {
    Graphics g;
    for (int stroke = 0; stroke < 150; ++stroke) {
      // About a quarter of the strokes use colour 2, the later fill colour, which must not hold
      // the fill back. The others use the border colour 15.
      SetForeground(g.s, next() % 4 == 0 ? 2 : 15);
      SetPenPoint(g.s, static_cast<int>(next() % kScreenWidth), static_cast<int>(next() % kScreenHeight));
      const char* moves[] = {"U", "D", "L", "R", "E", "F", "G", "H"};
      PenCommands(g.s, std::string(moves[next() % 8]) + std::to_string(next() % 200));
    }
    const int x = static_cast<int>(next() % kScreenWidth), y = static_cast<int>(next() % kScreenHeight);
    // Worked out before the real fill runs, on a copy of the pixels, so both start from the same
    // picture.
    const auto expected = ReferenceFill(g.s.canvas.pixels, x, y, 2, 15);
    FloodFill(g.s, x, y, 2, 15);
    ASSERT_TRUE(g.s.canvas.pixels == expected) << "picture " << picture;
  }
}

// Calls FloodFillWithin with a limit of 4, small enough to run out. The first call is on the text
// screen and must be refused before the limit matters.
TEST(FloodFill, NoRoomForItsRunsIsOutOfMemory) {
  Recording host;
  Screen s;
  s.host = &host.host;
  // Many separate runs per row: rows of isolated pixels.
  try {
    FloodFillWithin(s, 0, 0, 1, 15, 4);  // text screen: refused first
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 255);
  }
  SetScreenMode(s, 12);
  // Sets 50 separate pixels at odd x on row 1, which cut that row into 51 runs, far more than the
  // limit of 4.
  for (int x = 1; x < 100; x += 2) SetPenPoint(s, x, 1);
  try {
    FloodFillWithin(s, 0, 0, 1, 15, 4);
    FAIL() << "the fill did not stop";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 255);
  }
  // The message is expected on the second text row. at() throws if no screen was recorded, where
  // [] would read out of bounds.
  EXPECT_NE(host.rows.at(1).find("Out of memory in module QUORVELT at address "), std::string::npos)
      << host.rows.at(1);
}

// Mirrors each point by sign and by swapping its coordinates, up to eight points in all. The set
// drops repeats: {0, 2} gives 4 points and {1, 2} gives 8, hence the 12 points for radius 2.
PointSet CircleOffsets(const std::vector<Point>& firstOctant) {
  PointSet out;
  for (auto [a, b] : firstOctant)
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        out.insert({sx * a, sy * b});
        out.insert({sx * b, sy * a});
      }
  return out;
}

// Radius 2.6 must draw the same outline as 3, and radius 0 a single pixel. For the larger radii
// the centre stays unset even though the pen ends there.
TEST(DrawCircle, MidpointOutlinesWithoutTheCentre) {
  struct Case {
    double radius;
    PointSet offsets;
  };
  const std::vector<Case> cases = {
      {2.0, CircleOffsets({{0, 2}, {1, 2}})},
      {3.0, CircleOffsets({{0, 3}, {1, 3}, {2, 2}})},
      {2.6, CircleOffsets({{0, 3}, {1, 3}, {2, 2}})},
      {0.0, {{0, 0}}},
  };
  // These two sizes check the helper itself before its sets are used to judge the circles.
  ASSERT_EQ(cases[0].offsets.size(), 12u);
  ASSERT_EQ(cases[1].offsets.size(), 16u);
  for (const Case& c : cases) {
    Graphics g;
    DrawCircle(g.s, 300, 150, c.radius);
    PointSet got;
    for (auto [x, y] : PixelsOf(g.s.canvas, 15)) got.insert({x - 300, y - 150});
    EXPECT_EQ(got, c.offsets) << c.radius;
    EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), (Point{300, 150}));
  }
}

// With the centre in the corner, just the points where both offsets are zero or more remain: 5 of
// the 16 for radius 3.
TEST(DrawCircle, AtTheEdgeDrawsWhatIsOnTheScreen) {
  Graphics g;
  DrawCircle(g.s, 0, 0, 3.0);
  EXPECT_EQ(PixelsOf(g.s.canvas, 15), (PointSet{{0, 3}, {1, 3}, {3, 0}, {3, 1}, {2, 2}}));
}

TEST(GraphicsText, ALabelIsItsGlyphsOnABlackBox) {
  Graphics g;
  DrawBox(g.s, 1, 18, 638, 463);
  FloodFill(g.s, 2, 19, 1, 15);
  MoveCursor(g.s, 6, 40);
  PutText(g.s, "R1");
  for (int y = 70; y < 110; ++y) {
    for (int x = 300; x < 340; ++x) {
      // Row 6 starts at y = (6 - 1) * 16 = 80 and column 40 at x = (40 - 1) * 8 = 312. Two cells
      // reach to x = 327 and y = 95, and the loops go beyond that to show that the fill around the
      // label is untouched.
      const bool inBox = x >= 312 && x <= 327 && y >= 80 && y <= 95;
      int want = 1;
      if (inBox) {
        const std::uint8_t ch = x < 320 ? 'R' : '1';
        const int bit = (kFont8x16[ch][static_cast<std::size_t>(y - 80)] >> (7 - (x - 312) % 8)) & 1;
        // Unset glyph bits must be 0, not the fill colour 1: text replaces the whole cell.
        want = bit != 0 ? 15 : 0;
      }
      ASSERT_EQ(Pixel(g.s.canvas, x, y), want) << x << ", " << y;
    }
  }
  EXPECT_EQ(ShadowCell(g.s.canvas, 6, 40), (TextShadowCell{'R', 15}));
  EXPECT_EQ(ShadowCell(g.s.canvas, 6, 41), (TextShadowCell{'1', 15}));
  // PutText ends the line, so the cursor goes to the start of row 7.
  EXPECT_EQ(g.s.console.row, 7);
  EXPECT_EQ(g.s.console.column, 1);
}

// Cell (30, 80) is the bottom right one, pixels (632, 464) to (639, 479). Afterwards the column is
// 81: a full row doesn't wrap by itself.
TEST(GraphicsText, RowThirtyIsOnTheGrid) {
  Graphics g;
  MoveCursor(g.s, 30, 80);
  PutTextInline(g.s, "\xDB");  // full block: the whole cell in the foreground
  for (int y = 464; y < 480; ++y)
    for (int x = 632; x < 640; ++x) ASSERT_EQ(Pixel(g.s.canvas, x, y), 15);
  EXPECT_EQ(g.s.console.column, 81);
}

// Text rows 1 to 29 scroll up by one cell of 16 pixels, and row 30 stays. A line end on either row
// leaves the cursor on row 29.
TEST(GraphicsText, ALineEndOnRow29Or30ScrollsPixelRowsAbove464) {
  for (int row : {29, 30}) {
    Graphics g;
    SetPenPoint(g.s, 100, 16);     // on text row 2: moves to pixel row 0
    SetPenPoint(g.s, 5, 15);       // on text row 1: scrolled away
    SetPenPoint(g.s, 6, 463);      // last scrolling pixel row: moves to 447
    SetPenPoint(g.s, 7, 464);      // text row 30: stays
    MoveCursor(g.s, 2, 1);
    PutTextInline(g.s, "A");
    MoveCursor(g.s, row, 1);
    // An empty text prints nothing, so the line end alone causes the scroll.
    PutText(g.s, "");
    EXPECT_EQ(PixelsOf(g.s.canvas, 15).count({100, 0}), 1u);
    EXPECT_EQ(PixelsOf(g.s.canvas, 15).count({6, 447}), 1u);
    EXPECT_EQ(PixelsOf(g.s.canvas, 15).count({7, 464}), 1u);
    // Pixel rows 448 to 463 are text row 29, which the scroll must leave blank.
    for (int y = 448; y < 464; ++y)
      for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(Pixel(g.s.canvas, x, y), 0);
    // The shadow text scrolls with the pixels: the "A" printed on row 2 is now on row 1.
    EXPECT_EQ(ShadowCell(g.s.canvas, 1, 1).ch, 'A');
    EXPECT_EQ(g.s.console.row, 29);
    EXPECT_EQ(g.s.console.column, 1);
  }
}

// Clearing resets the pixels, the pen, which returns to (320, 240), and the cursor, which returns
// to (1, 1). The colour chosen earlier is kept.
TEST(GraphicsScreen, ClearKeepsTheForegroundAndHomesPenAndCursor) {
  Graphics g;
  SetForeground(g.s, 14);
  DrawBox(g.s, 0, 0, 10, 10);
  MoveCursor(g.s, 7, 7);
  ClearScreen(g.s);
  EXPECT_EQ(PixelsOf(g.s.canvas, 0).size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), (Point{320, 240}));
  EXPECT_EQ((Point{g.s.console.row, g.s.console.column}), (Point{1, 1}));
  EXPECT_EQ(g.s.canvas.foreground, 14);
}

// Asking for mode 12 while it is shown keeps pixels, colour and cursor. A real change resets them:
// mode 0 starts at (1, 1) in colours 7 on 0, and returning to mode 12 gives an empty canvas with
// foreground 15.
TEST(GraphicsScreen, SwitchingToTheScreenShownChangesNothing) {
  Graphics g;
  SetForeground(g.s, 14);
  DrawBox(g.s, 0, 0, 10, 10);
  MoveCursor(g.s, 7, 7);
  const auto before = g.s.canvas.pixels;
  SetScreenMode(g.s, 12);
  EXPECT_EQ(g.s.canvas.pixels, before);
  EXPECT_EQ(g.s.canvas.foreground, 14);
  EXPECT_EQ((Point{g.s.console.row, g.s.console.column}), (Point{7, 7}));
  SetScreenMode(g.s, 0);
  EXPECT_EQ(g.s.console.mode, ScreenMode::Text);
  EXPECT_EQ((Point{g.s.console.row, g.s.console.column}), (Point{1, 1}));
  EXPECT_EQ((Point{g.s.console.foreground, g.s.console.background}), (Point{7, 0}));
  SetScreenMode(g.s, 12);
  EXPECT_EQ(PixelsOf(g.s.canvas, 0).size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  EXPECT_EQ(g.s.canvas.foreground, 15);
  EXPECT_EQ((Point{g.s.canvas.penX, g.s.canvas.penY}), (Point{320, 240}));
}

// Every refused call ends through the fatal stop with its message.
TEST(GraphicsScreen, BadCallsStopWithTheirMessages) {
  struct Case {
    const char* what;
    bool graphics;
    // A plain function pointer, so the lambdas in the table can't capture anything and must work
    // on the screen they are given.
    void (*call)(Screen&);
    const char* message;
  };
  const std::vector<Case> cases = {
      {"box on the text screen", false, [](Screen& s) { DrawBox(s, 0, 0, 1, 1); }, "Illegal function call"},
      {"fill on the text screen", false, [](Screen& s) { FloodFill(s, 0, 0, 1, 15); }, "Illegal function call"},
      {"pen point on the text screen", false, [](Screen& s) { SetPenPoint(s, 0, 0); }, "Illegal function call"},
      {"pen commands on the text screen", false, [](Screen& s) { PenCommands(s, "R1"); }, "Illegal function call"},
      {"circle on the text screen", false, [](Screen& s) { DrawCircle(s, 9, 9, 2.0); }, "Illegal function call"},
      {"foreground 16", true, [](Screen& s) { SetForeground(s, 16); }, "Illegal function call"},
      {"a background", true, [](Screen& s) { SetColors(s, 15, 0); }, "Illegal function call"},
      {"letter X", true, [](Screen& s) { PenCommands(s, "R5X2"); }, "Illegal function call"},
      {"a digit first", true, [](Screen& s) { PenCommands(s, "5"); }, "Illegal function call"},
      {"negative radius", true, [](Screen& s) { DrawCircle(s, 9, 9, -1.0); }, "Illegal function call"},
      {"fill colour 16", true, [](Screen& s) { FloodFill(s, 0, 0, 16, 15); }, "Illegal function call"},
      {"border colour -1", true, [](Screen& s) { FloodFill(s, 0, 0, 1, -1); }, "Illegal function call"},
      {"row 31", true, [](Screen& s) { MoveCursor(s, 31, 1); }, "Illegal function call"},
      {"pen beyond 16 bits", true, [](Screen& s) { PenCommands(s, "R40000"); }, "Overflow"},
  };
  for (const Case& c : cases) {
    // New for each case, so rows can't hold the message of an earlier one. It is declared before
    // the screen, which keeps a pointer to it.
    Recording host;
    Screen s;
    s.host = &host.host;
    if (c.graphics) SetScreenMode(s, 12);
    try {
      c.call(s);
      ADD_FAILURE() << c.what << ": no stop";
      continue;
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 255) << c.what;
    }
    // Compared up to the address, whose value the test leaves open.
    const std::string want = std::string(c.message) + " in module QUORVELT at address ";
    bool found = false;
    for (const auto& row : host.rows) found = found || row.find(want) != std::string::npos;
    EXPECT_TRUE(found) << c.what;
    // A stop leaves the text screen showing, also when the call was made in graphics mode.
    EXPECT_EQ(s.console.mode, ScreenMode::Text) << c.what;
  }
}

}  // namespace
}  // namespace trilloben
