// Fitted monostables in the program's own ngspice simulation: at half
// track they run within 3 % of what was asked, a held button does not
// stretch a fitted pulse, and the TLC555 times a fitted three-hour delay.
#include <gtest/gtest.h>

#include <chrono>

#include "analysis/warnings.h"
#include "circuits/monostable/fit_search.h"
#include "circuits/monostable/runs.h"
#include "drawn/fit_support.h"
#include "fit/series.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

MonostableCircuit CircuitOf(const OneShotChoice& p, TimerFamily timer) {
  return {p.r1, p.r2, p.pot, 0.5, p.c1, p.c, 1e-7, 9, timer};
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
