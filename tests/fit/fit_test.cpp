// Fits of the drawn circuits: targets across the ranges in each tolerance
// class, duty cycles, the ranking of alternatives, the trigger network, the
// timer's limits. Every figure is checked on the analysis's own account of
// what the chosen parts deliver, stepping R3 finely along its track.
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
#include "fit/series.h"

namespace trilloben {
namespace {

const std::vector<double> kPots = {100,  200,   500,   1e3,   2e3, 5e3, 10e3, 20e3,
                                   50e3, 100e3, 200e3, 500e3, 1e6, 2e6, 5e6};

FitStock StockFor(Series resistors) {
  return {SeriesValues(resistors, kSeriesResistorLowest, kSeriesResistorHighest), kPots,
          SeriesValues(Series::E6, kSeriesCapacitorLowest, kSeriesCapacitorHighest)};
}

struct ClassCase {
  Series series;
  double spread;
};
constexpr ClassCase kClasses[] = {{Series::E96, 0.01}, {Series::E24, 0.05}, {Series::E12, 0.10}};

bool InStock(const std::vector<double>& list, double v) {
  return std::binary_search(list.begin(), list.end(), v);
}

// The least and most delivered anywhere along the track, in 1 % steps.
template <typename At>
std::pair<double, double> Trim(At at) {
  double lo = at(0), hi = lo;
  for (int i = 1; i <= 100; ++i) {
    lo = std::min(lo, at(i / 100.0));
    hi = std::max(hi, at(i / 100.0));
  }
  return {lo, hi};
}

std::set<std::string_view> Codes(const std::vector<Warning>& warnings) {
  std::set<std::string_view> codes;
  for (const Warning& w : warnings) codes.insert(WarningCodeName(w.code));
  return codes;
}

// The drawn trigger couples the Trigger terminal through C1, so releasing a
// held press kicks pin 2 towards twice the supply whatever values a fit
// chooses (a clamp diode is the remedy, not another value), and that
// warning stays; it never goes past twice the supply. Nothing else is left
// to warn about.
std::set<std::string_view> FittedMonostableCodes(const MonostableParts& parts, double asked) {
  EXPECT_LE(PressedTrigger(parts, 0.5, kUsualPress).pin2OnRelease, 2 * parts.supply);
  auto codes = Codes(MonostableWarnings(parts, asked));
  codes.erase("trigger-above-supply");
  return codes;
}

void ExpectGoal(double delivered, std::pair<double, double> trim, double asked, double spread) {
  EXPECT_LE(std::abs(delivered / asked - 1), 0.02);
  EXPECT_LE(trim.first, asked * (1 - spread));
  EXPECT_GE(trim.second, asked * (1 + spread));
}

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

// Each timer on its supply range: within its limits and without a warning.
TEST(FitDrawn, FollowsTheTimerAndItsSupply) {
  const FitStock stock = StockFor(Series::E24);
  const struct {
    TimerFamily timer;
    double supply;
  } cases[] = {{TimerFamily::NE555, 5},   {TimerFamily::NE555, 15},  {TimerFamily::TLC555, 3},
               {TimerFamily::TLC555, 12}, {TimerFamily::ICM7555, 5}, {TimerFamily::ICM7555, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Timer(c.timer).name << " on " << c.supply << " V");
    const double largest = LargestTimingResistance(c.timer, c.supply);
    const auto astable = FitDrawnAstable({1000, std::nullopt, 0.05, 0}, stock, c.supply, c.timer,
                                         DiodeKind::D1N4148);
    ASSERT_FALSE(astable.empty());
    EXPECT_TRUE(astable[0].standing.fineTrim);
    const AstableParts a =
        DrawnAstableParts(astable[0].parts, c.supply, c.timer, DiodeKind::D1N4148);
    EXPECT_LE(a.r1 + a.r2 + a.r3, largest);
    EXPECT_TRUE(AstableWarnings(a, 1000).empty());
    const auto mono = FitDrawnMonostable({1, c.supply, 0.05, 0}, stock, c.timer);
    ASSERT_FALSE(mono.empty());
    EXPECT_TRUE(mono[0].standing.fineTrim);
    const MonostableParts m = DrawnMonostableParts(mono[0].parts, c.supply, c.timer);
    EXPECT_LE(m.r1 + m.r3, largest);
    EXPECT_TRUE(FittedMonostableCodes(m, 1).empty());
  }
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

namespace trilloben {
namespace {

// Without a pot the fixed resistors alone land within the goal at every
// setting; no trim is claimed.
TEST(FitUntrimmed, NoPotAndWithinTheGoal) {
  FitStock stock = StockFor(Series::E96);
  stock.untrimmed = true;
  for (double f : {1.0, 1000.0, 20e3}) {
    SCOPED_TRACE(testing::Message() << f << " Hz");
    const auto fit = FitDrawnAstable({f, std::nullopt, 0.01, 0}, stock, 9, TimerFamily::NE555, DiodeKind::D1N4148);
    ASSERT_FALSE(fit.empty());
    const AstableParts parts = DrawnAstableParts(fit[0].parts, 9, TimerFamily::NE555, DiodeKind::D1N4148);
    EXPECT_EQ(parts.r3, 0);
    EXPECT_TRUE(fit[0].standing.meetsGoal && !fit[0].standing.coversSpread);
    for (double x : {0.0, 1.0}) EXPECT_LE(std::abs(DeliveredAstable(parts, x).frequency / f - 1), 0.02);
  }
  for (double pulse : {1e-3, 1.0}) {
    SCOPED_TRACE(testing::Message() << pulse << " s");
    const auto fit = FitDrawnMonostable({pulse, 9, 0.01, 0}, stock, TimerFamily::NE555);
    ASSERT_FALSE(fit.empty());
    const MonostableParts parts = DrawnMonostableParts(fit[0].parts, 9, TimerFamily::NE555);
    EXPECT_EQ(parts.r3, 0);
    EXPECT_TRUE(fit[0].standing.meetsGoal && !fit[0].standing.coversSpread);
    EXPECT_LE(std::abs(DeliveredMonostable(parts, 0.5).pulse / pulse - 1), 0.02);
  }
}

}  // namespace
}  // namespace trilloben
