#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "screen/console.h"
#include "test_support.h"

namespace trilloben {
namespace {

const std::string kOhm = "\xEA";

// A UTF-8 row holds `want` from byte `offset` on.
void ExpectAt(const std::string& row, std::size_t offset, std::string_view want) {
  EXPECT_EQ(row.substr(offset, want.size()), want) << "in the row \"" << row << '"';
}

TEST(EngineeringUnits, Resistances) {
  const std::vector<std::pair<float, std::string>> cases = {
      {470.0f, " 470 " + kOhm},
      {998.0f, " 998 " + kOhm},
      {999.0f, " .9990001 K" + kOhm},
      {1000.0f, " 1 K" + kOhm},
      {8200.0f, " 8.200001 K" + kOhm},
      {13000.0f, " 13 K" + kOhm},
      {999999.0f, " 999.999 K" + kOhm},
      {1000000.0f, " 1 M" + kOhm},
      {1500000.0f, " 1.5 M" + kOhm},
      {22100000.0f, " 2.21E+07 " + kOhm},
      {50000000.0f, " 5E+07 " + kOhm},
  };
  for (const auto& [ohms, want] : cases)
    EXPECT_EQ(EngineeringText(FormatResistance(ohms)), want) << ohms;
}

TEST(EngineeringUnits, Capacitances) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0000000001f, " 100 pf"}, {0.000000001f, " 1000 pf"}, {0.000000009f, " 9000 pf"},
      {0.00000001f, " .01 uf"},   {0.0000001f, " .1 uf"},     {0.000001f, " 1 uf"},
      {0.01f, " 10000 uf"},       {0.1f, " .1 farads"},
  };
  for (const auto& [farads, want] : cases)
    EXPECT_EQ(EngineeringText(FormatCapacitance(farads)), want) << farads;
}

TEST(EngineeringUnits, Frequencies) {
  const std::vector<std::pair<float, std::string>> cases = {
      {999.9f, " 999.9 Hz"},     {1000.0f, " 1 kHz"},       {999999.0f, " 999.999 kHz"},
      {1000000.0f, " 1 MHz"},    {108000000.0f, " 108 MHz"}, {380000000.0f, " 3.8E+08 Hz"},
  };
  for (const auto& [hertz, want] : cases)
    EXPECT_EQ(EngineeringText(FormatFrequency(hertz)), want) << hertz;
}

TEST(EngineeringUnits, NumberAndUnitApart) {
  const EngineeringValue r = FormatResistance(1500000.0f);
  EXPECT_EQ(r.number, 1.5f);
  EXPECT_EQ(r.unit, "M");
  EXPECT_TRUE(r.ohms);
  const EngineeringValue f = FormatFrequency(1000.0f);
  EXPECT_EQ(f.number, 1.0f);
  EXPECT_EQ(f.unit, "kHz");
  EXPECT_FALSE(f.ohms);
}

// A host that keeps the graphics grid shown at the panel's wait, then types Enter.
class PanelHost : public Host {
 public:
  Key WaitKey(const Screen& screen) override {
    ++waits;
    chars = testing::CharRows(screen);
    fg = testing::FgRows(screen);
    row = screen.console.row;
    column = screen.console.column;
    return Key::Named(KeyName::Enter);
  }
  void Bell() override {}
  void DiscardTypedKeys() override {}
  int waits = 0;
  int row = 0;
  int column = 0;
  std::vector<std::string> chars, fg;
};

struct LabelCell {
  int row, column;
  std::string_view text;
};

// The schematic's own labels, white.
const std::vector<LabelCell> kAstableLabels = {
    {10, 52, "7"},  {11, 55, "IC1"}, {9, 54, "8"},  {9, 59, "4"},   {17, 54, "1"},  {17, 59, "5"},
    {13, 61, "3"},  {13, 52, "6"},   {16, 52, "2"}, {13, 71, "Out"}, {3, 60, "+Vcc"}, {14, 32, "D1"},
    {6, 40, "R1"},  {14, 40, "R2"},  {21, 42, "R3"}, {25, 41, "C1"}, {20, 62, "C2"},
};
const std::vector<LabelCell> kMonostableLabels = {
    {10, 52, "7"},  {11, 55, "IC1"}, {9, 54, "8"},   {9, 59, "4"},   {17, 54, "1"},
    {17, 59, "5"},  {13, 61, "3"},   {13, 52, "6"},  {16, 52, "2"},  {13, 71, "Out"},
    {3, 60, "+Vcc"}, {6, 40, "R1"},  {14, 42, "R3"}, {19, 41, "C2"}, {20, 62, "C3"},
    {8, 31, "R2"},  {14, 23, "C1"},  {16, 11, "Trigger"},
};

void ExpectPanel(const PanelHost& host, const std::vector<LabelCell>& labels,
                 const std::vector<LabelCell>& panel) {
  testing::ExpectedScreen want(0, 0, kGraphicsRows);
  for (const LabelCell& l : labels) want.Put(l.row, l.column, l.text, 15, 0);
  for (const LabelCell& l : panel) want.Put(l.row, l.column, l.text, 14, 0);
  ASSERT_EQ(host.chars.size(), static_cast<std::size_t>(kGraphicsRows));
  for (int r = 0; r < kGraphicsRows; ++r) {
    EXPECT_EQ(host.chars[static_cast<std::size_t>(r)], want.chars()[static_cast<std::size_t>(r)])
        << "row " << r + 1;
    EXPECT_EQ(host.fg[static_cast<std::size_t>(r)], want.fg()[static_cast<std::size_t>(r)])
        << "row " << r + 1;
  }
}

