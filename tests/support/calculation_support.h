// The drawn circuits' calculations run on their own: the worked examples' files,
// and the spans of the shipped files every design must find its parts in.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "circuits/astable/faithful.h"
#include "circuits/monostable/faithful.h"
#include "design/design.h"
#include "design/lookup.h"
#include "design/value_file.h"
#include "stage_support.h"

namespace trilloben::testing {

inline float Above(float x) { return std::nextafter(x, std::numeric_limits<float>::infinity()); }

// `tolerance`: half a unit in the last digit the worked value is given to; 0
// for values that are exact singles.
struct Worked {
  float input;
  float resistance;
  float tolerance;
};

// Files that hold just the values around the worked examples.
inline MemoryValues WorkedExampleFiles() {
  MemoryValues files;
  files.Put(kFivePercentFile, std::vector<double>{1, 7500, 8200, 12000, 13000, 82000, 91000, 1e7});
  files.Put(kTenPercentFile, std::vector<double>{1, 2200, 2700, 1e7});
  files.Put(kOnePercentFile, std::vector<double>{1.3, 1.33, 1e7});
  files.Put(kPotentiometerFile, std::vector<double>{100, 1000, 1440, 2000, 5e6});
  return files;
}

inline Design Astable(float frequency, float toleranceClass, ValueSource& files) {
  DesignState entered;
  entered.frequency = frequency;
  entered.toleranceClass = toleranceClass;
  return CalculateAstable(entered, files);
}

inline Design Monostable(float pulse, float supply, float toleranceClass, ValueSource& files) {
  DesignState entered;
  entered.pulseDuration = pulse;
  entered.supplyVoltage = supply;
  entered.toleranceClass = toleranceClass;
  return CalculateMonostable(entered, files);
}

// Every target a design can ask of the shipped files: a resistor target at
// or above the file's first value and below its last, a potentiometer target
// below the last potentiometer.
struct Span {
  double first, last;
};
inline Span SpanOf(const char* name) {
  const auto values = ReadValueFile(testing::kShippedDriveC / "quorvelt" / name);
  return {static_cast<float>(values.front()), static_cast<float>(values.back())};
}

inline bool TargetsFound(const TimingSplit& d, float pullUpTarget, bool pullUp) {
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

inline std::vector<float> Sweep(float low, float high, int steps, std::vector<float> extra) {
  std::vector<float> values = std::move(extra);
  values.push_back(low);
  values.push_back(high);
  for (int i = 0; i <= steps; ++i)
    values.push_back(static_cast<float>(low * std::pow(double(high) / low, double(i) / steps)));
  return values;
}

inline constexpr float kClasses[] = {0, 1, 5, 10, 2};

}  // namespace trilloben::testing
