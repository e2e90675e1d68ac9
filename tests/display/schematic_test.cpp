// The two schematics as pictures, checked against the documented geometry:
// the frame and the empty panel, the leads' coordinates, small regions drawn
// out pixel by pixel, the junction dots and terminal rings, and the labels on
// the text grid with their black boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/astable/faithful.h"
#include "circuits/monostable/faithful.h"
#include "display/display.h"
#include "screen/console.h"
#include "screen/graphics.h"
#include "test_support.h"

namespace trilloben {
namespace {

// A drawing as a fresh design pass leaves it, before its results panel.
struct Drawn {
  Program p;
  std::unique_ptr<ScriptedHost> host = std::make_unique<ScriptedHost>(std::vector<Key>{});
  explicit Drawn(void (*draw)(Program&)) {
    p.screen.host = host.get();
    draw(p);
  }
  int at(int x, int y) const { return Pixel(p.screen.canvas, x, y); }
  // The pixels of x0..x1 by y0..y1, one row a line: '#' white, '.' blue,
  // '-' black, any other colour its hex digit.
  std::string Art(int x0, int y0, int x1, int y1) const {
    std::string out = "\n";
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const int c = at(x, y);
        out += c == 15 ? '#' : c == 1 ? '.' : c == 0 ? '-' : "0123456789abcdef"[c];
      }
      out += '\n';
    }
    return out;
  }
};

const Drawn& Astable() {
  static const Drawn d(AstableScreens::Draw);
  return d;
}
const Drawn& Monostable() {
  static const Drawn d(MonostableScreens::Draw);
  return d;
}

TEST(Schematic, BothLeaveTheGraphicsScreenInWhite) {
  for (const Drawn* d : {&Astable(), &Monostable()}) {
    EXPECT_EQ(d->p.screen.console.mode, ScreenMode::Graphics);
    EXPECT_EQ(d->p.screen.canvas.foreground, 15);
  }
}

TEST(Schematic, TheFrameAndTheEmptyPanel) {
  for (const Drawn* d : {&Astable(), &Monostable()}) {
    // Black strips outside the outline, top and bottom rows and the outer columns.
    for (int x = 0; x < 640; ++x) {
      for (int y : {0, 9, 17, 464, 470, 479}) ASSERT_EQ(d->at(x, y), 0) << x << ", " << y;
      ASSERT_EQ(d->at(x, 18), x == 0 || x == 639 ? 0 : 15) << x;
      ASSERT_EQ(d->at(x, 463), x == 0 || x == 639 ? 0 : 15) << x;
    }
    for (int y = 18; y <= 463; ++y) {
      ASSERT_EQ(d->at(0, y), 0) << y;
      ASSERT_EQ(d->at(1, y), 15) << y;
      ASSERT_EQ(d->at(638, y), 15) << y;
      ASSERT_EQ(d->at(639, y), 0) << y;
    }
    // The panel: white outline 8..180 x 25..180, divider x = 60, black inside.
    for (int y = 25; y <= 180; ++y) {
      for (int x = 8; x <= 180; ++x) {
        const bool edge = x == 8 || x == 180 || y == 25 || y == 180 || x == 60;
        ASSERT_EQ(d->at(x, y), edge ? 15 : 0) << x << ", " << y;
      }
    }
    // Blue all round the panel up to the outline.
    for (int x = 2; x <= 181; ++x) ASSERT_EQ(d->at(x, 19), 1) << x;
    for (int y = 19; y <= 181; ++y) ASSERT_EQ(d->at(181, y), 1) << y;
    for (int x = 2; x <= 181; ++x) ASSERT_EQ(d->at(x, 181), 1) << x;
    EXPECT_EQ(d->Art(0, 15, 12, 28), R"(
-------------
-------------
-------------
-############
-#...........
-#...........
-#...........
-#...........
-#...........
-#...........
-#......#####
-#......#----
-#......#----
-#......#----
)");
    EXPECT_EQ(d->Art(628, 458, 639, 468), R"(
..........#-
..........#-
..........#-
..........#-
..........#-
###########-
------------
------------
------------
------------
------------
)");
    EXPECT_EQ(d->Art(55, 176, 65, 184), R"(
-----#-----
-----#-----
-----#-----
-----#-----
###########
...........
...........
...........
...........
)");
  }
}

