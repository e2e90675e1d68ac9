// A sweep of fits across the asks, classes, diodes and timers, each run in
// ngspice at R3's aimed half-track setting with the model at its typical
// figures and at corners of its spread: every fit switches cleanly (one
// rise and one fall a period, no spike, no lock-up) and lands within 3 % of
// what was asked (duty within 2 points) at each. The corners are all
// sixteen of the spread: the response, the pins' capacitance, the input
// currents and the diode's stored charge, each at either end.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "circuits/astable/fit_search.h"
#include "circuits/astable/runs.h"
#include "circuits/monostable/fit_search.h"
#include "circuits/monostable/runs.h"
#include "fit/series.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

const std::vector<double> kPots = {100,  200,   500,   1e3,   2e3, 5e3, 10e3, 20e3,
                                   50e3, 100e3, 200e3, 500e3, 1e6, 2e6, 5e6};

struct Ask {
  bool astable = true;
  double asked = 0;  // Hz or s
  std::optional<double> duty;
  Series series = Series::E24;
  double spread = 0.05;
  std::optional<DiodeKind> diode = DiodeKind::D1N4148;  // none: the fit chooses, as design does
  TimerFamily timer = TimerFamily::NE555;
  double supply = 9;
  // How far from the ask a corner may land: 3 %, or more where the
  // relations are known to differ from the simulation (below); none where
  // no parts can land within 3 % at every corner, so the fit offers none.
  std::optional<double> within = 0.03;
};

std::string Name(const Ask& a) {
  char text[160];
  std::snprintf(text, sizeof text, "%s %g%s%s %s %s %s %gV", a.astable ? "astable" : "monostable",
                a.asked, a.astable ? "Hz" : "s",
                a.duty ? (" " + std::to_string(static_cast<int>(*a.duty * 100)) + "%").c_str() : "",
                std::string(SeriesName(a.series)).c_str(),
                !a.astable ? "" : a.diode ? Diode(*a.diode).name.data() : "chosen",
                Timer(a.timer).name.data(), a.supply);
  return text;
}
void PrintTo(const Ask& a, std::ostream* os) { *os << Name(a); }

struct Class {
  Series series;
  double spread;
};
constexpr Class kClasses[] = {{Series::E96, 0.01}, {Series::E24, 0.05}, {Series::E12, 0.10}};
constexpr std::optional<DiodeKind> kDiodes[] = {std::nullopt, DiodeKind::D1N4148, DiodeKind::None};
constexpr TimerFamily kTimers[] = {TimerFamily::NE555, TimerFamily::TLC555, TimerFamily::ICM7555};
constexpr double kSupplies[] = {9, 5, 12, 15};

std::vector<Ask> Asks() {
  std::vector<Ask> asks;
  int i = 0;
  // every frequency in every class, the diode, timer and supply in turn
  for (const double f : {1.0, 3.3, 10.0, 37.0, 100.0, 330.0, 1200.0, 3300.0, 5000.0, 10e3, 22e3,
                         47e3, 50e3})
    for (const Class& k : kClasses) {
      asks.push_back({true, f, std::nullopt, k.series, k.spread, kDiodes[i % 3], kTimers[(i / 3) % 3],
                      kSupplies[(i / 9) % 4]});
      ++i;
    }
  // asks that once gave parts that missed or locked up
  asks.push_back({true, 0.5, std::nullopt, Series::E12, 0.10, std::nullopt});
  asks.push_back({true, 37, std::nullopt, Series::E12, 0.10, std::nullopt});
  asks.push_back({true, 1200, std::nullopt, Series::E96, 0.01, std::nullopt});
  asks.push_back({true, 5000, std::nullopt, Series::E96, 0.01, DiodeKind::D1N4148});
  for (const TimerFamily timer : kTimers)
    asks.push_back({true, 2200, 0.7, Series::E24, 0.05, DiodeKind::D1N4148, timer});
  for (const Class& k : kClasses) {
    asks.push_back({true, 2200, 0.7, k.series, k.spread, DiodeKind::D1N4148});
    asks.push_back({true, 47e3, std::nullopt, k.series, k.spread, DiodeKind::None, TimerFamily::ICM7555});
    asks.push_back({true, 47e3, std::nullopt, k.series, k.spread, DiodeKind::D1N4148, TimerFamily::TLC555});
  }
  // duties
  for (const double duty : {0.1, 0.3, 0.7, 0.9})
    for (const double f : {10.0, 1000.0})
      asks.push_back({true, f, duty, Series::E24, 0.05, DiodeKind::D1N4148, kTimers[i++ % 3]});
  // pulses in every class, the timer and supply in turn
  for (const double t : {10e-6, 47e-6, 100e-6, 1e-3, 4.7e-3, 22e-3, 0.1, 1.0, 10.0, 100.0, 1000.0})
    for (const Class& k : kClasses) {
      Ask a{false, t, std::nullopt, k.series, k.spread};
      a.timer = t >= 100 ? TimerFamily::TLC555 : kTimers[i % 3];
      a.supply = kSupplies[(i / 3) % 4];
      asks.push_back(a);
      ++i;
    }
  for (const double t : {10e-6, 33e-6}) {
    Ask a{false, t, std::nullopt, Series::E24, 0.05};
    a.timer = TimerFamily::TLC555;
    a.supply = 5;
    asks.push_back(a);
  }
  for (const TimerFamily timer : kTimers) {
    Ask a{false, 250e-6, std::nullopt, Series::E96, 0.01};
    a.timer = timer;
    a.supply = 15;
    asks.push_back(a);
  }
  for (Ask& a : asks) {
    // The ICM7555's typical response (200 ns) is the slow end of the
    // spread: from 200 to 50 ns, four switchings' worth of it take 0.6 us
    // off a 21 us period, near 3 % before any part's error, so only E96's
    // fine steps find parts that land (the TLC555's 180 ns sits inside the
    // spread, and its fits land). The NE555 at 50 kHz in class 10 leaves
    // too little of the 3 % for E12's steps.
    if (a.astable && a.diode == DiodeKind::None &&
        ((a.timer == TimerFamily::ICM7555 && a.asked >= 47e3 && a.series != Series::E96) ||
         (a.timer == TimerFamily::NE555 && a.asked >= 50e3 && a.series == Series::E12)))
      a.within = std::nullopt;
  }
  return asks;
}

