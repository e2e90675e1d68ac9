/*
 * Checks the text that resistances, capacitances and frequencies are turned into, and how the
 * results panels hand control back to the menu. The formatting cases go through a number and unit
 * pair and then its text, and they sit close to the points where the unit changes. The panel cases
 * either call a circuit's Show directly with the return flag set, or run the whole program on
 * typed keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/astable/faithful.h"
#include "circuits/monostable/faithful.h"
#include "display/display.h"
#include "screen/console.h"
#include "panel_support.h"
#include "test_support.h"

namespace trilloben {
namespace {

using testing::PanelRun, testing::kOhm;

// The change to K comes at 999, not 1000, and single-precision scaling shows in .9990001 and
// 8.200001. By 22.1 megohms the prefix is dropped and the plain ohms appear in exponent form.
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

// Picofarads last through 9000 pf and microfarads through 10000 uf; .1 is already given in farads.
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

// The ohm sign is not part of the unit: 1.5 megohms gives "M" with the ohms flag set, and the sign
// appears only in the finished text.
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

TEST(ResultsPanel, ReturnToMenuPrintsNothingAndWaitsForNothing) {
  for (auto show : {AstableScreens::Show, MonostableScreens::Show}) {
    PanelRun run;
    run.p.design.ReturnToMenu = "TRUE";
    // A full copy, taken before Show can alter the screen it is compared with.
    const Screen before = run.p.screen;
    show(run.p);
    EXPECT_EQ(run.host.waits, 0);
    EXPECT_EQ(run.p.screen.console.cells, before.console.cells);
    EXPECT_EQ(run.p.screen.console.mode, ScreenMode::Text);
  }
}

TEST(ResultsPanel, EnterReturnsToAFreshMenu) {
  // The keys pass the opening screen, choose entry 1, answer 1000 and 5, then leave the results
  // with Enter. They run out at the menu, so the program has not ended.
  auto run = testing::RunKeys("\n1\n1000\n5\n\n");
  ASSERT_FALSE(run->outcome.ended);
  EXPECT_EQ(run->screen().console.mode, ScreenMode::Text);
  EXPECT_NE(testing::CharRows(run->screen())[0].find("ZEVA - TRILLOBEN"), std::string::npos);
}

}  // namespace
}  // namespace trilloben