TEST(Schematic, TheFieldHoldsOnlyBlueWhiteAndTheLabelBoxes) {
  // Black inside the field only in the label cells (the panel aside).
  for (const Drawn* d : {&Astable(), &Monostable()}) {
    const Screen& s = d->p.screen;
    for (int y = 19; y <= 462; ++y) {
      for (int x = 2; x <= 637; ++x) {
        if (x <= 180 && y <= 180) continue;
        const int c = d->at(x, y);
        if (c == 0) {
          ASSERT_NE(ShadowCell(s.canvas, y / 16 + 1, x / 8 + 1).ch, ' ') << x << ", " << y;
        } else {
          ASSERT_TRUE(c == 1 || c == 15) << x << ", " << y << ": " << c;
        }
      }
    }
  }
}

// Straight runs of the documented leads, all white.
struct Run {
  int x1, y1, x2, y2;
};

void ExpectWhiteRuns(const Drawn& d, const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    const int sx = (r.x2 > r.x1) - (r.x2 < r.x1);
    const int sy = (r.y2 > r.y1) - (r.y2 < r.y1);
    for (int x = r.x1, y = r.y1;; x += sx, y += sy) {
      EXPECT_EQ(d.at(x, y), 15) << "at " << x << ", " << y;
      if (x == r.x2 && y == r.y2) break;
    }
  }
}

const std::vector<Run> kSharedRuns = {
    {400, 125, 490, 125}, {490, 125, 490, 275}, {400, 275, 490, 275}, {400, 125, 400, 275},  // IC1
    {490, 200, 550, 200},                                                                    // out
    {468, 125, 468, 95},  {468, 95, 427, 95},   {427, 95, 427, 25},   {427, 25, 477, 25},   // supply
    {468, 275, 468, 315}, {458, 315, 478, 315}, {458, 320, 478, 320}, {468, 320, 468, 360},  // pin 5
    {458, 360, 478, 360}, {461, 365, 475, 365}, {464, 370, 472, 370},                        // ground
    {427, 275, 427, 360}, {417, 360, 437, 360}, {420, 365, 434, 365}, {423, 370, 431, 370},  // pin 1
    {300, 25, 300, 55},   {300, 55, 305, 60},   {305, 60, 295, 70},   {300, 115, 300, 183},  // R1
};

TEST(Schematic, AstableLeads) {
  const Drawn& d = Astable();
  ExpectWhiteRuns(d, kSharedRuns);
  ExpectWhiteRuns(d, {
                         {300, 25, 427, 25},                                                   // rail
                         {300, 243, 300, 291},  {300, 351, 300, 390},                          // links
                         {290, 390, 310, 390},  {290, 395, 310, 395}, {300, 396, 300, 436},  // C1
                         {400, 247, 380, 247},  {380, 247, 380, 266}, {380, 266, 230, 266},
                         {230, 266, 230, 222},                                                 // pin 2
                         {400, 200, 380, 200},  {380, 200, 380, 246},                          // pin 6
                         {400, 150, 230, 150},                                                 // pin 7
                     });
  EXPECT_EQ(d.at(299, 25), 1) << "the rail ends at the chain";
  EXPECT_EQ(d.Art(218, 208, 242, 226), R"(
............#............
............#............
............#............
............#............
..#####################..
...#.................#...
....#...............#....
.....#.............#.....
......#...........#......
.......#.........#.......
........#.......#........
.........#.....#.........
..........#...#..........
...........#.#...........
..#####################..
............#............
............#............
............#............
............#............
)") << "D1 points down, from the pin 7 line to the pin 2 line";
  EXPECT_EQ(d.Art(286, 430, 314, 448), R"(
..............#..............
..............#..............
..............#..............
..............#..............
..............#..............
..............#..............
....#####################....
.............................
.............................
.............................
.............................
.......###############.......
.............................
.............................
.............................
.............................
..........#########..........
.............................
.............................
)") << "C1's lead ends on the first of three bars";
  EXPECT_EQ(d.Art(293, 309, 322, 323), R"(
.....#........................
......#.......................
.......#.........#............
........#.......#.............
.........#.....#..............
..........#...#...............
...........#.#................
............################..
...........#.#.............#..
..........#...#............#..
.........#.....#...........#..
........#.......#..........#..
.......#.........#.........#..
......#....................#..
.....#.....................#..
)") << "R3's wiper: its arrow's tip on the zigzag";
  EXPECT_EQ(d.Art(295, 145, 305, 155), R"(
.....#.....
.....#.....
.....#.....
....###....
...#.#.#...
###########
...#.#.#...
....###....
.....#.....
.....#.....
.....#.....
)") << "the pin 7 line crosses the chain under a dot";
}

