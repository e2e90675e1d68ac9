// Fits of the drawn astable: targets across the range in each tolerance
// class, duty cycles, the ranking of alternatives, the slow diode and the
// refusals. Every figure is checked on the analysis's own account of what
// the chosen parts deliver, stepping R3 finely along its track.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "analysis/warnings.h"
#include "circuits/astable/fit_search.h"
#include "circuits/astable/warnings.h"
#include "drawn/fit_support.h"
#include "fit/series.h"

namespace trilloben {
namespace {

TEST(FitAstable, DeliversAtHalfTrackAndTrimsAcrossTheSpread) {
  for (const ClassCase& k : kClasses) {
    const FitStock stock = StockFor(k.series);
    for (double f : {1.0, 7.0, 100.0, 1000.0, 3300.0, 20e3, 50e3}) {
      SCOPED_TRACE(testing::Message() << SeriesName(k.series) << " at " << f << " Hz");
      const auto fit = FitDrawnAstable({f, std::nullopt, k.spread, 0}, stock, 9, TimerFamily::NE555,
                                       DiodeKind::D1N4148);
      ASSERT_EQ(fit.size(), 1u);
      const OscillatorCandidate& best = fit[0];
      EXPECT_TRUE(best.standing.meetsGoal && best.standing.coversSpread);
      const AstableParts parts =
          DrawnAstableParts(best.parts, 9, TimerFamily::NE555, DiodeKind::D1N4148);
      ExpectGoal(DeliveredAstable(parts, 0.5).frequency,
                 Trim([&](double x) { return DeliveredAstable(parts, x).frequency; }), f, k.spread);
      EXPECT_TRUE(InStock(stock.resistors, parts.r1) && InStock(stock.resistors, parts.r2));
      EXPECT_TRUE(InStock(stock.pots, parts.r3) && InStock(stock.capacitors, parts.c1));
      EXPECT_LE(parts.r3, 25e3);  // beside the 1N4148's junction on an NE555
      EXPECT_TRUE(AstableHolds(parts));
      const auto codes = Codes(AstableWarnings(parts, f));
      EXPECT_TRUE(codes.empty()) << *codes.begin();
      for (std::size_t i = 0; i < kFitSettings.size(); ++i)
        EXPECT_EQ(best.runs[i].frequency, DeliveredAstable(parts, kFitSettings[i]).frequency);
    }
  }
}

// The 1N4001's stored charge (5.7 us, twice that at the slow end of its
// spread) drags pins 2 and 6 down for TT ln(1 + IF / IR) after each fall of
// pin 7, IR what C1 drives back through R3: past half the fastest
// comparator's 50 ns once R3 passes some tens of ohms at a kilohertz. So a
// fit with it keeps R3 that small, delivers at half track and says its trim
// cannot cover the spread, or finds nothing; never parts that spike.
TEST(FitAstable, TheSlowDiodeKeepsThePotClearOfTheTriggerOrFindsNothing) {
  for (const ClassCase& k : kClasses) {
    const FitStock stock = StockFor(k.series);
    for (double f : {1.0, 100.0, 1000.0}) {
      SCOPED_TRACE(testing::Message() << SeriesName(k.series) << " at " << f << " Hz");
      const auto fit = FitDrawnAstable({f, std::nullopt, k.spread, 0}, stock, 9, TimerFamily::NE555,
                                       DiodeKind::D1N4001);
      if (fit.empty()) continue;
      const AstableParts parts =
          DrawnAstableParts(fit[0].parts, 9, TimerFamily::NE555, DiodeKind::D1N4001);
      EXPECT_TRUE(AstableHolds(parts));
      for (const double x : kPotSettings)
        EXPECT_LE(DiodeKnockTime(parts, x), 0.5 * kFastestResponse) << x;
      const auto trim = Trim([&](double x) { return DeliveredAstable(parts, x).frequency; });
      EXPECT_EQ(fit[0].standing.coversSpread,
                trim.first <= f * (1 - k.spread) && trim.second >= f * (1 + k.spread));
    }
  }
}

TEST(FitAstable, DutyAtHalfTrackWithinTwoPoints) {
  const FitStock stock = StockFor(Series::E24);
  for (double duty : {0.05, 0.10, 0.25, 0.50, 0.66, 0.90, 0.95}) {
    for (double f : {2.0, 1000.0, 40e3}) {
      SCOPED_TRACE(testing::Message() << duty << " at " << f << " Hz");
      const auto fit =
          FitDrawnAstable({f, duty, 0.05, 0}, stock, 9, TimerFamily::NE555, DiodeKind::D1N4148);
      // At 5 % of 25 us the high time is 1.25 us (2.5 us at 10 %; the low
      // time likewise at 90 and 95 %), and the comparator's 50 to 200 ns
      // lengthens each half by its response and the overshoot that follows:
      // the period moves by some 5 % across the spread, which leaves the
      // standard values almost nothing of the 3 % at every corner. At 5 %
      // and 95 % no parts land, nor at 10 % in E24; at 90 % 13k, 1k6, a
      // 100 ohm pot and 2.2 nF land within 2.7 % at every corner, as ngspice
      // confirms.
      if (f == 40e3 && (duty <= 0.10 || duty >= 0.95)) {
        EXPECT_TRUE(fit.empty());
        continue;
      }
      ASSERT_FALSE(fit.empty());
      const AstableParts parts =
          DrawnAstableParts(fit[0].parts, 9, TimerFamily::NE555, DiodeKind::D1N4148);
      EXPECT_LE(AstableLanding(parts, f), kFitLandingAcrossSpread);
      const AstableDelivery half = DeliveredAstable(parts, 0.5);
      EXPECT_TRUE(fit[0].standing.meetsGoal);
      EXPECT_NEAR(half.duty, duty, 0.02);
      EXPECT_LE(std::abs(half.frequency / f - 1), 0.02);
    }
  }
}

// One rule orders the chosen design and its alternatives alike: the trim's
// standing first (fine, covering, reaching, none), then the error's size.
int TrimRank(const FitStanding& s) { return !s.meetsGoal ? 3 : s.fineTrim ? 0 : s.coversSpread ? 1 : 2; }

TEST(FitAstable, AlternativesAreDistinctAndFollowTheChosenUnderOneRule) {
  const auto fit = FitDrawnAstable({440, std::nullopt, 0.10, 10}, StockFor(Series::E12), 12,
                                   TimerFamily::NE555, DiodeKind::D1N4148);
  ASSERT_EQ(fit.size(), 11u);
  std::set<std::tuple<double, double, double, double>> seen;
  for (std::size_t i = 0; i < fit.size(); ++i) {
    const OscillatorCandidate& c = fit[i];
    EXPECT_TRUE(seen.insert({c.parts.r1, c.parts.r2, c.parts.pot, c.parts.c}).second) << i;
    EXPECT_TRUE(c.standing.meetsGoal) << i;
    const AstableParts parts =
        DrawnAstableParts(c.parts, 12, TimerFamily::NE555, DiodeKind::D1N4148);
    EXPECT_TRUE(AstableHolds(parts)) << i;
    EXPECT_DOUBLE_EQ(c.standing.error, DeliveredAstable(parts, 0.5).frequency / 440 - 1) << i;
    if (i >= 1) {
      const FitStanding& before = fit[i - 1].standing;
      EXPECT_LE(std::make_pair(TrimRank(before), std::abs(before.error)),
                std::make_pair(TrimRank(c.standing), std::abs(c.standing.error)))
          << i;
    }
  }
}

// Asked for the best first and for more later, a ranking gives what one
// asked for all at once gives, and judges no candidate twice.
TEST(FitAstable, ARankingAskedAgainGivesTheSameAndJudgesOnce) {
  const OscillatorAsk ask{440, std::nullopt, 0.10, 0};
  const FitStock stock = StockFor(Series::E12);
  const FitLimits limits = AstableFitLimits(TimerFamily::NE555, 12, DiodeKind::D1N4148);
  const OscillatorModel model = DrawnAstableModel(12, TimerFamily::NE555, DiodeKind::D1N4148);
  std::map<std::tuple<double, double, double, double>, int> judged;
  // Every other candidate fails, so the ranking must look past some.
  const OscillatorCheck holds = [&](const OscillatorChoice& c) {
    const int n = ++judged[{c.r1, c.r2, c.pot, c.c}];
    return (judged.size() + static_cast<std::size_t>(n)) % 2 == 0;
  };
  const auto key = [](const OscillatorCandidate& c) {
    return std::make_tuple(c.parts.r1, c.parts.r2, c.parts.pot, c.parts.c, c.runs[0].frequency,
                           c.runs[1].frequency, c.runs[2].frequency, c.standing.error);
  };
  OscillatorRanking ranking = RankOscillator(ask, stock, limits, model, holds);
  const auto best = ranking.Best(0);
  const auto more = ranking.Best(6);
  const auto again = ranking.Best(3);
  for (const auto& [parts, times] : judged) EXPECT_EQ(times, 1);
  judged.clear();
  OscillatorAsk all = ask;
  all.alternatives = 6;
  const auto once = FitOscillator(all, stock, limits, model, holds);
  ASSERT_EQ(once.size(), 7u);
  ASSERT_EQ(best.size(), 1u);
  ASSERT_EQ(more.size(), once.size());
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(key(best[0]), key(once[0]));
  for (std::size_t i = 0; i < once.size(); ++i) {
    EXPECT_EQ(key(more[i]), key(once[i])) << i;
    if (i < again.size()) {
      EXPECT_EQ(key(again[i]), key(once[i])) << i;
    }
  }
}

// Judged many at once (on several threads) or one at a time, the ranking
// keeps the same candidates in the same order.
TEST(FitAstable, ManyJudgedTogetherKeepWhatOneByOneKeeps) {
  const OscillatorAsk ask{1000, std::nullopt, 0.05, 0};
  const FitStock stock = StockFor(Series::E24);
  const FitLimits limits = AstableFitLimits(TimerFamily::NE555, 9, DiodeKind::D1N4001);
  const OscillatorModel model = DrawnAstableModel(9, TimerFamily::NE555, DiodeKind::D1N4001);
  // A check that fails about a third of the candidates, by their values alone.
  const OscillatorCheck holds = [](const OscillatorChoice& c) {
    return static_cast<long long>(c.r1 + c.r2 + c.pot) % 3 != 0;
  };
  OscillatorRanking together = RankOscillator(ask, stock, limits, model, holds);
  OscillatorRanking single = RankOscillator(ask, stock, limits, model, holds);
  const auto many = together.Best(120);
  ASSERT_GT(many.size(), 60u);
  std::vector<OscillatorCandidate> stepped;
  for (int n = 0; n <= 120; ++n) stepped = single.Best(n);
  ASSERT_EQ(stepped.size(), many.size());
  for (std::size_t i = 0; i < many.size(); ++i) {
    EXPECT_EQ(many[i].parts.r1, stepped[i].parts.r1) << i;
    EXPECT_EQ(many[i].parts.r2, stepped[i].parts.r2) << i;
    EXPECT_EQ(many[i].parts.pot, stepped[i].parts.pot) << i;
    EXPECT_EQ(many[i].parts.c, stepped[i].parts.c) << i;
  }
}

// Every judgement is made once, and one that throws is thrown to the caller,
// not out of its thread.
TEST(FitJudgeTogether, JudgesEachOnceAndPassesAFailureBack) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{500}}) {
    std::vector<std::atomic<int>> judged(count);
    JudgeTogether(count, [&](std::size_t i) { ++judged[i]; });
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(judged[i].load(), 1) << count << ": " << i;
  }
  EXPECT_THROW(JudgeTogether(500, [](std::size_t i) {
                 if (i == 321) throw std::runtime_error("judged badly");
               }),
               std::runtime_error);
}

