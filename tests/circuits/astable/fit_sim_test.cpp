// Fitted astables in the program's own ngspice simulation: at half track
// they run within 3 % of what was asked, across the range, in each class
// (with the 1N4001 up to the frequency a fit is made for with it).
#include <gtest/gtest.h>

#include <chrono>

#include "analysis/warnings.h"
#include "circuits/astable/fit_search.h"
#include "circuits/astable/runs.h"
#include "drawn/fit_support.h"
#include "fit/series.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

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

}  // namespace
}  // namespace trilloben