FitStock StockFor(Series series) {
  return {SeriesValues(series, kSeriesResistorLowest, kSeriesResistorHighest), kPots,
          SeriesValues(Series::E6, kSeriesCapacitorLowest, kSeriesCapacitorHighest)};
}

std::vector<ModelFigures> Corners(TimerFamily timer) {
  std::vector<ModelFigures> all{TypicalFigures(timer)};
  for (const ModelFigures& f : SpreadCorners(timer)) all.push_back(f);
  return all;
}

// The diode design's fit takes where none is given: the drawn 1N4001 only
// where its fits trim across the tolerance, else the 1N4148.
DiodeKind DiodeFor(const Ask& a, const FitStock& stock) {
  if (a.diode) return *a.diode;
  if (DiodeTooSlowToFit(DiodeKind::D1N4001, a.asked, a.duty.value_or(0.5))) return DiodeKind::D1N4148;
  const auto drawn =
      FitDrawnAstable({a.asked, a.duty, a.spread, 0}, stock, a.supply, a.timer, DiodeKind::D1N4001);
  const bool trims = !drawn.empty() && drawn[0].standing.meetsGoal && drawn[0].standing.coversSpread;
  return trims ? DiodeKind::D1N4001 : DiodeKind::D1N4148;
}

class Sweep : public ::testing::TestWithParam<Ask> {};

TEST_P(Sweep, EveryFitSwitchesCleanlyAndLandsWithinThreePercentAtEveryCorner) {
  const Ask a = GetParam();
  const FitStock stock = StockFor(a.series);
  if (a.astable) {
    const DiodeKind diode = DiodeFor(a, stock);
    const auto fit = FitDrawnAstable({a.asked, a.duty, a.spread, 0}, stock, a.supply, a.timer, diode);
    if (!a.within) {
      EXPECT_TRUE(fit.empty() || !fit[0].standing.meetsGoal);
      // and the refusal names what does fit: on the ICM7555 finer steps
      // (E12 capacitors, 1 % resistors); for the NE555 at 50 kHz nothing
      // tried, which it says.
      const std::string remedy =
          AstableNoFitRemedy({a.asked, a.duty, a.spread, 0}, stock, a.supply, a.timer, diode);
      EXPECT_NE(remedy.find(a.timer == TimerFamily::ICM7555 ? " one does" : ", nor with another"),
                std::string::npos)
          << remedy;
      return;
    }
    ASSERT_FALSE(fit.empty());
    ASSERT_TRUE(fit[0].standing.meetsGoal);
    const OscillatorChoice& p = fit[0].parts;
    for (const ModelFigures& f : Corners(a.timer)) {
      SCOPED_TRACE(testing::Message() << "response " << f.response << ", pins " << f.pinCapacitance
                                      << ", threshold current " << f.thresholdCurrent);
      const AstableRun run =
          SimulateAstable({p.r1, p.r2, p.pot, 0.5, p.c, 1e-7, a.supply, a.timer, diode, f});
      ASSERT_TRUE(run.error.empty()) << run.error;
      EXPECT_FALSE(run.keepsSwitching);
      ASSERT_TRUE(run.measured.has_value());
      EXPECT_EQ(run.measured->glitches, 0);
      EXPECT_NEAR(run.measured->frequency / a.asked, 1, *a.within);
      if (a.duty) {
        EXPECT_NEAR(run.measured->duty, *a.duty, 0.02);
      }
    }
  } else {
    const auto fit = FitDrawnMonostable({a.asked, a.supply, a.spread, 0}, stock, a.timer);
    ASSERT_FALSE(fit.empty());
    ASSERT_TRUE(fit[0].standing.meetsGoal);
    const OneShotChoice& p = fit[0].parts;
    for (const ModelFigures& f : Corners(a.timer)) {
      SCOPED_TRACE(testing::Message() << "response " << f.response << ", pins " << f.pinCapacitance
                                      << ", threshold current " << f.thresholdCurrent);
      const MonostableRun run = SimulateMonostable(
          {p.r1, p.r2, p.pot, 0.5, p.c1, p.c, 1e-7, a.supply, a.timer, f});
      ASSERT_TRUE(run.error.empty()) << run.error;
      ASSERT_TRUE(run.pulse.has_value());
      EXPECT_NEAR(run.pulse->width / a.asked, 1, *a.within);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fits, Sweep, ::testing::ValuesIn(Asks()));

}  // namespace
}  // namespace trilloben