TEST(Schematic, MonostableLeads) {
  const Drawn& d = Monostable();
  ExpectWhiteRuns(d, kSharedRuns);
  ExpectWhiteRuns(d, {
                         {230, 25, 427, 25},                                                   // rail
                         {300, 243, 300, 291},                                                 // to C2
                         {290, 291, 310, 291},  {290, 296, 310, 296}, {300, 296, 300, 336},  // C2
                         {290, 336, 310, 336},  {293, 341, 307, 341}, {296, 346, 304, 346},  // ground
                         {300, 243, 320, 243},  {320, 243, 320, 208}, {320, 208, 306, 208},  // wiper
                         {305, 208, 310, 203},  {305, 208, 310, 213},                        // arrow
                         {400, 247, 380, 247},  {380, 247, 380, 407}, {380, 407, 230, 407},
                         {230, 407, 230, 157},  {230, 157, 235, 152}, {235, 152, 225, 142},
                         {230, 97, 230, 25},                                                   // R2
                         {229, 247, 189, 247},  {189, 237, 189, 257}, {184, 237, 184, 257},
                         {184, 247, 144, 247},                                                 // C1
                         {400, 200, 380, 200},  {380, 200, 380, 151},                          // pin 6
                     });
  EXPECT_EQ(d.at(229, 25), 1) << "the rail ends at R2";
  EXPECT_EQ(d.at(300, 337), 1) << "the lead stops at the first ground bar";
  EXPECT_EQ(d.Art(294, 146, 304, 154), R"(
......#....
......#....
.....###...
....#.#.#..
....#######
....#.#.#..
.....###...
......#....
......#....
)") << "the pin 7 line ends at x = 298, on the dot";
}

// The circles: a dot (radius 2) is 12 pixels around a centre that the leads
// make white, a ring (radius 3) 16 pixels around a blue centre.
struct Circle {
  int x, y;
  bool ring;
};

void ExpectCircles(const Drawn& d, const std::vector<Circle>& circles) {
  const std::vector<std::pair<int, int>> dot = {{0, 2},  {0, -2},  {2, 0},  {-2, 0},
                                                {1, 2},  {-1, 2},  {1, -2}, {-1, -2},
                                                {2, 1},  {2, -1},  {-2, 1}, {-2, -1}};
  const std::vector<std::pair<int, int>> ring = {
      {0, 3},  {0, -3},  {3, 0},  {-3, 0},  {1, 3},  {-1, 3},  {1, -3}, {-1, -3},
      {3, 1},  {3, -1},  {-3, 1}, {-3, -1}, {2, 2},  {2, -2},  {-2, 2}, {-2, -2}};
  for (const Circle& c : circles) {
    for (const auto& [dx, dy] : c.ring ? ring : dot)
      EXPECT_EQ(d.at(c.x + dx, c.y + dy), 15) << c.x << ", " << c.y << " + " << dx << ", " << dy;
    EXPECT_EQ(d.at(c.x, c.y), c.ring ? 1 : 15) << c.x << ", " << c.y;
  }
}

