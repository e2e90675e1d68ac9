// Fits of the drawn monostable: targets across the range, the trigger
// network, long delays on each timer. Every figure is checked on the
// analysis's own account of what the chosen parts deliver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "analysis/warnings.h"
#include "circuits/monostable/fit_search.h"
#include "circuits/monostable/warnings.h"
#include "drawn/fit_support.h"
#include "fit/series.h"

namespace trilloben {
namespace {

TEST(FitMonostable, StockInAnyOrderWithJunkGivesTheSameFit) {
  const FitStock clean = StockFor(Series::E24);
  FitStock messy = clean;
  std::reverse(messy.resistors.begin(), messy.resistors.end());
  messy.resistors.insert(messy.resistors.begin() + 7, {0, -470, NAN, INFINITY, 4700});
  messy.pots.push_back(1e3);
  std::swap(messy.capacitors.front(), messy.capacitors.back());
  const auto a = FitDrawnMonostable({0.01, 9, 0.05, 4}, clean, TimerFamily::NE555);
  const auto b = FitDrawnMonostable({0.01, 9, 0.05, 4}, messy, TimerFamily::NE555);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(std::tie(a[i].parts.r1, a[i].parts.pot, a[i].parts.c, a[i].parts.r2, a[i].parts.c1),
              std::tie(b[i].parts.r1, b[i].parts.pot, b[i].parts.c, b[i].parts.r2, b[i].parts.c1));
  }
}

TEST(FitMonostable, DeliversAtHalfTrackAndAHeldButtonCannotStretchIt) {
  for (const ClassCase& k : kClasses) {
    const FitStock stock = StockFor(k.series);
    for (double t : {100e-6, 330e-6, 1e-3, 0.05, 1.0, 12.0}) {
      SCOPED_TRACE(testing::Message() << SeriesName(k.series) << " for " << t << " s");
      const auto fit = FitDrawnMonostable({t, 9, k.spread, 0}, stock, TimerFamily::NE555);
      ASSERT_EQ(fit.size(), 1u);
      const OneShotCandidate& best = fit[0];
      const MonostableParts parts = DrawnMonostableParts(best.parts, 9, TimerFamily::NE555);
      const auto pulse = [&](double x) { return DeliveredMonostable(parts, x).pulse; };
      if (best.standing.coversSpread) {
        ExpectGoal(pulse(0.5), Trim(pulse), t, k.spread);
      } else {
        EXPECT_TRUE(best.standing.meetsGoal);
        ExpectGoal(pulse(0.5), Trim(pulse), t, 0);
      }
      EXPECT_TRUE(InStock(stock.resistors, parts.r1) && InStock(stock.resistors, parts.r2));
      EXPECT_TRUE(InStock(stock.capacitors, parts.c2) && InStock(stock.capacitors, parts.c1));
      EXPECT_TRUE(FittedMonostableCodes(parts, t).empty()) << *FittedMonostableCodes(parts, t).begin();
      EXPECT_TRUE(MonostableHolds(parts));
      for (double press : {0.05, 10 * t}) {
        const TriggerResponse held = PressedTrigger(parts, 0.5, press);
        EXPECT_FALSE(held.stretched) << press;
        EXPECT_DOUBLE_EQ(held.pulse, pulse(0.5)) << press;
      }
    }
  }
}

// 100 s on an NE555: its 250 nA of threshold current at most, across
// R1 + r, lowers both ends of C2's charge; the pulse moves by about that
// drop over the 3 V between the threshold and the rail, less the start's
// share: 250 nA (R1 + r) / 3 V x 0.5 <= 1 % allows some 240 k, so C2 must
// be at least 100 s / (1.1 x 240 k), about 380 uF. The pot trims the drawn
// monostable little (pins 6 and 7 sit above it), so only resistors fine
// enough land within 2 %; otherwise the fit says it misses rather than
// offering parts that drift.
TEST(FitMonostable, ALongPulseOnTheBipolarTimerTakesALargeCapacitor) {
  const double t = 100;
  for (const ClassCase& k : kClasses) {
    for (const Series caps : {Series::E6, Series::E12}) {
      SCOPED_TRACE(testing::Message() << SeriesName(k.series) << " with " << SeriesName(caps));
      FitStock stock = StockFor(k.series);
      stock.capacitors = SeriesValues(caps, kSeriesCapacitorLowest, kSeriesCapacitorHighest);
      const auto fit = FitDrawnMonostable({t, 9, k.spread, 0}, stock, TimerFamily::NE555);
      if (fit.empty()) {  // nothing lands within 3 % at every corner
        EXPECT_NE(k.series, Series::E96);
        continue;
      }
      const MonostableParts parts = DrawnMonostableParts(fit[0].parts, 9, TimerFamily::NE555);
      EXPECT_TRUE(MonostableHolds(parts));
      EXPECT_GE(parts.c2, 380e-6 * 0.9);
      const double error = DeliveredMonostable(parts, 0.5).pulse / t - 1;
      if (fit[0].standing.meetsGoal) {
        EXPECT_LE(std::abs(error), 0.02);
      }
      if (k.series == Series::E96) {
        EXPECT_TRUE(fit[0].standing.meetsGoal);
      }
    }
  }
}

TEST(FitMonostable, TriggerNetworkKeepsThePullUpWhereItCan) {
  const FitStock stock = StockFor(Series::E24);
  const FitLimits limits = TimerFitLimits(TimerFamily::NE555, 9);
  // 9 V over 100 uA is 90 k: 91 k, with the coupling capacitor well inside a quarter pulse
  EXPECT_EQ(SizeTriggerNetwork(1e-3, 9, stock, limits), (std::array{91e3, 2.2e-9}));
  // longer pulses stop at the 1 uF drawn
  EXPECT_EQ(SizeTriggerNetwork(0.2, 9, stock, limits), (std::array{91e3, 470e-9}));
  EXPECT_EQ(SizeTriggerNetwork(10, 9, stock, limits), (std::array{91e3, 1e-6}));
  // a pulse too short for 91 k and 100 pF takes a smaller pull-up
  EXPECT_EQ(SizeTriggerNetwork(10e-6, 9, stock, limits), (std::array{24e3, 100e-12}));
  EXPECT_EQ(SizeTriggerNetwork(100e-9, 9, stock, limits), std::nullopt);
}

// Three hours: the NE555's threshold current keeps its timing resistance
// low enough that only capacitors above 1000 uF would do; the TLC555 takes
// the megohms and a capacitor within the limit.
TEST(FitMonostable, CmosTimerReachesLongDelays) {
  const FitStock stock = StockFor(Series::E96);
  const double t = 3 * 3600;
  const auto bipolar = FitDrawnMonostable({t, 9, 0.01, 0}, stock, TimerFamily::NE555);
  EXPECT_TRUE(bipolar.empty() || !bipolar[0].standing.meetsGoal);
  // The ICM7555's datasheet bounds its input current only by the 10 nA its
  // other pins may leak: across megohms that moves the timing by percents,
  // so it is not fitted for three hours either.
  const auto icm = FitDrawnMonostable({t, 9, 0.01, 0}, stock, TimerFamily::ICM7555);
  EXPECT_TRUE(icm.empty() || !icm[0].standing.meetsGoal);
  for (TimerFamily cmos : {TimerFamily::TLC555}) {
    const auto fit = FitDrawnMonostable({t, 9, 0.01, 0}, stock, cmos);
    ASSERT_FALSE(fit.empty());
    EXPECT_TRUE(fit[0].standing.meetsGoal);
    const MonostableParts parts = DrawnMonostableParts(fit[0].parts, 9, cmos);
    EXPECT_GT(parts.r1 + parts.r3, LargestTimingResistance(TimerFamily::NE555, 9));
    EXPECT_LE(parts.c2, 1000e-6);
    EXPECT_TRUE(FittedMonostableCodes(parts, t).empty());
  }
}

}  // namespace
}  // namespace trilloben
