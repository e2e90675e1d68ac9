// The monostable's faithful screens: its schematic against the documented
// geometry (the leads, the rings and dots, the labels), and its results
// panel written out from the panel's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/monostable/faithful.h"
#include "schematic_support.h"
#include "panel_support.h"
#include "screen/console.h"

namespace trilloben {
namespace {

using testing::Drawn, testing::ExpectAt, testing::ExpectCircles, testing::ExpectPanel, testing::ExpectWhiteRuns,
    testing::Monostable, testing::PanelRun, testing::kSharedRuns;

// Each run is x1, y1, x2, y2 with both ends included. The runs kept in kSharedRuns are checked
// first, then those listed here for this drawing.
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
  // The runs only show that the listed pixels are white; these checks hold the ends. A rail drawn
  // one pixel further left than x = 230, or a ground lead running past its first bar at y = 336,
  // would still contain its run but would change the colour 1 expected just beyond it.
  EXPECT_EQ(d.at(229, 25), 1) << "the rail ends at R2";
  EXPECT_EQ(d.at(300, 337), 1) << "the lead stops at the first ground bar";
  // The window spans x = 294 to 304 and y = 146 to 154, so the seventh column is x = 300 and the
  // fifth row y = 150, the centre of the dot. On that row the line comes in from the right and its
  // last pixel, the fifth column, is x = 298.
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

TEST(Schematic, MonostableHasThreeRingsAndSixDots) {
  // Each entry is the centre and whether the circle is a ring (true) or a dot (false). Three
  // entries are true and six false.
  ExpectCircles(Monostable(),
                {{553, 200, true}, {480, 25, true}, {140, 247, true}, {427, 95, false},
                 {427, 25, false}, {230, 247, false}, {380, 150, false}, {300, 150, false},
                 {300, 25, false}});
}

// The drawing is checked on its own, before any results are shown: part names, pin numbers and
// terminals only, with no values, title or key prompt.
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

// The design fields are filled in by hand, so the panel is tested apart from the forms and the
// value files. The timing capacitor set here is the one listed as C2; C1 and C3 have rows of their
// own although the test sets nothing for them.
TEST(ResultsPanel, MonostableRowsAndThewPrompt) {
  PanelRun run;
  DesignState& d = run.p.design;
  d.chosenResistor = 8200.0f;
  d.chosenPullUp = 91000.0f;
  d.chosenPotentiometer = 1000.0f;
  d.monostableCapacitor = 0.0000001f;
  d.pulseDuration = 0.001f;
  d.supplyVoltage = 9.0f;
  // Draw puts up the schematic and Show adds the panel and waits once for a key, so the order
  // matches what the user sees.
  MonostableScreens::Draw(run.p);
  MonostableScreens::Show(run.p);
  EXPECT_EQ(run.host.waits, 1);
  ExpectPanel(run.host,
              {
                  "",
                  "",
                  "   R1     8.200001 K\u03A9",
                  "   R2     91.00001 K\u03A9",  // 91 000 x 0.001 held in single
                  "   R3     1 K\u03A9",
                  "   C1     1 uf",
                  "   C2     .1 uf",
                  "   C3     .1 uf",
                  "   IC1    555",
                  "   Time   .001 sec",
                  "   Vcc    9 Vdc",
              },
              "ZEVA - TRILLOBEN MONOSTABLE MULTIVIBRATOR",
              "Press <ENTER> to return to thew MAIN MENU.");
}

// The same panel reached by the keyboard: <ENTER> leaves the opening screen, 2 picks the
// monostable, then come .001 s, 9 V and class 5. Here the forms and the lookup have to produce the
// 8200, 91000 and 1000 ohms that the test above sets directly.
TEST(ResultsPanel, MonostableDesignFromTheMenu) {
  auto run = testing::RunKeys("\n2\n.001\n9\n5\n");
  // The keys stop short of the panel's prompt, so the program must still be waiting there; had it
  // ended or left graphics mode, the rows read below would not be the panel's.
  ASSERT_FALSE(run->outcome.ended);
  ASSERT_EQ(run->screen().console.mode, ScreenMode::Graphics);
  const auto rows = testing::CharRows(run->screen());
  ExpectAt(rows[0], 15, "ZEVA - TRILLOBEN MONOSTABLE MULTIVIBRATOR");
  ExpectAt(rows[2], 3, "R1     8.200001 K\u03A9");
  ExpectAt(rows[3], 3, "R2     91.00001 K\u03A9");
  ExpectAt(rows[4], 3, "R3     1 K\u03A9");
  ExpectAt(rows[6], 3, "C2     .1 uf");
  ExpectAt(rows[9], 3, "Time   .001 sec");
  ExpectAt(rows[10], 3, "Vcc    9 Vdc");
}

}  // namespace
}  // namespace trilloben
