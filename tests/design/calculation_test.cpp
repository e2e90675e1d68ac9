// What the drawn circuits' calculations do alike: the menu escape, a stop
// shown over the notice, and the range ends and worked examples through the
// real lookups on the shipped files. Each circuit's own calculation is
// tested beside it, under tests/circuits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "circuits/astable/faithful.h"
#include "circuits/circuits.h"
#include "circuits/monostable/faithful.h"
#include "design/design.h"
#include "design/lookup.h"
#include "calculation_support.h"

namespace trilloben {
namespace {

using testing::Above, testing::Astable, testing::FixtureDrive, testing::Monostable, testing::kClasses;

TEST(Calculations, WithReturnToMenuComputeNothingAndOpenNoFile) {
  MemoryValues none;  // opening a file would stop
  DesignState entered;
  entered.ReturnToMenu = "TRUE";
  entered.frequency = 1000;
  entered.pulseDuration = 1;
  entered.supplyVoltage = 9;
  for (const CircuitKind& circuit : Circuits()) {
    if (!circuit.calculate) continue;
    SCOPED_TRACE(circuit.name);
    const Design design = circuit.calculate(entered, none);
    EXPECT_FALSE(design.stop);
    EXPECT_TRUE(design.parts.empty());
    const DesignState& d = design.values;
    for (float computed : {d.astableCapacitor, d.monostableCapacitor, d.resistorTarget,
                           d.potentiometerTarget, d.pullUpTarget, d.chosenResistor,
                           d.chosenPotentiometer, d.chosenPullUp})
      EXPECT_EQ(computed, 0);
    EXPECT_EQ(d.frequency, 1000);
  }
}

TEST(DesignPass, AStopIsTheFatalStopOverTheNoticeInTheFormsColours) {
  FixtureDrive drive;
  drive.Write("1RESARY.DAT", {1.5, 1e7});
  drive.Write("POTARRAY.DAT", {100, 5e6});
  const auto run = testing::RunKeys("\n1\n108000000\n1\n", drive.root());
  const std::vector<std::string> chars = testing::CharRows(run->screen());
  const std::vector<std::string> fg = testing::FgRows(run->screen());
  const std::vector<std::string> bg = testing::BgRows(run->screen());
  EXPECT_EQ(chars[11], std::string(31, ' ') + "COMPUTING VALUES" + std::string(33, ' '));
  const std::string report = "Bad record number in module QUORVELT at address 0310:0040";
  const std::string prompt = "Hit any key to return to system";
  EXPECT_EQ(chars[13], report + std::string(80 - report.size(), ' '));
  EXPECT_EQ(chars[15], prompt + std::string(80 - prompt.size(), ' '));
  // Cleared and printed in the colours the tolerance field left: 15 on 1.
  EXPECT_EQ(fg[11], std::string(80, 'f'));
  EXPECT_EQ(bg[11], std::string(80, '1'));
}

TEST(ShippedValues, TheRangeEndsRunThroughTheRealLookups) {
  const float frequencies[] = {0.09f, 1, Above(1), 100, Above(100), 5000, Above(5000), 108000000};
  const float pulses[] = {0.000001f, 1e-5f, Above(1e-5f), 10, Above(10), 90000};
  DriveCValues shipped(testing::kShippedDriveC);
  for (float toleranceClass : kClasses) {
    for (float f : frequencies) {
      SCOPED_TRACE(::testing::Message() << f << " Hz class " << toleranceClass);
      const Design design = Astable(f, toleranceClass, shipped);
      EXPECT_FALSE(design.stop) << design.stop->message;
      EXPECT_GT(design.values.chosenResistor, 0);
      EXPECT_GT(design.values.chosenPotentiometer, design.values.potentiometerTarget);
    }
    for (float t : pulses) {
      for (float v : {5.0f, 15.0f}) {
        SCOPED_TRACE(::testing::Message() << t << " s " << v << " V class " << toleranceClass);
        const Design design = Monostable(t, v, toleranceClass, shipped);
        EXPECT_FALSE(design.stop) << design.stop->message;
        EXPECT_GT(design.values.chosenResistor, 0);
        EXPECT_GT(design.values.chosenPullUp, 0);
        EXPECT_GT(design.values.chosenPotentiometer, design.values.potentiometerTarget);
      }
    }
  }
}

TEST(ShippedValues, WorkedExamplesPickStandardParts) {
  // The nearest E24 values and the next 1-2-5 potentiometers.
  DriveCValues shipped(testing::kShippedDriveC);
  const Design astable = Astable(1000, 5, shipped);
  EXPECT_EQ(astable.values.chosenResistor, 13000);
  EXPECT_EQ(astable.values.chosenPotentiometer, 2000);

  const Design monostable = Monostable(0.001f, 9, 5, shipped);
  EXPECT_EQ(monostable.values.chosenResistor, 8200);
  EXPECT_EQ(monostable.values.chosenPullUp, 91000);
  EXPECT_EQ(monostable.values.chosenPotentiometer, 1000);
}

}  // namespace
}  // namespace trilloben