// A stock of small pots cannot trim the large resistors of a slow astable
// across a 10 % spread: the fit still delivers and says so.
TEST(FitAstable, SaysWhenTheTrimCannotCoverTheSpread) {
  FitStock stock = StockFor(Series::E96);
  stock.pots = {100};
  const auto fit =
      FitDrawnAstable({1, std::nullopt, 0.10, 0}, stock, 9, TimerFamily::NE555, DiodeKind::D1N4001);
  ASSERT_EQ(fit.size(), 1u);
  EXPECT_FALSE(fit[0].standing.coversSpread);
  EXPECT_LE(std::abs(fit[0].standing.error), 0.02);
  EXPECT_LT(fit[0].standing.trimHighest / fit[0].standing.trimLowest, 1.02);
}

// The 1N4001's 5.7 us transit time against the output's high time: 2 % of
// it at most, so 1.75 kHz at the drawn 50 %, less at a shorter high time.
TEST(FitAstable, ADiodeTooSlowForTheAskIsNotFitted) {
  const struct {
    DiodeKind diode;
    double frequency;
    double duty;
    bool tooSlow;
  } cases[] = {{DiodeKind::D1N4001, 1700, 0.5, false}, {DiodeKind::D1N4001, 1800, 0.5, true},
               {DiodeKind::D1N4001, 20e3, 0.5, true},  {DiodeKind::D1N4001, 1000, 0.10, true},
               {DiodeKind::D1N4001, 3000, 0.90, false}, {DiodeKind::D1N4148, 50e3, 0.05, false},
               {DiodeKind::None, 100e3, 0.05, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Diode(c.diode).name << " at " << c.frequency << " Hz, duty "
                                    << c.duty);
    EXPECT_EQ(DiodeTooSlowToFit(c.diode, c.frequency, c.duty), c.tooSlow);
  }
  EXPECT_NEAR(DiodeRecoveryShare(DiodeKind::D1N4001, 20e3, 0.5), 5.7e-6 * 20e3 / 0.5, 1e-12);
}

