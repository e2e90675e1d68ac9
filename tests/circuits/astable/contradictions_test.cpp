// Where the delivered figures once claimed timing the program's own
// simulation did not find: each case now either times cleanly in both, or
// is told as unstable or a knife edge where the simulation finds no clean
// timing.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/warnings.h"
#include "circuits/astable/fit_search.h"
#include "circuits/astable/runs.h"
#include "circuits/astable/warnings.h"
#include "fit/series.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

bool Has(const std::vector<Warning>& w, WarningCode code) {
  return std::any_of(w.begin(), w.end(), [&](const Warning& x) { return x.code == code; });
}

// The faithful 100 Hz design in class 10 (12 k, 12 k, a 5 k pot, 1 uF, the
// 1N4001) with R3 at 1: delivered once said 175 Hz. The charge ends with
// (3 - 0.5 V) / 12 k = 0.21 mA in R1, 0.17 mA of it in the diode, and C1 at
// 9 - 0.21 mA x 17 k - 0.5 = 4.9 V; through 5 k of R3 it drives back only
// (4.9 - 0.06) / 5010 = 0.97 mA, so the diode goes on conducting for
// 5.7 us ln(1 + 0.17 / 0.97) = 0.91 us, past the 0.75 us the timer rides
// out: it keeps switching.
TEST(Contradictions, TheFaithful100HzDesignAtFullTrackIsUnstableInBoth) {
  const AstableParts parts{12e3, 12e3, 5e3, 1e-6, 9, TimerFamily::NE555, DiodeKind::D1N4001};
  EXPECT_EQ(AstableTiming(parts, 1), TimingCause::DiodeRecovery);
  EXPECT_FALSE(DeliveredAstable(parts, 1).oscillates && AstableTiming(parts, 1) == TimingCause::Clean);
  EXPECT_TRUE(Has(AstableWarnings(parts, 100), WarningCode::UnstableTiming));
  const AstableRun run = SimulateAstable({12e3, 12e3, 5e3, 1, 1e-6, 1e-7, 9});
  EXPECT_TRUE(run.keepsSwitching);
  EXPECT_FALSE(run.measured.has_value());
  // and at half track both time it, within 1 %
  const AstableRun half = SimulateAstable({12e3, 12e3, 5e3, 0.5, 1e-6, 1e-7, 9});
  ASSERT_TRUE(half.measured.has_value()) << half.error;
  EXPECT_NEAR(DeliveredAstable(parts, 0.5).frequency / half.measured->frequency, 1, 0.01);
}

// 10 k, 68 k, a 10 k pot, 100 nF and the 1N4148, R3 at 1: the chain
// charges through R1 alone and pins 2 and 6 sit 10 k above C1, so the charge
// ends with C1 close to where the discharge ends; a few tens of millivolts
// of the diode's drop move it by more than 10 %. That is told as a knife
// edge, not as a plain figure.
TEST(Contradictions, AKnifeEdgeIsWarned) {
  const AstableParts parts{10e3, 68e3, 10e3, 100e-9, 9, TimerFamily::NE555, DiodeKind::D1N4148};
  EXPECT_GT(AstableSensitivity(parts, 1), kSensitiveMove);
  EXPECT_TRUE(Has(AstableWarnings(parts, 0, std::array{1.0}), WarningCode::SensitiveTiming));
  EXPECT_LE(AstableSensitivity(parts, 0), kSensitiveMove);
}

// The fits that once locked up (0.5 Hz in class 10, 37 Hz in E12, 1.2 kHz
// with the drawn 1N4001): every fit now is clean at R3 at 0, 0.5 and 1 at
// typical figures, and ngspice times each setting within 2 % of delivered.
TEST(Contradictions, FitsThatLockedUpNowTimeAtEverySetting) {
  const std::vector<double> pots = {100,  200,   500,   1e3,   2e3, 5e3, 10e3, 20e3,
                                    50e3, 100e3, 200e3, 500e3, 1e6, 2e6, 5e6};
  const struct {
    double asked;
    Series series;
    double spread;
  } asks[] = {{0.5, Series::E12, 0.10}, {37, Series::E12, 0.10}, {1200, Series::E24, 0.05}};
  for (const auto& a : asks) {
    for (const DiodeKind diode : {DiodeKind::D1N4001, DiodeKind::D1N4148}) {
      SCOPED_TRACE(testing::Message() << a.asked << " Hz, " << Diode(diode).name);
      const FitStock stock{SeriesValues(a.series, kSeriesResistorLowest, kSeriesResistorHighest), pots,
                           SeriesValues(Series::E6, kSeriesCapacitorLowest, kSeriesCapacitorHighest)};
      const auto fit = FitDrawnAstable({a.asked, std::nullopt, a.spread, 0}, stock, 9,
                                       TimerFamily::NE555, diode);
      if (fit.empty()) continue;  // refused with its remedy
      const OscillatorChoice& p = fit[0].parts;
      const AstableParts parts = DrawnAstableParts(p, 9, TimerFamily::NE555, diode);
      for (const double x : kPotSettings) {
        ASSERT_EQ(AstableTiming(parts, x), TimingCause::Clean) << x;
        const AstableRun run =
            SimulateAstable({p.r1, p.r2, p.pot, x, p.c, 1e-7, 9, TimerFamily::NE555, diode});
        ASSERT_TRUE(run.measured.has_value()) << x << " " << run.error;
        EXPECT_FALSE(run.keepsSwitching) << x;
        EXPECT_NEAR(DeliveredAstable(parts, x).frequency / run.measured->frequency, 1, 0.02) << x;
      }
    }
  }
}

}  // namespace
}  // namespace trilloben
