// Fits of both drawn circuits: each timer on its supply range, and the
// fixed resistors alone without a pot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "analysis/warnings.h"
#include "circuits/astable/fit_search.h"
#include "circuits/astable/warnings.h"
#include "circuits/monostable/fit_search.h"
#include "circuits/monostable/warnings.h"
#include "drawn/fit_support.h"
#include "fit/series.h"

namespace trilloben {
namespace {

// Each timer on its supply range: within its limits and without a warning.
TEST(FitDrawn, FollowsTheTimerAndItsSupply) {
  // The E24 resistors go with the 0.05 spread asked of both fits below.
  const FitStock stock = StockFor(Series::E24);
  const struct {
    TimerFamily timer;
    double supply;
  } cases[] = {{TimerFamily::NE555, 5},   {TimerFamily::NE555, 15},  {TimerFamily::TLC555, 3},
               {TimerFamily::TLC555, 12}, {TimerFamily::ICM7555, 5}, {TimerFamily::ICM7555, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Timer(c.timer).name << " on " << c.supply << " V");
    // The limit depends on the supply as well as the timer: for the NE555 it is about 3.33 Mohm at
    // 5 V and 10 Mohm at 15 V.
    const double largest = LargestTimingResistance(c.timer, c.supply);
    const auto astable = FitDrawnAstable({1000, std::nullopt, 0.05, 0}, stock, c.supply, c.timer,
                                         DiodeKind::D1N4148);
    // An empty fit has to stop the test here, since the lines below index its first entry. It also
    // ends the loop, so later cases don't run.
    ASSERT_FALSE(astable.empty());
    EXPECT_TRUE(astable[0].standing.fineTrim);
    const AstableParts a =
        DrawnAstableParts(astable[0].parts, c.supply, c.timer, DiodeKind::D1N4148);
    // The whole pot is counted, which is the largest resistance any wiper setting can give.
    EXPECT_LE(a.r1 + a.r2 + a.r3, largest);
    EXPECT_TRUE(AstableWarnings(a, 1000).empty());
    // Here the supply is part of the goal, while the astable's fit takes it as a separate
    // argument.
    const auto mono = FitDrawnMonostable({1, c.supply, 0.05, 0}, stock, c.timer);
    ASSERT_FALSE(mono.empty());
    EXPECT_TRUE(mono[0].standing.fineTrim);
    const MonostableParts m = DrawnMonostableParts(mono[0].parts, c.supply, c.timer);
    EXPECT_LE(m.r1 + m.r3, largest);
    EXPECT_TRUE(FittedMonostableCodes(m, 1).empty());
  }
}

// Without a pot the fixed resistors alone land within the goal at every
// setting; no trim is claimed.
TEST(FitUntrimmed, NoPotAndWithinTheGoal) {
  FitStock stock = StockFor(Series::E96);
  // The stock still lists pots; this flag is what makes the fit leave them out.
  stock.untrimmed = true;
  for (double f : {1.0, 1000.0, 20e3}) {
    SCOPED_TRACE(testing::Message() << f << " Hz");
    const auto fit = FitDrawnAstable({f, std::nullopt, 0.01, 0}, stock, 9, TimerFamily::NE555, DiodeKind::D1N4148);
    ASSERT_FALSE(fit.empty());
    const AstableParts parts = DrawnAstableParts(fit[0].parts, 9, TimerFamily::NE555, DiodeKind::D1N4148);
    EXPECT_EQ(parts.r3, 0);
    EXPECT_TRUE(fit[0].standing.meetsGoal && !fit[0].standing.coversSpread);
    // With r3 at 0 the wiper can't matter, so both ends of the track must land within 2 %: 980 to
    // 1020 Hz for an ask of 1000.
    for (double x : {0.0, 1.0}) EXPECT_LE(std::abs(DeliveredAstable(parts, x).frequency / f - 1), 0.02);
  }
  for (double pulse : {1e-3, 1.0}) {
    SCOPED_TRACE(testing::Message() << pulse << " s");
    const auto fit = FitDrawnMonostable({pulse, 9, 0.01, 0}, stock, TimerFamily::NE555);
    ASSERT_FALSE(fit.empty());
    const MonostableParts parts = DrawnMonostableParts(fit[0].parts, 9, TimerFamily::NE555);
    EXPECT_EQ(parts.r3, 0);
    EXPECT_TRUE(fit[0].standing.meetsGoal && !fit[0].standing.coversSpread);
    // One setting is enough here, r3 having just been shown to be 0.
    EXPECT_LE(std::abs(DeliveredMonostable(parts, 0.5).pulse / pulse - 1), 0.02);
  }
}

}  // namespace
}  // namespace trilloben
