#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "sim/measure.h"
#include "sim/ngspice.h"

namespace trilloben {
namespace {

// A square wave sampled every microsecond: high for `duty` of each period.
void SquareWave(double period, double duty, double stop, std::vector<double>& t,
                std::vector<double>& v) {
  for (double x = 0; x <= stop; x += 1e-6) {
    t.push_back(x);
    const double phase = std::fmod(x, period) / period;
    v.push_back(phase < duty ? 5.0 : 0.0);
  }
}

TEST(Crossings, InterpolatesBetweenSamples) {
  const std::vector<double> t{0, 1, 2, 3}, v{0, 4, 4, 0};
  EXPECT_EQ(Crossings(t, v, 1, true), (std::vector<double>{0.25}));
  EXPECT_EQ(Crossings(t, v, 1, false), (std::vector<double>{2.75}));
}

TEST(MeasureAstable, FrequencyAndDutyOfASquareWave) {
  std::vector<double> t, v;
  SquareWave(1e-3, 0.3, 10e-3, t, v);
  const auto m = MeasureOscillation(t, v, 2.5);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->frequency, 1000, 1);
  EXPECT_NEAR(m->duty, 0.3, 0.002);
  EXPECT_GE(m->periods, 7);
}

TEST(MeasureAstable, NothingWithoutTwoSteadyPeriods) {
  std::vector<double> t, v;
  SquareWave(1e-3, 0.5, 2.2e-3, t, v);
  EXPECT_FALSE(MeasureOscillation(t, v, 2.5).has_value());
  EXPECT_FALSE(MeasureOscillation({0, 1, 2}, {0, 0, 0}, 2.5).has_value());
}

TEST(MeasurePulse, FirstPulseAfterTheTrigger) {
  const std::vector<double> t{0, 1, 2, 3, 4, 5, 6, 7}, v{0, 6, 0, 0, 6, 6, 0, 0};
  EXPECT_DOUBLE_EQ(MeasurePulse(t, v, 3, 2.5)->width, 2.0);
  EXPECT_FALSE(MeasurePulse(t, v, 3, 6).has_value());
}

TEST(OutputEdges, ShortPulsesAreGlitchesNotEdges) {
  // High from 0.5 to 3.5 but for a dip of 0.55 at 1.5; then low but for a spike of 0.55 at 4.5.
  const std::vector<double> t{0, 1, 2, 2.1, 3, 4, 5, 5.1, 6}, v{0, 6, 0, 6, 6, 0, 6, 0, 0};
  const Edges plain = OutputEdges(t, v, 3, 0);
  EXPECT_EQ(plain.rises.size(), 3u);
  EXPECT_EQ(plain.glitches, 0);
  const Edges clean = OutputEdges(t, v, 3, 0.6);
  EXPECT_EQ(clean.rises, (std::vector<double>{0.5}));
  EXPECT_EQ(clean.falls, (std::vector<double>{3.5}));
  EXPECT_EQ(clean.glitches, 2);
}

// The plain definition: find the first pair of neighbouring edges closer
// than `shortest`, take both out, start again.
Edges EdgesByDefinition(const std::vector<double>& t, const std::vector<double>& v, double level,
                        double shortest) {
  std::vector<std::pair<double, bool>> edges;
  for (const double x : Crossings(t, v, level, true)) edges.push_back({x, true});
  for (const double x : Crossings(t, v, level, false)) edges.push_back({x, false});
  std::sort(edges.begin(), edges.end());
  Edges result;
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
      if (edges[i + 1].first - edges[i].first < shortest) {
        edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(i), edges.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        ++result.glitches;
        again = true;
        break;
      }
    }
  }
  for (const auto& [at, rising] : edges) (rising ? result.rises : result.falls).push_back(at);
  return result;
}

TEST(OutputEdges, GlitchesTakenOutAsByTheirDefinition) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> level(0, 1);
  std::uniform_real_distribution<double> step(0.1, 1.0);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<double> t, v;
    double x = 0;
    for (int i = 0; i < 60; ++i) {
      t.push_back(x += step(random));
      v.push_back(level(random) * 5.0);
    }
    for (const double shortest : {0.0, 0.8, 2.0, 5.0}) {
      const Edges want = EdgesByDefinition(t, v, 2.5, shortest), got = OutputEdges(t, v, 2.5, shortest);
      ASSERT_EQ(got.rises, want.rises) << "trial " << trial << ", shortest " << shortest;
      ASSERT_EQ(got.falls, want.falls) << "trial " << trial << ", shortest " << shortest;
      ASSERT_EQ(got.glitches, want.glitches) << "trial " << trial << ", shortest " << shortest;
    }
  }
}

TEST(ParseWrdata, OneTimeColumnThenTheNodes) {
  const Waveform w = ParseWrdata(
      " time v(out) v(cap)\n 0.0e+00 1.0 2.0\n 1.0e-03 3.5 -4.0\n\n", {"out", "cap"});
  EXPECT_EQ(w.time, (std::vector<double>{0, 1e-3}));
  EXPECT_EQ(w.Trace("out"), (std::vector<double>{1.0, 3.5}));
  EXPECT_EQ(w.Trace("cap"), (std::vector<double>{2.0, -4.0}));
  EXPECT_THROW(w.Trace("trig"), SimulationError);
}

TEST(FindProgram, SearchesEachDirectoryOfThePath) {
  EXPECT_FALSE(FindProgram("ngspice", "/nonexistent-dir:/also-missing").has_value());
  const auto sh = FindProgram("sh", "/nonexistent-dir:/bin");
  ASSERT_TRUE(sh.has_value());
  EXPECT_EQ(*sh, "/bin/sh");
}

}  // namespace
}  // namespace trilloben
