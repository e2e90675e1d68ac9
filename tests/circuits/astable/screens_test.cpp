// The astable's faithful screens: its schematic against the documented
// geometry (the leads, the rings and dots, the labels), and its results
// panel written out from the panel's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/astable/faithful.h"
#include "schematic_support.h"
#include "panel_support.h"
#include "screen/console.h"

namespace trilloben {
namespace {

using testing::Astable, testing::Drawn, testing::ExpectAt, testing::ExpectCircles, testing::ExpectPanel,
    testing::ExpectWhiteRuns, testing::PanelRun, testing::kSharedRuns;

// Straight leads are compared as runs of white pixels. Shapes that runs can't describe, such as
// diagonals, arrow tips and crossings, are compared as cropped pixel art. A lead that moves
// usually needs both kinds of expectation changed, because the crops include the ends of several
// runs.
TEST(Schematic, AstableLeads) {
  const Drawn& d = Astable();
  ExpectWhiteRuns(d, kSharedRuns);
  // Each entry is x1, y1, x2, y2, with one coordinate held constant. The pin 2 lead is a path in
  // which each run starts where the last one ended: left from 400 to 380 at y 247, down to 266,
  // left to 230, then up to 222. The pin 6 lead comes down x 380 and stops at 246, one pixel above
  // the corner where the pin 2 lead turns, so the two join without overlapping.
  ExpectWhiteRuns(d, {
                         {300, 25, 427, 25},                                                   // rail
                         {300, 243, 300, 291},  {300, 351, 300, 390},                          // links
                         {290, 390, 310, 390},  {290, 395, 310, 395}, {300, 396, 300, 436},  // C1
                         {400, 247, 380, 247},  {380, 247, 380, 266}, {380, 266, 230, 266},
                         {230, 266, 230, 222},                                                 // pin 2
                         {400, 200, 380, 200},  {380, 200, 380, 246},                          // pin 6
                         {400, 150, 230, 150},                                                 // pin 7
                     });
  // The rail's run starts at x 300, so this is the pixel just to its left; a rail drawn one pixel
  // too long would change it.
  EXPECT_EQ(d.at(299, 25), 1) << "the rail ends at the chain";
  // Art takes the left, top, right and bottom pixels, all inclusive: 218 to 242 gives 25 columns
  // and 208 to 226 gives 19 rows. Its text begins with a line break, which is why the raw string
  // opens on an empty line. Column 12 is x 230, the shared end of the pin 7 and pin 2 leads, and
  // the lower bar in row 14 is y 222, where the pin 2 run stops.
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
  // The lead at x 300 stops on y 436, the end of C1's lower run above. The bars lie five rows
  // apart, at y 436, 441 and 446, and shrink evenly about x 300: 21, 15 and 9 pixels wide.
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
  // The arrow's arms, the zigzag's corner and the wiper's lead all meet at x 305, y 316 (column
  // 12, row 7). From there the lead runs right to x 320 and turns down, so shifting either the
  // zigzag or the arrow by one pixel breaks the crop.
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
  // The crop is centred on 300, 150. The dot is an outline of radius 2 with the two lines running
  // through it, so the four pixels diagonal to the centre stay unset.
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

TEST(Schematic, AstableHasTwoRingsAndFiveDots) {
  // Each entry is a centre and a flag that is true for a ring and false for a dot. The dots sit
  // where runs meet: 380, 247 is the corner joining the pin 6 and pin 2 leads, and 300, 266 is
  // where the pin 2 lead crosses the chain.
  ExpectCircles(Astable(), {{553, 200, true}, {480, 25, true}, {427, 95, false}, {427, 25, false},
                            {300, 266, false}, {380, 247, false}, {300, 150, false}});
  // The ring's centre, 553, 200, is column 7, row 5 of the crop, and its radius is 3. The lead
  // therefore has to stop at x 550, column 4; one pixel more would show inside the ring.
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
  // The key maps W to colour 15 on 0 and the dash to 0 on 0. This catches a label with the right
  // text in the wrong colour, and it also requires the gaps between labels, such as the one
  // between 8 and 4, to stay untouched.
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

TEST(ResultsPanel, AstableWorkedExample) {
  PanelRun run;
  DesignState& d = run.p.design;
  // The panel scales these values: 13000 becomes 13 K, 2000 becomes 2 K, 1000 Hz becomes 1 kHz and
  // 0.0000001 F becomes .1 uf, with no leading zero. The single chosenResistor supplies both the
  // R1 and R2 rows.
  d.frequency = 1000.0f;
  d.chosenResistor = 13000.0f;
  d.chosenPotentiometer = 2000.0f;
  d.astableCapacitor = 0.0000001f;
  AstableScreens::Draw(run.p);
  AstableScreens::Show(run.p);
  EXPECT_EQ(run.host.waits, 1);
  const std::string prompt = "Press <ENTER> to return to the MAIN MENU.";
  // The two empty strings hold the rows above the table, so R1 is at index 2, the third row.
  ExpectPanel(run.host,
              {
                  "",
                  "",
                  "   R1     13 K\u03A9",
                  "   R2     13 K\u03A9",
                  "   R3     2 K\u03A9",
                  "   C1     .1 uf",
                  "   C2     .1uf",
                  "   D1     1N4001",
                  "   IC1    555",
                  "  Freq    1 kHz",
                  "   Vcc    5 to 15 Vdc",
              },
              "ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR", prompt);
  // Yellow wherever the panel printed, the sign positions included; 0 where
  // nothing was printed.
  const std::vector<std::string> fg = {
      "000ee0000eeeeee00000000", "000ee0000eeeeee00000000", "000ee0000eeeee000000000",
      "000ee0000eeeeee00000000", "000ee00000eeee000000000", "000ee00000eeeeee0000000",
      "000eee0000eee0000000000", "00eeee000eeeeee00000000", "000eee0000eeeeeeeeeee00",
  };
  // Each character is one cell's colour as a hex digit, e being 14, and the + 2 skips the two
  // empty rows. In the R1 row the e's start at column 9, one before the 1 of 13, because the blank
  // sign position was printed too. C2's start at column 10, as its .1uf has no sign position.
  for (std::size_t r = 0; r < fg.size(); ++r)
    EXPECT_EQ(run.host.fg[r + 2].substr(0, 23), fg[r]) << "row " << r + 3;
  // The host still holds the picture as it stood at the prompt, with R1 on row 3 and the cursor on
  // row 30. The canvas and console checked below have already moved on.
  EXPECT_EQ(run.host.row, 30);
  // The prompt is 41 characters long, so the cursor rests at 20 + 41 = 61, just past its full
  // stop.
  EXPECT_EQ(run.host.column, 20 + static_cast<int>(prompt.size()));
  // Enter's line end on row 30 moves the picture up a row before the menu.
  EXPECT_EQ(ShadowCell(run.p.screen.canvas, 2, 4).ch, 'R');
  EXPECT_EQ(run.p.screen.console.row, 29);
}

// Covers values at both ends of the K range: 470 is printed as it is, and 22100000 gets an
// exponent, 2.21E+07, rather than a letter for megohms. The leading blank in each expected text is
// the sign position at column 9.
TEST(ResultsPanel, ResistancesWithoutALetterShowOnlyTheOhmSign) {
  PanelRun run;
  run.p.design.chosenResistor = 470.0f;
  run.p.design.chosenPotentiometer = 22100000.0f;
  AstableScreens::Draw(run.p);
  AstableScreens::Show(run.p);
  ExpectAt(run.host.chars[2], 9, " 470 \u03A9");
  ExpectAt(run.host.chars[4], 9, " 2.21E+07 \u03A9");
}

// Whole passes from the menu on the shipped value files.
TEST(ResultsPanel, AstableDesignFromTheMenu) {
  // The 1000 typed here comes back as 1 kHz, and the design has to arrive at the same parts that
  // the worked example sets by hand.
  auto run = testing::RunKeys("\n1\n1000\n5\n");
  // The keys run out while the panel is still up, so R1 is found at index 2, not yet moved up a
  // row. Both checks are assertions because the rows mean nothing if the program has ended or left
  // graphics mode.
  ASSERT_FALSE(run->outcome.ended);
  ASSERT_EQ(run->screen().console.mode, ScreenMode::Graphics);
  const auto rows = testing::CharRows(run->screen());
  ExpectAt(rows[0], 15, "ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR");
  ExpectAt(rows[2], 3, "R1     13 K\u03A9");
  ExpectAt(rows[3], 3, "R2     13 K\u03A9");
  ExpectAt(rows[4], 3, "R3     2 K\u03A9");
  ExpectAt(rows[5], 3, "C1     .1 uf");
  ExpectAt(rows[9], 2, "Freq    1 kHz");
}

}  // namespace
}  // namespace trilloben
