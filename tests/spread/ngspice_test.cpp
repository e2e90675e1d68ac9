// The spread against ngspice on twenty designs, astables 1 Hz to 100 kHz and
// monostables 10 µs to 1000 s, each timer, the timer's own error applied to
// each run's timing as the Monte Carlo applies it:
// - each corner build the worst case finds lands on its limit within 0.5 %
//   of typical;
// - a run for its figure alone gives the shown run's figure within 0.2 %
//   (0.09 % at most on these designs, at 100 kHz), a fifth of what the band
//   is held to;
// - on the designs the time allows, the ±3σ band lands on the 0.135 and
//   99.865 percentiles of a seeded 1,000-run Monte Carlo within 1 % of
//   typical, or within three times the estimator's own scatter where that is
//   more (see kScatter).
// Slow: the label sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "circuits/astable/astable.h"
#include "circuits/astable/runs.h"
#include "circuits/astable/spread.h"
#include "circuits/circuits.h"
#include "circuits/monostable/monostable.h"
#include "circuits/monostable/runs.h"
#include "circuits/monostable/spread.h"
#include "sim/simulate.h"
#include "spread/spread.h"
#include "study/study.h"

namespace trilloben {
namespace {

struct Design {
  const char* name;
  bool astable;
  double r1, r2, r3, c;
  DiodeKind diode;
  TimerFamily timer;
  SpreadParts kinds;
};

const SpreadParts kFilm5{0.05, "carbon film", 0.10, 0.10, CapacitorKind::PolyesterFilm};
const SpreadParts kFilm1{0.01, "metal film", 0.10, 0.05, CapacitorKind::PolyesterFilm};
const SpreadParts kC0g{0.01, "metal film", 0.10, 0.05, CapacitorKind::C0G};
const SpreadParts kElectrolytic{0.05, "carbon film", 0.10, 0.20, CapacitorKind::AluminiumElectrolytic};

using D = DiodeKind;
using T = TimerFamily;
const Design kDesigns[] = {
    {"astable 1 Hz", true, 10e3, 68e3, 10e3, 10e-6, D::None, T::NE555, kElectrolytic},
    {"astable 3 Hz", true, 47e3, 100e3, 0, 1e-6, D::None, T::TLC555, kFilm5},
    {"astable 10 Hz", true, 10e3, 68e3, 0, 1e-6, D::None, T::TLC555, kFilm1},
    {"astable 30 Hz", true, 100e3, 220e3, 50e3, 100e-9, D::D1N4148, T::NE555, kFilm5},
    {"astable 100 Hz", true, 4.7e3, 33e3, 5e3, 220e-9, D::None, T::ICM7555, kFilm1},
    {"astable 300 Hz", true, 10e3, 22e3, 0, 100e-9, D::None, T::ICM7555, kFilm5},
    {"astable 370 Hz", true, 13e3, 13e3, 0, 100e-9, D::None, T::NE555, kFilm5},
    {"astable 1 kHz", true, 1.6e3, 1.8e3, 500, 470e-9, D::D1N4001, T::NE555, kFilm5},
    {"astable 10 kHz", true, 6.8e3, 6.8e3, 0, 10e-9, D::None, T::TLC555, kFilm1},
    {"astable 10 kHz C0G", true, 1e3, 6.8e3, 1e3, 10e-9, D::None, T::ICM7555, kC0g},
    {"astable 100 kHz", true, 1e3, 6.8e3, 0, 1e-9, D::None, T::ICM7555, kC0g},
    {"astable 100 kHz NE555", true, 1e3, 2.7e3, 0, 2.2e-9, D::None, T::NE555, kC0g},
    {"monostable 10 us", false, 9.1e3, 0, 0, 1e-9, D::None, T::NE555, kC0g},
    {"monostable 100 us", false, 9.1e3, 0, 0, 10e-9, D::None, T::TLC555, kC0g},
    {"monostable 1 ms", false, 91e3, 0, 0, 10e-9, D::None, T::ICM7555, kC0g},
    {"monostable 10 ms", false, 91e3, 0, 10e3, 100e-9, D::None, T::NE555, kFilm1},
    {"monostable 1 s", false, 910e3, 0, 0, 1e-6, D::None, T::TLC555, kFilm5},
    {"monostable 10 s", false, 91e3, 0, 0, 100e-6, D::None, T::NE555, kElectrolytic},
    {"monostable 100 s", false, 1e6, 0, 0, 100e-6, D::None, T::TLC555, kElectrolytic},
    {"monostable 1000 s", false, 1e6, 0, 0, 1000e-6, D::None, T::ICM7555, kElectrolytic},
};

constexpr double kPot = 0.5;
// ngspice runs at once, across the whole machine's share of this test.
constexpr std::size_t kAtOnce = 6;

AstableParts AstablePartsOf(const Design& d) { return {d.r1, d.r2, d.r3, d.c, 9, d.timer, d.diode}; }

MonostableParts MonostablePartsOf(const Design& d) {
  MonostableParts m;
  m.r1 = d.r1;
  m.r3 = d.r3;
  m.c2 = d.c;
  m.timer = d.timer;
  m.r2 = 90e3;
  return m;
}

Spread SpreadOf(const Design& d) {
  const std::array<double, 1> pot{kPot};
  const SpreadBands bands = DefaultBands(9);
  return d.astable ? AstableSpread(AstablePartsOf(d), d.kinds, bands, pot, std::nullopt)
                   : MonostableSpread(MonostablePartsOf(d), d.kinds, bands, pot, std::nullopt);
}

bool NgspiceThere() {
  const char* path = std::getenv("PATH");
  return FindProgram("ngspice", path != nullptr ? path : "/usr/bin:/bin").has_value();
}

SimDeadline Deadline() { return SimDeadlineAfter(std::chrono::seconds(300)); }

struct Checked {
  std::string name;
  bool built = false;
  double typical = 0, min = 0, max = 0;        // the spread's
  double simulatedMin = 0, simulatedMax = 0;   // ngspice's, NaN where a run failed
};

double Simulated(const AstableBuild& b, SimDeadline deadline, RunDetail detail = RunDetail::Shown) {
  const AstableRun run = SimulateAstable(AstableCircuitOf(b.parts, kPot), deadline, detail);
  return run.measured && run.error.empty() ? run.measured->frequency / b.timerFactor : std::nan("");
}

double Simulated(const MonostableBuild& b, SimDeadline deadline, RunDetail detail = RunDetail::Shown) {
  const MonostableRun run = SimulateMonostable(MonostableCircuitOf(b.parts, kPot), deadline, detail);
  return run.pulse && run.error.empty() ? run.pulse->width * b.timerFactor : std::nan("");
}

Checked Check(const Design& d) {
  Checked c{d.name};
  const SpreadBands bands = DefaultBands(9);
  const SimDeadline deadline = Deadline();
  const auto fill = [&](const Spread& s, const auto& builds) {
    if (!builds || !s.runs.at(0).works) return;
    c.built = true;
    c.typical = s.runs[0].typical;
    c.min = s.runs[0].min;
    c.max = s.runs[0].max;
    c.simulatedMin = Simulated((*builds)[0], deadline);
    c.simulatedMax = Simulated((*builds)[1], deadline);
  };
  if (d.astable) fill(SpreadOf(d), AstableWorstBuilds(AstablePartsOf(d), d.kinds, bands, kPot));
  else fill(SpreadOf(d), MonostableWorstBuilds(MonostablePartsOf(d), d.kinds, bands, kPot));
  return c;
}

// Runs `task(i)` for i below `count`, kAtOnce at a time.
template <typename Task>
void OnWorkers(std::size_t count, Task task) {
  std::atomic<std::size_t> next{0};
  std::vector<std::future<void>> workers;
  for (std::size_t w = 0; w < kAtOnce; ++w)
    workers.push_back(std::async(std::launch::async, [&] {
      for (std::size_t i; (i = next++) < count;) task(i);
    }));
  for (auto& w : workers) w.get();
}

TEST(SpreadAgainstNgspice, WorstCaseCornersLandOnTheLimits) {
  if (!NgspiceThere()) GTEST_SKIP() << "ngspice is not installed";
  std::vector<Checked> checked(std::size(kDesigns));
  OnWorkers(checked.size(), [&](std::size_t i) { checked[i] = Check(kDesigns[i]); });
  for (const Checked& c : checked) {
    ASSERT_TRUE(c.built) << c.name;
    EXPECT_NEAR(c.simulatedMin / c.typical, c.min / c.typical, 0.005) << c.name;
    EXPECT_NEAR(c.simulatedMax / c.typical, c.max / c.typical, 0.005) << c.name;
  }
}

TEST(SpreadAgainstNgspice, FigureRunsLandOnShownRuns) {
  if (!NgspiceThere()) GTEST_SKIP() << "ngspice is not installed";
  const std::size_t count = std::size(kDesigns);
  std::vector<std::array<double, 2>> figures(count);
  OnWorkers(2 * count, [&](std::size_t i) {
    const Design& d = kDesigns[i / 2];
    const RunDetail detail = i % 2 == 0 ? RunDetail::Shown : RunDetail::Figure;
    figures[i / 2][i % 2] = d.astable ? Simulated(AstableBuild{AstablePartsOf(d)}, Deadline(), detail)
                                      : Simulated(MonostableBuild{MonostablePartsOf(d)}, Deadline(), detail);
  });
  for (std::size_t i = 0; i < count; ++i)
    EXPECT_NEAR(figures[i][1] / figures[i][0], 1, 0.002) << kDesigns[i].name;
}

// The Monte Carlo's designs: as many as a few minutes at six runs at once
// allow, both circuits, each timer and capacitor kind.
constexpr const char* kMonteCarloDesigns[] = {
    "astable 1 Hz", "astable 30 Hz", "astable 1 kHz", "astable 100 kHz", "monostable 100 us", "monostable 10 s",
};
constexpr int kMonteCarloRuns = 1000;
constexpr std::uint64_t kSeed = 23;
// A thousand runs' 0.135 % point of a normal scatters by 0.25 σ (one
// standard deviation, from 4,000 samples of a thousand), and so does the
// 99.865 % point: a thousand runs estimate them to 1 % of typical only where
// σ is at most 1.3 % of it. These designs' σ runs from 2 % (monostable
// 100 us) to 7.5 % (astable 1 Hz, electrolytic), their points scatter by
// 0.5 % to 1.9 %, and the check allows three times that where it is more
// than a third of 1 %.
constexpr double kScatter = 0.25;

TEST(SpreadAgainstNgspice, BandLandsOnAMonteCarlosPercentiles) {
  if (!NgspiceThere()) GTEST_SKIP() << "ngspice is not installed";
  const SpreadBands bands = DefaultBands(9);
  for (const char* name : kMonteCarloDesigns) {
    const auto d = std::find_if(std::begin(kDesigns), std::end(kDesigns),
                                [&](const Design& x) { return std::string(x.name) == name; });
    ASSERT_NE(d, std::end(kDesigns)) << name;
    const SpreadRun s = SpreadOf(*d).runs.at(0);
    std::vector<double> values(kMonteCarloRuns);
    if (d->astable) {
      const auto builds = AstableBuilds(AstablePartsOf(*d), d->kinds, bands, kMonteCarloRuns, kSeed);
      OnWorkers(builds.size(), [&](std::size_t i) { values[i] = Simulated(builds[i], Deadline(), RunDetail::Figure); });
    } else {
      const auto builds = MonostableBuilds(MonostablePartsOf(*d), d->kinds, bands, kMonteCarloRuns, kSeed);
      OnWorkers(builds.size(), [&](std::size_t i) { values[i] = Simulated(builds[i], Deadline(), RunDetail::Figure); });
    }
    ASSERT_TRUE(std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) << name;
    std::sort(values.begin(), values.end());
    const double sigma = (s.sigmaHigh - s.sigmaLow) / 6 / s.typical;
    const double allowed = std::max(0.01, 3 * kScatter * sigma);
    const double low = Percentile(values, 0.135) / s.typical, high = Percentile(values, 99.865) / s.typical;
    std::printf("%-20s σ %.2f %%  0.135 %%: band %.4f MC %.4f   99.865 %%: band %.4f MC %.4f  (allowed %.2f %%)\n",
                name, 100 * sigma, s.sigmaLow / s.typical, low, s.sigmaHigh / s.typical, high, 100 * allowed);
    EXPECT_NEAR(low, s.sigmaLow / s.typical, allowed) << name;
    EXPECT_NEAR(high, s.sigmaHigh / s.typical, allowed) << name;
  }
}

}  // namespace
}  // namespace trilloben
