// The two calculations: band tables at their bounds, the worked examples,
// the stops, the menu escape, and that every design the forms accept finds
// its parts in the shipped files.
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
#include "stage_support.h"

namespace trilloben {
namespace {

using testing::FixtureDrive;

float Above(float x) { return std::nextafter(x, std::numeric_limits<float>::infinity()); }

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

// `tolerance`: half a unit in the last digit the worked value is given to; 0
// for values that are exact singles.
struct Worked {
  float input;
  float resistance;
  float tolerance;
};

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

// Files that hold just the values around the worked examples.
MemoryValues WorkedExampleFiles() {
  MemoryValues files;
  files.Put(kFivePercentFile, std::vector<double>{1, 7500, 8200, 12000, 13000, 82000, 91000, 1e7});
  files.Put(kTenPercentFile, std::vector<double>{1, 2200, 2700, 1e7});
  files.Put(kOnePercentFile, std::vector<double>{1.3, 1.33, 1e7});
  files.Put(kPotentiometerFile, std::vector<double>{100, 1000, 1440, 2000, 5e6});
  return files;
}

Design Astable(float frequency, float toleranceClass, ValueSource& files) {
  DesignState entered;
  entered.frequency = frequency;
  entered.toleranceClass = toleranceClass;
  return CalculateAstable(entered, files);
}

Design Monostable(float pulse, float supply, float toleranceClass, ValueSource& files) {
  DesignState entered;
  entered.pulseDuration = pulse;
  entered.supplyVoltage = supply;
  entered.toleranceClass = toleranceClass;
  return CalculateMonostable(entered, files);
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

// Every target a design can ask of the shipped files: a resistor target at
// or above the file's first value and below its last, a potentiometer target
// below the last potentiometer.
struct Span {
  double first, last;
};
Span SpanOf(const char* name) {
  const auto values = ReadValueFile(testing::kShippedDriveC / "quorvelt" / name);
  return {static_cast<float>(values.front()), static_cast<float>(values.back())};
}

bool TargetsFound(const TimingSplit& d, float pullUpTarget, bool pullUp) {
  static const Span kOnePercent = SpanOf("1RESARY.DAT"), kFivePercent = SpanOf("5RESARY.DAT"),
                    kTenPercent = SpanOf("10RESARY.DAT"), kPots = SpanOf("POTARRAY.DAT");
  const Span resistors = d.resistorFile == kFivePercentFile  ? kFivePercent
                         : d.resistorFile == kTenPercentFile ? kTenPercent
                                                             : kOnePercent;
  const auto within = [&](float target) {
    return target >= resistors.first && target < resistors.last;
  };
  return within(d.resistorTarget) && (!pullUp || within(pullUpTarget)) &&
         d.potentiometerTarget < kPots.last;
}

std::vector<float> Sweep(float low, float high, int steps, std::vector<float> extra) {
  std::vector<float> values = std::move(extra);
  values.push_back(low);
  values.push_back(high);
  for (int i = 0; i <= steps; ++i)
    values.push_back(static_cast<float>(low * std::pow(double(high) / low, double(i) / steps)));
  return values;
}

constexpr float kClasses[] = {0, 1, 5, 10, 2};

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
        ASSERT_TRUE(TargetsFound(SplitTiming(r, toleranceClass), PullUpTarget(v), true))
            << t << " s " << v << " V class " << toleranceClass;
      }
    }
  }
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