TEST(Schematic, AstableHasTwoRingsAndFiveDots) {
  ExpectCircles(Astable(), {{553, 200, true}, {480, 25, true}, {427, 95, false}, {427, 25, false},
                            {300, 266, false}, {380, 247, false}, {300, 150, false}});
  EXPECT_EQ(Astable().Art(546, 195, 559, 205), R"(
..............
..............
......###.....
.....#...#....
....#.....#...
#####.....#...
....#.....#...
.....#...#....
......###.....
..............
..............
)") << "the output lead ends on the ring";
}

TEST(Schematic, MonostableHasThreeRingsAndSixDots) {
  ExpectCircles(Monostable(),
                {{553, 200, true}, {480, 25, true}, {140, 247, true}, {427, 95, false},
                 {427, 25, false}, {230, 247, false}, {380, 150, false}, {300, 150, false},
                 {300, 25, false}});
}

// The labels on the text grid: each printed in white at its row and column.
TEST(Schematic, AstableLabels) {
  const Screen& s = Astable().p.screen;
  EXPECT_EQ(testing::ScreenText(s), R"(


                                                           +Vcc


                                       R1


                                                     8    4
                                                   7
                                                      IC1

                                                   6        3         Out
                               D1      R2

                                                   2
                                                     1    5


                                                             C2
                                         R3



                                        C1





)");
  EXPECT_EQ(testing::ScreenColours(s, "W=15/0 -=0/0"), R"(
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
-----------------------------------------------------------WWWW-----------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
---------------------------------------WW---------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
-----------------------------------------------------W----W---------------------
---------------------------------------------------W----------------------------
------------------------------------------------------WWW-----------------------
--------------------------------------------------------------------------------
---------------------------------------------------W--------W---------WWW-------
-------------------------------WW------WW---------------------------------------
--------------------------------------------------------------------------------
---------------------------------------------------W----------------------------
-----------------------------------------------------W----W---------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
-------------------------------------------------------------WW-----------------
-----------------------------------------WW-------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
----------------------------------------WW--------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
--------------------------------------------------------------------------------
)");
}

TEST(Schematic, MonostableLabels) {
  const Screen& s = Monostable().p.screen;
  EXPECT_EQ(testing::ScreenText(s), R"(


                                                           +Vcc


                                       R1

                              R2
                                                     8    4
                                                   7
                                                      IC1

                                                   6        3         Out
                      C1                 R3

          Trigger                                  2
                                                     1    5

                                        C2
                                                             C3










)");
}

// Each label stands on a black box of its own width and one cell high: its
// pixels black or white, some white, and no black just outside it.
TEST(Schematic, LabelsStandOnBlackBoxesOfTheirOwnSize) {
  struct Label {
    int row, column;
    std::string text;
  };
  const std::vector<Label> shared = {{10, 52, "7"}, {11, 55, "IC1"}, {9, 54, "8"},  {9, 59, "4"},
                                     {17, 54, "1"}, {17, 59, "5"},   {13, 61, "3"}, {13, 52, "6"},
                                     {16, 52, "2"}, {13, 71, "Out"}, {3, 60, "+Vcc"}, {6, 40, "R1"}};
  std::vector<Label> astable = shared, monostable = shared;
  astable.insert(astable.end(), {{14, 32, "D1"}, {14, 40, "R2"}, {21, 42, "R3"}, {25, 41, "C1"},
                                 {20, 62, "C2"}});
  monostable.insert(monostable.end(), {{14, 42, "R3"}, {19, 41, "C2"}, {20, 62, "C3"},
                                       {8, 31, "R2"}, {14, 23, "C1"}, {16, 11, "Trigger"}});
  for (const auto& [d, labels] : {std::pair{&Astable(), astable}, std::pair{&Monostable(), monostable}}) {
    for (const Label& l : labels) {
      SCOPED_TRACE(l.text);
      const int x0 = (l.column - 1) * 8, y0 = (l.row - 1) * 16;
      const int x1 = x0 + 8 * static_cast<int>(l.text.size()) - 1, y1 = y0 + 15;
      int white = 0;
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          ASSERT_TRUE(d->at(x, y) == 0 || d->at(x, y) == 15) << x << ", " << y;
          white += d->at(x, y) == 15;
        }
      }
      EXPECT_GT(white, 0);
      for (int x = x0; x <= x1; ++x) {
        EXPECT_NE(d->at(x, y0 - 1), 0) << x;
        EXPECT_NE(d->at(x, y1 + 1), 0) << x;
      }
      for (int y = y0; y <= y1; ++y) {
        EXPECT_NE(d->at(x0 - 1, y), 0) << y;
        EXPECT_NE(d->at(x1 + 1, y), 0) << y;
      }
    }
  }
}

