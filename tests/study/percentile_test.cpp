// The Monte Carlo's percentiles: hand-worked ranks on a small sample, and on
// known distributions the tail estimate falls as often below the true point
// as above it (the plain (n - 1) p reading lands below the 0.135 % point in
// only about a quarter of thousand-run samples).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "study/study.h"

namespace trilloben {
namespace {

TEST(MonteCarloPercentile, RanksOfASmallSample) {
  // Rank (n + 1/3) p + 1/3 of 1 ... 5, held to the ends.
  const std::vector<double> five{1, 2, 3, 4, 5};
  const struct {
    double p, expected;
  } cases[] = {{0, 1}, {10, 1}, {25, 5.0 / 3}, {50, 3}, {75, 13.0 / 3}, {90, 5}, {100, 5}};
  for (const auto& c : cases) EXPECT_NEAR(Percentile(five, c.p), c.expected, 1e-12) << c.p;
  EXPECT_EQ(Percentile({7}, 0.135), 7);
  EXPECT_TRUE(std::isnan(Percentile({}, 50)));
}

TEST(MonteCarloPercentile, TailsOfAThousandRunsAreMedianUnbiased) {
  constexpr int kRuns = 1000, kSamples = 2000;
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::exponential_distribution<double> exponential(1);
  std::normal_distribution<double> normal(0, 1);
  const struct {
    const char* name;
    std::function<double()> draw;
    double low, high;  // the true 0.135 % and 99.865 % points
  } distributions[] = {
      {"uniform", [&] { return uniform(rng); }, 0.00135, 0.99865},
      {"exponential", [&] { return exponential(rng); }, -std::log1p(-0.00135), -std::log(0.00135)},
      {"normal", [&] { return normal(rng); }, -3, 3},
  };
  for (const auto& d : distributions) {
    int lowBelow = 0, highBelow = 0;
    std::vector<double> sample(kRuns);
    for (int s = 0; s < kSamples; ++s) {
      std::generate(sample.begin(), sample.end(), d.draw);
      std::sort(sample.begin(), sample.end());
      lowBelow += Percentile(sample, 0.135) < d.low;
      highBelow += Percentile(sample, 99.865) < d.high;
    }
    // A binomial half of 2,000 scatters by about 0.011; the estimator's own
    // lean at these ranks is a few hundredths.
    EXPECT_NEAR(lowBelow / double(kSamples), 0.5, 0.08) << d.name;
    EXPECT_NEAR(highBelow / double(kSamples), 0.5, 0.08) << d.name;
  }
}

}  // namespace
}  // namespace trilloben
