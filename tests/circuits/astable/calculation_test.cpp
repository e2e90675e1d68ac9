// The astable's calculation: its bands at their bounds, the worked
// examples, the stop, and that every design the form accepts finds its
// parts in the shipped files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/astable/faithful.h"
#include "calculation_support.h"

namespace trilloben {
namespace {

using testing::Above, testing::Astable, testing::FixtureDrive, testing::Sweep, testing::TargetsFound, testing::Worked,
    testing::WorkedExampleFiles, testing::kClasses;

TEST(AstableBands, EachBoundBelongsToItsBand) {
  const struct {
    float f, capacitor;
  } cases[] = {
      {0.09f, 0.00001f},      {1, 0.00001f},         {Above(1), 0.000001f},
      {100, 0.000001f},       {Above(100), 0.0000001f}, {1000, 0.0000001f},
      {5000, 0.0000001f},     {Above(5000), 0.00000001f}, {5001, 0.00000001f},
      {108000000, 0.00000001f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    EXPECT_EQ(PickAstableCapacitor(c.f), c.capacitor);
  }
}

TEST(AstableResistance, WorkedValues) {
  const Worked cases[] = {
      {1000, 14400, 0},   {1, 144000.016f, 0},       {5000, 2880, 0},
      {0.09f, 1600000, 0}, {108000000, 1.333f, 0.0005f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const float r = AstableResistance(PickAstableCapacitor(c.input), c.input);
    if (c.tolerance == 0)
      EXPECT_EQ(r, c.resistance);
    else
      EXPECT_NEAR(r, c.resistance, c.tolerance);
  }
}

TEST(CalculateAstable, WorkedExample) {
  MemoryValues files = WorkedExampleFiles();
  const Design design = Astable(1000, 5, files);
  ASSERT_FALSE(design.stop);
  const DesignState& d = design.values;
  EXPECT_EQ(d.astableCapacitor, 0.0000001f);
  EXPECT_EQ(design.timingResistance, 14400);
  EXPECT_EQ(d.resistorTarget, 12960);
  EXPECT_EQ(d.potentiometerTarget, 1440.0004f);
  EXPECT_EQ(design.resistorFile, kFivePercentFile);
  EXPECT_EQ(d.chosenResistor, 13000);        // 40 above against 960 below
  EXPECT_EQ(d.chosenPotentiometer, 2000);    // 1440 is below the target
}

TEST(CalculateAstable, EdgeExamples) {
  const struct {
    float f, toleranceClass;
    float capacitor, resistorTarget, potentiometerTarget, resistor, potentiometer;
  } cases[] = {
      {5000, 10, 0.0000001f, 2304, 575.99994f, 2200, 1000},
      {0.09f, 1, 0.00001f, 1568000, 32000, 1.33f, 5e6},
      {0.09f, 0, 0.00001f, 1568000, 32000, 1.33f, 5e6},
      {108000000, 2, 0.00000001f, 1.3066667f, 0.026666667f, 1.3f, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.f << " class " << c.toleranceClass);
    MemoryValues files = WorkedExampleFiles();
    const Design design = Astable(c.f, c.toleranceClass, files);
    ASSERT_FALSE(design.stop);
    const DesignState& d = design.values;
    EXPECT_EQ(d.astableCapacitor, c.capacitor);
    // Exact targets are the split's own tests; here, which split was used.
    EXPECT_NEAR(d.resistorTarget, c.resistorTarget, c.resistorTarget * 1e-6);
    EXPECT_NEAR(d.potentiometerTarget, c.potentiometerTarget, c.potentiometerTarget * 1e-6);
    EXPECT_EQ(d.chosenResistor, c.resistor);
    EXPECT_EQ(d.chosenPotentiometer, c.potentiometer);
  }
}

TEST(CalculateAstable, TargetBelowTheFirstResistorStops) {
  // 108 MHz: R = 1.333, resistor target 1.307, below a first value of 1.5.
  FixtureDrive drive;
  drive.Write("1RESARY.DAT", {1.5, 1e7});
  drive.Write("POTARRAY.DAT", {100, 5e6});
  DriveCValues files(drive.root());
  const Design design = Astable(108000000, 1, files);
  ASSERT_TRUE(design.stop);
  EXPECT_EQ(design.stop->message, "Bad record number");
  EXPECT_EQ(LocationText(design.stop->where), "0310:0040");
  EXPECT_EQ(design.stop->file, kOnePercentFile);
  EXPECT_EQ(design.stop->folder, (drive.root() / "quorvelt").string());
  EXPECT_EQ(StopReport(*design.stop), "Bad record number in module QUORVELT at address 0310:0040");
  EXPECT_TRUE(design.parts.empty());
  EXPECT_EQ(design.values.chosenPotentiometer, 0) << "the resistor is looked up first";
}

TEST(ShippedValues, EveryAstableDesignFindsItsParts) {
  const auto frequencies =
      Sweep(0.09f, 108000000, 20000, {Above(1), Above(100), Above(5000), Above(0.09f)});
  for (float f : frequencies) {
    for (float toleranceClass : kClasses) {
      const float r = AstableResistance(PickAstableCapacitor(f), f);
      ASSERT_TRUE(TargetsFound(SplitTiming(r, toleranceClass), 0, false))
          << f << " Hz class " << toleranceClass;
    }
  }
}

}  // namespace
}  // namespace trilloben
