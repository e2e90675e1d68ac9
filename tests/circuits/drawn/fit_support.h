// What the drawn circuits' fit tests share: the stock in each tolerance
// class, the trim stepped along the track, and the warnings a fit leaves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/warnings.h"
#include "circuits/monostable/delivered.h"
#include "circuits/monostable/warnings.h"
#include "fit/fit.h"
#include "fit/series.h"

namespace trilloben {

inline const std::vector<double> kPots = {100,  200,   500,   1e3,   2e3, 5e3, 10e3, 20e3,
                                          50e3, 100e3, 200e3, 500e3, 1e6, 2e6, 5e6};

inline FitStock StockFor(Series resistors) {
  return {SeriesValues(resistors, kSeriesResistorLowest, kSeriesResistorHighest), kPots,
          SeriesValues(Series::E6, kSeriesCapacitorLowest, kSeriesCapacitorHighest)};
}

struct ClassCase {
  Series series;
  double spread;
};
inline constexpr ClassCase kClasses[] = {{Series::E96, 0.01}, {Series::E24, 0.05}, {Series::E12, 0.10}};

inline bool InStock(const std::vector<double>& list, double v) {
  return std::binary_search(list.begin(), list.end(), v);
}

// The least and most delivered anywhere along the track, in 1 % steps.
template <typename At>
inline std::pair<double, double> Trim(At at) {
  double lo = at(0), hi = lo;
  for (int i = 1; i <= 100; ++i) {
    lo = std::min(lo, at(i / 100.0));
    hi = std::max(hi, at(i / 100.0));
  }
  return {lo, hi};
}

inline std::set<std::string_view> Codes(const std::vector<Warning>& warnings) {
  std::set<std::string_view> codes;
  for (const Warning& w : warnings) codes.insert(WarningCodeName(w.code));
  return codes;
}

// The drawn trigger couples the Trigger terminal through C1, so releasing a
// held press kicks pin 2 towards twice the supply whatever values a fit
// chooses (a clamp diode is the remedy, not another value), and that
// warning stays; it never goes past twice the supply. Nothing else is left
// to warn about.
inline std::set<std::string_view> FittedMonostableCodes(const MonostableParts& parts, double asked) {
  EXPECT_LE(PressedTrigger(parts, 0.5, kUsualPress).pin2OnRelease, 2 * parts.supply);
  auto codes = Codes(MonostableWarnings(parts, asked));
  codes.erase("trigger-above-supply");
  return codes;
}

inline void ExpectGoal(double delivered, std::pair<double, double> trim, double asked, double spread) {
  EXPECT_LE(std::abs(delivered / asked - 1), 0.02);
  EXPECT_LE(trim.first, asked * (1 - spread));
  EXPECT_GE(trim.second, asked * (1 + spread));
}

}  // namespace trilloben
