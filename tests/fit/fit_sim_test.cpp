// Fitted designs in the program's own ngspice simulation: at half track they
// run within 3 % of what was asked, across the ranges, in each class (with
// the 1N4001 up to the frequency a fit is made for with it); a held button
// does not stretch a fitted pulse; the TLC555 times a fitted three-hour
// delay.
#include <gtest/gtest.h>

#include <chrono>

#include "analysis/warnings.h"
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
FitStock StockFor(Series resistors) {
  return {SeriesValues(resistors, kSeriesResistorLowest, kSeriesResistorHighest), kPots,
          SeriesValues(Series::E6, kSeriesCapacitorLowest, kSeriesCapacitorHighest)};
}

MonostableCircuit CircuitOf(const OneShotChoice& p, TimerFamily timer) {
  return {p.r1, p.r2, p.pot, 0.5, p.c1, p.c, 1e-7, 9, timer};
}

TEST(FitSimulated, AstableAtHalfTrackWithinThreePercent) {
  const struct {
    Series series;
    double spread;
    double asked;
    DiodeKind diode;
    std::optional<double> duty = std::nullopt;
  } points[] = {{Series::E96, 0.01, 1, DiodeKind::D1N4001},
                {Series::E96, 0.01, 126, DiodeKind::D1N4001},  // a 200 k pot once kept it switching
                {Series::E12, 0.10, 300, DiodeKind::D1N4001},
                {Series::E24, 0.05, 1500, DiodeKind::D1N4001},
                // just below the slowest diode's fitting limit, each class
                {Series::E96, 0.01, 1700, DiodeKind::D1N4001},
                {Series::E24, 0.05, 1700, DiodeKind::D1N4001},
                {Series::E12, 0.10, 1700, DiodeKind::D1N4001},
                // a short duty: R3 large beside R1 once kept it switching
                {Series::E12, 0.10, 150, DiodeKind::D1N4001, 0.05},
                {Series::E12, 0.10, 350, DiodeKind::D1N4001, 0.10},
                {Series::E12, 0.10, 50e3, DiodeKind::D1N4148}};
  for (const auto& pt : points) {
    SCOPED_TRACE(testing::Message() << SeriesName(pt.series) << " at " << pt.asked << " Hz");
    ASSERT_FALSE(DiodeTooSlowToFit(pt.diode, pt.asked, pt.duty.value_or(0.5)));
    DiodeKind diode = pt.diode;
    auto fit = FitDrawnAstable({pt.asked, pt.duty, pt.spread, 0}, StockFor(pt.series), 9,
                               TimerFamily::NE555, diode);
    // Where no pot small enough beside the 1N4001 lets it time cleanly, the
    // fit offers nothing and names the 1N4148, which must then do it.
    if (fit.empty() && diode == DiodeKind::D1N4001) {
      diode = DiodeKind::D1N4148;
      fit = FitDrawnAstable({pt.asked, pt.duty, pt.spread, 0}, StockFor(pt.series), 9,
                            TimerFamily::NE555, diode);
    }
    ASSERT_FALSE(fit.empty());
    const OscillatorChoice& p = fit[0].parts;
    const AstableRun run =
        SimulateAstable({p.r1, p.r2, p.pot, 0.5, p.c, 1e-7, 9, TimerFamily::NE555, diode});
    ASSERT_TRUE(run.measured) << run.error;
    EXPECT_NEAR(run.measured->frequency / pt.asked, 1, 0.03);
  }
}

TEST(FitSimulated, MonostableAtHalfTrackWithinThreePercent) {
  const struct {
    Series series;
    double spread;
    double asked;
  } points[] = {{Series::E96, 0.01, 100e-6}, {Series::E24, 0.05, 0.2}, {Series::E12, 0.10, 12},
                // the NE555's threshold current keeps 100 s to large capacitors, where
                // coarse resistors miss (the fit says so); fine ones land
                {Series::E96, 0.01, 100}};
  for (const auto& pt : points) {
    SCOPED_TRACE(testing::Message() << SeriesName(pt.series) << " for " << pt.asked << " s");
    const auto fit =
        FitDrawnMonostable({pt.asked, 9, pt.spread, 0}, StockFor(pt.series), TimerFamily::NE555);
    ASSERT_FALSE(fit.empty());
    const MonostableRun run = SimulateMonostable(CircuitOf(fit[0].parts, TimerFamily::NE555));
    ASSERT_TRUE(run.pulse) << run.error;
    EXPECT_NEAR(run.pulse->width / pt.asked, 1, 0.03);
  }
}

// The press lasts 50 ms, from 500 times the pulse to a twentieth of it. The
// run steps through the whole press, so a 100 us pulse is seen only to
// within a step or so (about 20 us); and it takes a press edge faster than
// the fitted coupling network (R2 C1 20 us) for pin 2 to reach the trigger
// level at all.
TEST(FitSimulated, HeldButtonGivesTheFittedPulse) {
  const struct {
    double asked;
    double within;
  } points[] = {{100e-6, 0.2}, {1e-3, 0.03}, {0.02, 0.03}, {1.0, 0.03}};
  for (const auto& [asked, within] : points) {
    SCOPED_TRACE(testing::Message() << asked << " s");
    const auto fit =
        FitDrawnMonostable({asked, 9, 0.05, 0}, StockFor(Series::E24), TimerFamily::NE555);
    ASSERT_FALSE(fit.empty());
    const HeldTriggerRun run = SimulateHeldTrigger(CircuitOf(fit[0].parts, TimerFamily::NE555),
                                                   0.05, SimDeadlineAfter(std::chrono::minutes(2)));
    ASSERT_TRUE(run.pulse) << run.error;
    EXPECT_NEAR(run.pulse->width / asked, 1, within);
    EXPECT_LT(run.pin2Lowest, 3.0);  // the press reached the trigger level
  }
}

TEST(FitSimulated, CmosTimerTimesAThreeHourDelay) {
  const double asked = 3 * 3600;
  // (the ICM7555's input current has no datasheet bound below 10 nA, too
  // much across the megohms three hours need, so it is not fitted for it)
  for (TimerFamily timer : {TimerFamily::TLC555}) {
    SCOPED_TRACE(Timer(timer).name);
    const auto fit = FitDrawnMonostable({asked, 9, 0.01, 0}, StockFor(Series::E96), timer);
    ASSERT_FALSE(fit.empty());
    const MonostableRun run = SimulateMonostable(CircuitOf(fit[0].parts, timer));
    ASSERT_TRUE(run.pulse) << run.error;
    EXPECT_NEAR(run.pulse->width / asked, 1, 0.03);
  }
}

}  // namespace
}  // namespace trilloben
