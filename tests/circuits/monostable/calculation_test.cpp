// The monostable's calculation: its bands at their bounds, the worked
// examples, the pull-up, the stop, and that every design the form accepts
// finds its parts in the shipped files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/monostable/faithful.h"
#include "calculation_support.h"

namespace trilloben {
namespace {

using testing::Above, testing::Monostable, testing::Sweep, testing::TargetsFound, testing::Worked,
    testing::WorkedExampleFiles, testing::kClasses;

// A band includes its upper bound: 1e-4 s still takes 1e-8 F, and a value just above it takes 1e-7
// F. The comparison is exact, so the function must return the same float as the literal.
TEST(MonostableBands, EachBoundBelongsToItsBand) {
  const struct {
    float t, capacitor;
  } cases[] = {
      {1e-7f, 1e-10f},      {Above(1e-7f), 1e-9f}, {0.000001f, 1e-9f},  {1e-5f, 1e-9f},
      {0.0000101f, 1e-8f},  {1e-4f, 1e-8f},        {Above(1e-4f), 1e-7f}, {1e-3f, 1e-7f},
      {Above(1e-3f), 1e-6f}, {0.01f, 1e-6f},       {Above(0.01f), 1e-5f}, {0.1f, 1e-5f},
      {Above(0.1f), 1e-4f}, {1, 1e-4f},            {Above(1), 1e-3f},   {10, 1e-3f},
      {10.5f, 0.01f},       {90000, 0.01f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(PickMonostableCapacitor(c.t), c.capacitor);
  }
}

TEST(MonostableResistance, WorkedValues) {
  const Worked cases[] = {
      {0.001f, 9090.909f, 0.0005f}, {0.000001f, 909.09f, 0.005f}, {0.00001f, 9090.9f, 0.05f},
      {10, 9090.9f, 0.05f},         {10.5f, 954.55f, 0.005f},     {90000, 8181818, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_NEAR(MonostableResistance(PickMonostableCapacitor(c.input), c.input), c.resistance,
                c.tolerance);
  }
}

TEST(PullUpTarget, IsTheSupplyOverOneHundredMicroamps) {
  EXPECT_EQ(PullUpTarget(9), 90000);
  EXPECT_EQ(PullUpTarget(5), 50000);
  EXPECT_EQ(PullUpTarget(15), 150000);
}

// 1 ms over 1.1 x 0.1 uF is 9090.909 ohms. Class 5 gives nine tenths of it, 8181.818, to the fixed
// resistor and the remaining 909.091 to the potentiometer; each part chosen here is the stocked
// value just above its target.
TEST(CalculateMonostable, WorkedExample) {
  MemoryValues files = WorkedExampleFiles();
  const Design design = Monostable(0.001f, 9, 5, files);
  ASSERT_FALSE(design.stop);
  const DesignState& d = design.values;
  EXPECT_EQ(d.monostableCapacitor, 0.0000001f);
  EXPECT_EQ(d.pullUpTarget, 90000);
  EXPECT_NEAR(d.resistorTarget, 8181.818, 0.0005);
  EXPECT_NEAR(d.potentiometerTarget, 909.091, 0.0005);
  EXPECT_EQ(d.chosenResistor, 8200);
  EXPECT_EQ(d.chosenPullUp, 91000);
  EXPECT_EQ(d.chosenPotentiometer, 1000);
}

// Class 0 leaves 98 % of the resistance to the fixed resistor, and 909.09 x 0.98 falls under 1000,
// the lowest value in this list. The calculation must then report a stop rather than settle for
// the first entry.
TEST(CalculateMonostable, TargetBelowTheFirstResistorStops) {
  MemoryValues files;
  files.Put(kOnePercentFile, std::vector<double>{1000, 1e7});
  files.Put(kPotentiometerFile, std::vector<double>{100, 5e6});
  // R = 909.09, resistor target 890.9
  const Design design = Monostable(0.000001f, 5, 0, files);
  ASSERT_TRUE(design.stop);
  EXPECT_EQ(design.stop->message, "Bad record number");
  EXPECT_EQ(LocationText(design.stop->where), "0310:0040");
  EXPECT_EQ(design.stop->folder, "C:\\quorvelt");
}

// Just above a bound the capacitor grows tenfold and the resistance falls to its band's minimum,
// e.g. 1 ms / (1.1 x 1 uF) = 909 ohms. An even sweep could step over these points, so they are
// added explicitly.
TEST(ShippedValues, EveryMonostableDesignFindsItsParts) {
  std::vector<float> edges;
  for (float bound : {1e-7f, 1e-5f, 1e-4f, 1e-3f, 0.01f, 0.1f, 1.0f, 10.0f})
    edges.push_back(Above(bound));
  const auto pulses = Sweep(0.000001f, 90000, 20000, edges);
  const std::vector<float> supplies = {5, 7.5f, 9, 12, 15};
  for (float t : pulses) {
    for (float toleranceClass : kClasses) {
      const float r = MonostableResistance(PickMonostableCapacitor(t), t);
      for (float v : supplies) {
        // A fatal assertion ends the test at the first missing part, so one gap in the files does
        // not repeat across thousands of pulses.
        ASSERT_TRUE(TargetsFound(SplitTiming(r, toleranceClass), PullUpTarget(v), true))
            << t << " s " << v << " V class " << toleranceClass;
      }
    }
  }
}

}  // namespace
}  // namespace trilloben