// Where nothing holds, the refusal names only what was tried and does fit.
TEST(FitAstable, ARefusalNamesWhatFitsInstead) {
  const FitStock stock = StockFor(Series::E24);
  const OscillatorAsk ask{47e3, std::nullopt, 0.05, 0};
  ASSERT_TRUE(FitDrawnAstable(ask, stock, 9, TimerFamily::ICM7555, DiodeKind::None).empty());
  const std::string remedy = AstableNoFitRemedy(ask, stock, 9, TimerFamily::ICM7555, DiodeKind::None);
  struct Named {
    const char* option;
    FitStock stock;
    TimerFamily timer;
  };
  FitStock e12 = stock, e96 = stock;
  e12.capacitors = SeriesValues(Series::E12, kSeriesCapacitorLowest, kSeriesCapacitorHighest);
  e96.resistors = SeriesValues(Series::E96, kSeriesResistorLowest, kSeriesResistorHighest);
  const Named named[] = {{"--cap-series E12", e12, TimerFamily::ICM7555},
                         {"--tolerance 1", e96, TimerFamily::ICM7555},
                         {"--timer TLC555", stock, TimerFamily::TLC555},
                         {"--timer NE555", stock, TimerFamily::NE555}};
  for (const Named& n : named) {
    const auto fit = FitDrawnAstable(ask, n.stock, 9, n.timer, DiodeKind::None);
    EXPECT_EQ(remedy.find(n.option) != std::string::npos, !fit.empty() && fit[0].standing.meetsGoal)
        << n.option << ": " << remedy;
  }
  EXPECT_NE(remedy.find("--cap-series E12"), std::string::npos) << remedy;
}

TEST(FitAstable, NothingToChooseFromGivesNothing) {
  FitStock stock = StockFor(Series::E24);
  stock.capacitors = {2200e-6};  // above the limit
  EXPECT_TRUE(FitDrawnAstable({1000, std::nullopt, 0.05, 3}, stock, 9, TimerFamily::NE555,
                              DiodeKind::D1N4001)
                  .empty());
  EXPECT_TRUE(FitDrawnAstable({0, std::nullopt, 0.05, 3}, StockFor(Series::E24), 9,
                              TimerFamily::NE555, DiodeKind::D1N4001)
                  .empty());
}

}  // namespace
}  // namespace trilloben