struct PanelRun {
  PanelHost host;
  Program p;
  PanelRun() { p.screen.host = &host; }
};

TEST(ResultsPanel, AstableWorkedExample) {
  PanelRun run;
  DesignState& d = run.p.design;
  d.frequency = 1000.0f;
  d.chosenResistor = 13000.0f;
  d.chosenPotentiometer = 2000.0f;
  d.astableCapacitor = 0.0000001f;
  DrawAstableSchematic(run.p);
  ShowAstableResults(run.p);
  EXPECT_EQ(run.host.waits, 1);
  const std::string prompt = "Press <ENTER> to return to the MAIN MENU.";
  ExpectPanel(run.host, kAstableLabels,
              {
                  {1, 16, "ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR"},
                  {3, 4, "R1"},  {3, 10, " 13 K" + kOhm},
                  {4, 4, "R2"},  {4, 10, " 13 K" + kOhm},
                  {5, 4, "R3"},  {5, 10, " 2 K" + kOhm},
                  {6, 4, "C1"},  {6, 10, " .1 uf"},
                  {7, 4, "C2"},  {7, 11, ".1uf"},
                  {8, 4, "D1"},  {8, 11, "1N4001"},
                  {9, 4, "IC1"}, {9, 11, "555"},
                  {10, 3, "Freq"}, {10, 10, " 1 kHz"},
                  {11, 4, "Vcc"}, {11, 11, "5 to 15 Vdc"},
                  {30, 20, prompt},
              });
  EXPECT_EQ(run.host.row, 30);
  EXPECT_EQ(run.host.column, 20 + static_cast<int>(prompt.size()));
  // Enter's line end on row 30 moves the picture up a row before the menu.
  EXPECT_EQ(ShadowCell(run.p.screen.canvas, 2, 4).ch, 'R');
  EXPECT_EQ(run.p.screen.console.row, 29);
}

TEST(ResultsPanel, MonostableRowsAndThewPrompt) {
  PanelRun run;
  DesignState& d = run.p.design;
  d.chosenResistor = 8200.0f;
  d.chosenPullUp = 91000.0f;
  d.chosenPotentiometer = 1000.0f;
  d.monostableCapacitor = 0.0000001f;
  d.pulseDuration = 0.001f;
  d.supplyVoltage = 9.0f;
  DrawMonostableSchematic(run.p);
  ShowMonostableResults(run.p);
  EXPECT_EQ(run.host.waits, 1);
  ExpectPanel(run.host, kMonostableLabels,
              {
                  {1, 16, "ZEVA - TRILLOBEN MONOSTABLE MULTIVIBRATOR"},
                  {3, 4, "R1"},  {3, 10, " 8.200001 K" + kOhm},
                  {4, 4, "R2"},  {4, 10, " 91.00001 K" + kOhm},  // 91 000 x 0.001 held in single
                  {5, 4, "R3"},  {5, 10, " 1 K" + kOhm},
                  {6, 4, "C1"},  {6, 11, "1 uf"},
                  {7, 4, "C2"},  {7, 10, " .1 uf"},
                  {8, 4, "C3"},  {8, 11, ".1 uf"},
                  {9, 4, "IC1"}, {9, 11, "555"},
                  {10, 4, "Time"}, {10, 10, " .001 sec"},
                  {11, 4, "Vcc"}, {11, 10, " 9 Vdc"},
                  {30, 20, "Press <ENTER> to return to thew MAIN MENU."},
              });
}

TEST(ResultsPanel, ResistancesWithoutALetterShowOnlyTheOhmSign) {
  PanelRun run;
  run.p.design.chosenResistor = 470.0f;
  run.p.design.chosenPotentiometer = 22100000.0f;
  DrawAstableSchematic(run.p);
  ShowAstableResults(run.p);
  ExpectAt(run.host.chars[2], 9, " 470 \u03A9");
  ExpectAt(run.host.chars[4], 9, " 2.21E+07 \u03A9");
}

TEST(ResultsPanel, ReturnToMenuPrintsNothingAndWaitsForNothing) {
  for (auto show : {ShowAstableResults, ShowMonostableResults}) {
    PanelRun run;
    run.p.design.ReturnToMenu = "TRUE";
    const Screen before = run.p.screen;
    show(run.p);
    EXPECT_EQ(run.host.waits, 0);
    EXPECT_EQ(run.p.screen.console.cells, before.console.cells);
    EXPECT_EQ(run.p.screen.console.mode, ScreenMode::Text);
  }
}

// Whole passes from the menu on the shipped value files.
TEST(ResultsPanel, AstableDesignFromTheMenu) {
  auto run = testing::RunKeys("\n1\n1000\n5\n");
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

TEST(ResultsPanel, MonostableDesignFromTheMenu) {
  auto run = testing::RunKeys("\n2\n.001\n9\n5\n");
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

TEST(ResultsPanel, EnterReturnsToAFreshMenu) {
  auto run = testing::RunKeys("\n1\n1000\n5\n\n");
  ASSERT_FALSE(run->outcome.ended);
  EXPECT_EQ(run->screen().console.mode, ScreenMode::Text);
  EXPECT_NE(testing::CharRows(run->screen())[0].find("ZEVA - TRILLOBEN"), std::string::npos);
}

}  // namespace
}  // namespace trilloben
