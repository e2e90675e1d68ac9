#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/astable/faithful.h"
#include "circuits/monostable/faithful.h"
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

// Enter for the panel's wait; keeps the graphics grid shown at the last wait.
struct PanelHost {
  ScriptedHost keys{ParseKeyFile("\n")};
  int waits = 0;
  int row = 0;
  int column = 0;
  std::vector<std::string> chars, fg;
  PanelHost() {
    keys.onWait = [this](const Screen& screen) {
      ++waits;
      chars = testing::CharRows(screen);
      fg = testing::FgRows(screen);
      row = screen.console.row;
      column = screen.console.column;
    };
  }
  PanelHost(const PanelHost&) = delete;
  PanelHost& operator=(const PanelHost&) = delete;
};

// The first `count` cells of a UTF-8 row.
std::string Cells(const std::string& row, int count) {
  std::size_t end = 0;
  for (int cells = 0; end < row.size(); ++end) {
    if ((static_cast<unsigned char>(row[end]) & 0xC0) == 0x80) continue;
    if (cells++ == count) break;
  }
  return row.substr(0, end);
}

// The panel's corner, columns 1 to 23 of rows 1 to 11, written out from the
// panel's table (labels from column 4, "Freq" from 3; computed values from
// column 10 with their sign space, fixed texts from 11), and row 30.
void ExpectPanel(const PanelHost& host, const std::vector<std::string>& corner,
                 const std::string& title, const std::string& prompt) {
  ASSERT_EQ(host.chars.size(), static_cast<std::size_t>(kGraphicsRows));
  EXPECT_EQ(host.chars[0], std::string(15, ' ') + title + std::string(65 - title.size(), ' '));
  for (std::size_t r = 1; r < corner.size(); ++r) {
    EXPECT_EQ(Cells(host.chars[r], 23), Cells(corner[r] + std::string(23, ' '), 23))
        << "row " << r + 1;
  }
  EXPECT_EQ(host.chars[29], std::string(19, ' ') + prompt + std::string(61 - prompt.size(), ' '));
}

struct PanelRun {
  PanelHost host;
  Program p;
  PanelRun() { p.screen.host = &host.keys; }
};

TEST(ResultsPanel, AstableWorkedExample) {
  PanelRun run;
  DesignState& d = run.p.design;
  d.frequency = 1000.0f;
  d.chosenResistor = 13000.0f;
  d.chosenPotentiometer = 2000.0f;
  d.astableCapacitor = 0.0000001f;
  AstableScreens::Draw(run.p);
  AstableScreens::Show(run.p);
  EXPECT_EQ(run.host.waits, 1);
  const std::string prompt = "Press <ENTER> to return to the MAIN MENU.";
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
  for (std::size_t r = 0; r < fg.size(); ++r)
    EXPECT_EQ(run.host.fg[r + 2].substr(0, 23), fg[r]) << "row " << r + 3;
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

TEST(ResultsPanel, ResistancesWithoutALetterShowOnlyTheOhmSign) {
  PanelRun run;
  run.p.design.chosenResistor = 470.0f;
  run.p.design.chosenPotentiometer = 22100000.0f;
  AstableScreens::Draw(run.p);
  AstableScreens::Show(run.p);
  ExpectAt(run.host.chars[2], 9, " 470 \u03A9");
  ExpectAt(run.host.chars[4], 9, " 2.21E+07 \u03A9");
}

TEST(ResultsPanel, ReturnToMenuPrintsNothingAndWaitsForNothing) {
  for (auto show : {AstableScreens::Show, MonostableScreens::Show}) {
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