TEST(Schematic, ReturnToMenuDrawsNothingAndKeepsTheTextScreen) {
  for (auto draw : {AstableScreens::Draw, MonostableScreens::Draw}) {
    Program p;
    auto host = std::make_unique<ScriptedHost>(std::vector<Key>{});
    p.screen.host = host.get();
    SetColors(p.screen, 15, 1);
    ClearScreen(p.screen);
    MoveCursor(p.screen, 12, 30);
    PutText(p.screen, "COMPUTING VALUES");
    const Screen before = p.screen;
    p.design.ReturnToMenu = "TRUE";
    draw(p);
    EXPECT_EQ(p.screen.console.mode, ScreenMode::Text);
    EXPECT_EQ(p.screen.console.cells, before.console.cells);
    EXPECT_EQ(p.screen.console.row, before.console.row);
    EXPECT_EQ(p.screen.canvas.pixels, before.canvas.pixels);
  }
}

TEST(Schematic, TheSameDiagramWhateverTheDesign) {
  for (auto draw : {AstableScreens::Draw, MonostableScreens::Draw}) {
    std::vector<std::uint8_t> pictures[2];
    for (int i = 0; i < 2; ++i) {
      Program p;
      auto host = std::make_unique<ScriptedHost>(std::vector<Key>{});
      p.screen.host = host.get();
      p.design.frequency = i == 0 ? 1000.0f : 37.0f;
      p.design.chosenResistor = i == 0 ? 13000.0f : 470.0f;
      p.design.pulseDuration = i == 0 ? 0.001f : 2.0f;
      draw(p);
      pictures[i] = p.screen.canvas.pixels;
    }
    EXPECT_EQ(pictures[0], pictures[1]);
  }
}

// A drawing is kept and copied after its first time: a later one, over a
// graphics screen already written on or from the text screen again, leaves
// the whole canvas, the pen and the cursor as the first did.
TEST(Schematic, ALaterDrawingLeavesWhatTheFirstDid) {
  for (auto draw : {AstableScreens::Draw, MonostableScreens::Draw}) {
    const Drawn first(draw);
    for (const bool overGraphics : {true, false}) {
      Program p;
      auto host = std::make_unique<ScriptedHost>(std::vector<Key>{});
      p.screen.host = host.get();
      if (overGraphics) {
        SetScreenMode(p.screen, 12);
        SetForeground(p.screen, 4);
        DrawBox(p.screen, 100, 100, 300, 200);
        MoveCursor(p.screen, 28, 70);
        PutText(p.screen, "written before");
        SetPenPoint(p.screen, -50, 900);
      }
      draw(p);
      const Screen& a = first.p.screen;
      const Screen& b = p.screen;
      EXPECT_EQ(b.console.mode, ScreenMode::Graphics);
      EXPECT_EQ(b.canvas.pixels, a.canvas.pixels);
      EXPECT_EQ(b.canvas.text, a.canvas.text);
      EXPECT_EQ(b.canvas.penX, a.canvas.penX);
      EXPECT_EQ(b.canvas.penY, a.canvas.penY);
      EXPECT_EQ(b.canvas.foreground, 15);
      EXPECT_EQ(b.console.foreground, 15);
      EXPECT_EQ(b.console.row, a.console.row);
      EXPECT_EQ(b.console.column, a.console.column);
    }
  }
}

}  // namespace
}  // namespace trilloben
