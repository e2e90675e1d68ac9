// The worst case against ngspice on twenty designs, astables 1 Hz to
// 100 kHz and monostables 10 µs to 1000 s, each timer: each corner build the
// spread finds, run in the simulator with the timer's own error applied to
// its timing as the Monte Carlo applies it, lands on the limit the spread
// gives within 0.5 % of typical. Slow: the label sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "circuits/astable/astable.h"
#include "circuits/circuits.h"
#include "circuits/monostable/monostable.h"
#include "sim/simulate.h"
#include "spread/spread.h"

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

struct Checked {
  std::string name;
  bool built = false;
  double typical = 0, min = 0, max = 0;        // the spread's
  double simulatedMin = 0, simulatedMax = 0;   // ngspice's, NaN where a run failed
};

double Simulated(const AstableBuild& b, SimDeadline deadline) {
  const AstableRun run = SimulateAstable(AstableCircuitOf(b.parts, kPot), deadline);
  return run.measured && run.error.empty() ? run.measured->frequency / b.timerFactor : std::nan("");
}

double Simulated(const MonostableBuild& b, SimDeadline deadline) {
  const MonostableRun run = SimulateMonostable(MonostableCircuitOf(b.parts, kPot), deadline);
  return run.pulse && run.error.empty() ? run.pulse->width * b.timerFactor : std::nan("");
}

Checked Check(const Design& d) {
  Checked c{d.name};
  const std::array<double, 1> pot{kPot};
  const SpreadBands bands = DefaultBands(9);
  const SimDeadline deadline = SimDeadlineAfter(std::chrono::seconds(300));
  const auto fill = [&](const Spread& s, const auto& builds) {
    if (!builds || !s.runs.at(0).works) return;
    c.built = true;
    c.typical = s.runs[0].typical;
    c.min = s.runs[0].min;
    c.max = s.runs[0].max;
    c.simulatedMin = Simulated((*builds)[0], deadline);
    c.simulatedMax = Simulated((*builds)[1], deadline);
  };
  if (d.astable) {
    const AstableParts a{d.r1, d.r2, d.r3, d.c, 9, d.timer, d.diode};
    fill(AstableSpread(a, d.kinds, bands, pot, std::nullopt), AstableWorstBuilds(a, d.kinds, bands, kPot));
  } else {
    MonostableParts m;
    m.r1 = d.r1;
    m.r3 = d.r3;
    m.c2 = d.c;
    m.timer = d.timer;
    m.r2 = 90e3;
    fill(MonostableSpread(m, d.kinds, bands, pot, std::nullopt), MonostableWorstBuilds(m, d.kinds, bands, kPot));
  }
  return c;
}

TEST(SpreadAgainstNgspice, WorstCaseCornersLandOnTheLimits) {
  const char* path = std::getenv("PATH");
  if (!FindProgram("ngspice", path != nullptr ? path : "/usr/bin:/bin")) GTEST_SKIP() << "ngspice is not installed";
  // Six designs at a time, each running its two corners one after the other.
  constexpr std::size_t kAtOnce = 6;
  std::vector<Checked> checked;
  const std::size_t count = std::size(kDesigns);
  for (std::size_t first = 0; first < count; first += kAtOnce) {
    std::vector<std::future<Checked>> batch;
    for (std::size_t i = first; i < std::min(count, first + kAtOnce); ++i)
      batch.push_back(std::async(std::launch::async, Check, std::cref(kDesigns[i])));
    for (auto& f : batch) checked.push_back(f.get());
  }
  for (const Checked& c : checked) {
    ASSERT_TRUE(c.built) << c.name;
    EXPECT_NEAR(c.simulatedMin / c.typical, c.min / c.typical, 0.005) << c.name;
    EXPECT_NEAR(c.simulatedMax / c.typical, c.max / c.typical, 0.005) << c.name;
  }
}

}  // namespace
}  // namespace trilloben
