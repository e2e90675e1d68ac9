// The spread worked by hand for two designs whose timing scales with R C
// (no diode, no trimmer, R3 at 0, the supply only through the timer's own
// drift), and the trim's cover.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <vector>

#include "circuits/astable/spread.h"
#include "circuits/monostable/spread.h"
#include "spread/figures.h"
#include "spread/spread.h"

namespace trilloben {
namespace {

const std::array<double, 1> kAtZero{0};

// The 1 kHz class 5 worked example's values, R1 = R2 = 13 kΩ, C1 = 100 nF
// polyester film, no diode, NE555 astable, 9 V: the period scales as
// (R1 + 2 R2) C times the timer's factor. Relative to f0, its delivered
// frequency at 25 °C and 9 V:
//
// typical, 35 °C, every source nominal: R × (1 - 250 ppm × 10), C × (1 +
// 400 ppm × 10): f0 / (0.9975 × 1.004) = 0.998512 f0.
//
// max: R -5 %, C -10 %, timer -2.25 %, its supply drift +0.3 %/V at 8.1 V
// (-0.27 %). At 70 °C (+45 °C): R -500 ppm (-2.25 %), C +200 ppm (+0.9 %),
// timer -150 ppm (-0.675 %): 0.9775 × 1.009 × 0.99325 = 0.97965; at 0 °C
// (-25 °C): R 0 ppm, C +600 ppm (-1.5 %), timer +150 ppm (-0.375 %):
// 0.98131, so 70 °C. f0 / (0.95 × 0.9 × 0.9775 × 0.9973 × 0.97965) =
// 1.22467 f0.
//
// min: R +5 %, C +10 %, timer +2.25 %, +0.27 %. At 70 °C: R 0 ppm, C +600
// ppm (+2.7 %), timer +150 ppm (+0.675 %): 1.03393; at 0 °C: R -500 ppm
// (+1.25 %), C +200 ppm (-0.5 %), timer -150 ppm (+0.375 %): 1.01122, so
// 70 °C again. f0 / (1.05 × 1.1 × 1.0225 × 1.0027 × 1.03393) = 0.816756 f0.
//
// ±3σ, worked on ln f, where the factors add: 1/C, 1/(R1 + 2 R2) by share
// and 1/timer each add -ln(1 + x), x normal with σ t = band/3 (by share),
// whose mean is t²/2, variance t² + 5t⁴/2 and third cumulant 3t⁴: C t =
// 0.033333, R2 0.011111, R1 0.005556, timer 0.0075. The rest are nearly
// linear, relative σ: temperature (-250 + 400) ppm × 35/3 = 0.00175; the
// coefficients at 10 °C above 25: R1 0.000278, R2 0.000556, C 0.000667,
// timer 0.0005; their product terms with the temperature (band/3 × 35/3,
// R1 and R2 by share): 0.000324, 0.000648, 0.000778, 0.000583; the supply
// drift's with the supply 0.003/3 × 0.9/3 = 0.0003. σ 0.036476, mean
// 0.000661, skew 0.07751; Cornish and Fisher at ±3, w = z + (z² - 1) γ/6 -
// (2z³ - 5z) γ²/36: 3.09668 and -2.89680, so typical × exp(0.000661 + σ w):
// 1.120329 and 0.900540.
TEST(SpreadByHand, TheAstableWithoutDiodeScalesWithItsParts) {
  AstableParts a;
  a.r1 = 13e3;
  a.r2 = 13e3;
  a.r3 = 0;
  a.c1 = 100e-9;
  a.supply = 9;
  a.diode = DiodeKind::None;
  SpreadParts kinds{0.05, "carbon film", 0.10, 0.10, CapacitorKind::PolyesterFilm};
  const Spread s = AstableSpread(a, kinds, DefaultBands(9), kAtZero, std::nullopt);
  const double f0 = DeliveredAstable(a, 0).frequency;
  ASSERT_EQ(s.runs.size(), 1u);
  const SpreadRun& run = s.runs[0];
  ASSERT_TRUE(run.works);
  EXPECT_NEAR(run.typical / f0, 0.998512, 2e-4);
  EXPECT_NEAR(run.max / f0, 1.22467, 1e-3);
  EXPECT_NEAR(run.min / f0, 0.816756, 1e-3);
  EXPECT_NEAR(run.sigmaHigh / run.typical, 1.120329, 1e-3);
  EXPECT_NEAR(run.sigmaLow / run.typical, 0.900540, 1e-3);
  // The duty, (R1 + R2) / (R1 + 2 R2) = 2/3 at nominal, less pin 7's own
  // share (d0), which moves little. Highest with R1 +5 %, R2 -5 %, and at
  // 70 °C R2 -500 ppm (-2.25 %), R1 0 ppm: 25.722 / 37.794 = 0.68059
  // (at 0 °C R1 +1.25 %: 0.6794); lowest with R1 -5 %, R2 +5 %, at 70 °C R1
  // -2.25 %: 25.722 / 39.372 = 0.65331 (at 0 °C 0.65441).
  // The model's pin 6 current and pin capacitance, which the hand relation
  // leaves out, move the corners' duty by up to 0.04 points more.
  const double d0 = DeliveredAstable(a, 0).duty;
  EXPECT_NEAR(run.dutyMax - d0, 0.68059 - 2.0 / 3, 4.5e-4);
  EXPECT_NEAR(run.dutyMin - d0, 0.65331 - 2.0 / 3, 4.5e-4);
  EXPECT_FALSE(s.trimCovers.has_value());
  // No trimmer, so no trimmer among the sources.
  for (const SpreadSource& source : s.sources) EXPECT_EQ(source.name.find("R3"), std::string::npos) << source.name;
}

// A monostable, R1 = 100 kΩ metal film ±1 %, C2 = 1 µF polyester film ±10 %,
// NE555, 9 V: the pulse scales as R1 C2 times the timer's factor, and each
// source's secant is its own band. Relative to P0 at 25 °C and 9 V:
//
// typical: C +400 ppm × 10 °C: 1.004 P0.
//
// max: R +1 %, C +10 %, timer +3 %, its supply drift 0.5 %/V over 0.9 V
// (+0.45 %). At 70 °C: R +50 ppm (+0.225 %), C +600 ppm (+2.7 %), timer
// +50 ppm (+0.225 %): 1.031627; at 0 °C 0.997489; so 1.01 × 1.1 × 1.03 ×
// 1.0045 × 1.031627 = 1.185834 P0.
//
// min: R -1 %, C -10 %, timer -3 %, -0.45 %. At 70 °C: R -50 ppm, C +200
// ppm, timer -50 ppm: 1.004462; at 0 °C: R +50 ppm (-0.125 %), C +600 ppm
// (-1.5 %), timer +50 ppm (-0.125 %): 0.982540; so 0.99 × 0.9 × 0.97 ×
// 0.9955 × 0.982540 = 0.845359 P0.
//
// ±3σ on ln P: C, R1 and the timer each add ln(1 + x), mean -t²/2,
// variance t² + 5t⁴/2, third cumulant -3t⁴, with t: C 0.033333, timer 0.01,
// R1 0.003333; nearly linear, relative σ: temperature 400 ppm / 1.004 ×
// 35/3 = 0.004648; the coefficients at 10 °C: R 0.000167, C 0.000664,
// timer 0.000167; product terms: R 0.000194, C 0.000775, timer 0.000194,
// supply drift 0.0005. σ 0.035332, mean -0.000611, skew -0.08466: typical
// × 1.106412 and 0.895546.
TEST(SpreadByHand, TheMonostableScalesWithItsParts) {
  MonostableParts m;
  m.r1 = 100e3;
  m.r3 = 0;
  m.c2 = 1e-6;
  m.supply = 9;
  m.r2 = 90e3;
  SpreadParts kinds{0.01, "metal film", 0.10, 0.10, CapacitorKind::PolyesterFilm};
  const Spread s = MonostableSpread(m, kinds, DefaultBands(9), kAtZero, std::nullopt);
  const double p0 = DeliveredMonostable(m, 0).pulse;
  const SpreadRun& run = s.runs.at(0);
  ASSERT_TRUE(run.works);
  EXPECT_NEAR(run.typical / p0, 1.004, 2e-4);
  EXPECT_NEAR(run.max / p0, 1.185834, 1e-3);
  EXPECT_NEAR(run.min / p0, 0.845359, 1e-3);
  EXPECT_NEAR(run.sigmaHigh / run.typical, 1.106412, 1e-3);
  EXPECT_NEAR(run.sigmaLow / run.typical, 0.895546, 1e-3);
}

// The bands given move the spread: a wider supply only through the timer's
// drift with supply, a cold-only band below 25 °C flips the coefficients'
// worst edges.
TEST(SpreadBands, TheSupplyAndTemperatureBandsAreTheOnesGiven) {
  MonostableParts m;
  m.r1 = 100e3;
  m.c2 = 1e-6;
  m.r2 = 90e3;
  m.timer = TimerFamily::TLC555;
  SpreadParts kinds{0.01, "metal film", 0.10, 0.05, CapacitorKind::C0G};
  const Spread narrow = MonostableSpread(m, kinds, {8.5, 9.5, 20, 30}, kAtZero, std::nullopt);
  const Spread wide = MonostableSpread(m, kinds, {5, 13, 20, 30}, kAtZero, std::nullopt);
  const double p0 = DeliveredMonostable(m, 0).pulse;
  // C0G 0 ± 30, metal film ±50, TLC555 ±75 ppm/°C at 20 °C to 30 °C: 0.155 % at most
  // each way; TLC555 0.5 %/V over ±0.5 V and ±4 V.
  EXPECT_NEAR(narrow.runs[0].max / p0, 1.01 * 1.05 * 1.03 * 1.0025 * (1 + 5 * 155e-6), 1e-3);
  EXPECT_NEAR(wide.runs[0].max / p0, 1.01 * 1.05 * 1.03 * 1.02 * (1 + 5 * 155e-6), 1e-3);
  EXPECT_EQ(wide.bands.supplyLow, 5);
  EXPECT_EQ(wide.bands.temperatureHigh, 30);
}

// The trim covers the spread when R3's track moves the frequency by more
// than the worst builds stray; a small R3 beside R1 and R2 cannot.
TEST(SpreadTrim, CoversOnlyWhenTheTrackOutrunsTheSpread) {
  AstableParts a;
  a.r1 = 10e3;
  a.r2 = 10e3;
  a.c1 = 100e-9;
  a.diode = DiodeKind::None;
  SpreadParts kinds{0.01, "metal film", 0.10, 0.05, CapacitorKind::PolyesterFilm};
  const std::array<double, 3> pots{0, 0.5, 1};
  a.r3 = 1e3;  // moves the frequency by about 10 % over its track
  const double small = DeliveredAstable(a, 0.5).frequency;
  EXPECT_EQ(AstableSpread(a, kinds, DefaultBands(9), pots, small).trimCovers, false);
  a.r3 = 5e3;  // by some 3 times
  const double large = DeliveredAstable(a, 0.5).frequency;
  EXPECT_EQ(AstableSpread(a, kinds, DefaultBands(9), pots, large).trimCovers, true);
}

// Every timing capacitor type the bill of materials names is one the spread
// knows.
TEST(SpreadFigures, EveryTimingCapacitorTypeIsKnown) {
  for (const char* type : {"C0G (NP0) ceramic", "polyester film", "aluminium electrolytic"})
    EXPECT_TRUE(CapacitorKindNamed(type).has_value()) << type;
  EXPECT_FALSE(CapacitorKindNamed("X7R ceramic").has_value());
}

}  // namespace
}  // namespace trilloben

namespace trilloben {
namespace {

// A guarantee, checked build by build without the spread's own search, on
// 1 kHz class 5 parts (R1 1.6 kΩ, R2 1.8 kΩ, R3 500 Ω, C1 470 nF film,
// 1N4001, NE555, 9 V). Every build at the corners of its tolerances is
// trimmed onto 1 kHz at 35 °C and 9 V by bisection on R3's setting, and then
// driven over every corner of the temperature, the supply and each
// coefficient: the most any strays is the worst case the guarantee is
// judged on. (Judged at the untrimmed nominal build alone it came out
// 4.86 %, and these parts were guaranteed within 5 %: the builds trimmed to
// R3's ends drift further.)
TEST(SpreadGuarantee, EveryTrimmedBuildKeepsWithinItsWorstCase) {
  AstableParts a;
  a.r1 = 1.6e3;
  a.r2 = 1.8e3;
  a.r3 = 500;
  a.c1 = 470e-9;
  const double ask = 1000;
  SpreadParts kinds{0.05, "carbon film", 0.10, 0.10, CapacitorKind::PolyesterFilm};
  const std::optional<double> worst = TrimmedAstableWorst(a, kinds, DefaultBands(9), ask, 0.5);
  ASSERT_TRUE(worst.has_value());
  // frequency of a build: tolerances t[0..4] (R1, R2, R3, C1, timer), coefficients
  // c[0..5] (R1, R2, R3, C1 per °C, timer per °C, timer per V), at T and V
  const auto f = [&](const std::array<double, 5>& t, const std::array<double, 6>& c, double temp, double volts,
                     double pot) {
    const double dt = temp - 25;
    AstableParts b = a;
    b.r1 *= (1 + t[0]) * (1 + c[0] * dt);
    b.r2 *= (1 + t[1]) * (1 + c[1] * dt);
    b.r3 *= (1 + t[2]) * (1 + c[2] * dt);
    b.c1 *= (1 + t[3]) * (1 + c[3] * dt);
    b.supply = volts;
    const AstableDelivery d = DeliveredAstable(b, pot);
    return d.oscillates ? d.frequency / ((1 + t[4]) * (1 + c[4] * dt) * (1 + c[5] * (volts - 9))) : 0.0;
  };
  const std::array<double, 6> nominal{-250e-6, -250e-6, 0, 400e-6, 0, 0};
  const std::array<double, 5> tolerance{0.05, 0.05, 0.10, 0.10, 0.0225};
  const std::array<double, 6> lo{-500e-6, -500e-6, -100e-6, 200e-6, -150e-6, -0.003};
  const std::array<double, 6> hi{0, 0, 100e-6, 600e-6, 150e-6, 0.003};
  double strayed = 0;
  for (int build = 0; build < 32; ++build) {
    std::array<double, 5> t{};
    for (int i = 0; i < 5; ++i) t[i] = (build >> i & 1) ? tolerance[i] : -tolerance[i];
    // R3 turned up runs faster here.
    double low = 0, high = 1;
    ASSERT_LE(f(t, nominal, 35, 9, 0), ask) << build;
    ASSERT_GE(f(t, nominal, 35, 9, 1), ask) << build;
    for (int step = 0; step < 40; ++step) {
      const double mid = (low + high) / 2;
      (f(t, nominal, 35, 9, mid) < ask ? low : high) = mid;
    }
    for (int corner = 0; corner < 256; ++corner) {
      std::array<double, 6> c{};
      for (int i = 0; i < 6; ++i) c[i] = (corner >> i & 1) ? hi[i] : lo[i];
      const double temp = (corner >> 6 & 1) ? 70 : 0, volts = (corner >> 7 & 1) ? 9.9 : 8.1;
      const double got = f(t, c, temp, volts, low);
      ASSERT_GT(got, 0) << build << " " << corner;
      strayed = std::max(strayed, std::abs(got / ask - 1));
    }
  }
  EXPECT_LE(strayed, *worst + 1e-4);
  EXPECT_GE(strayed, *worst * 0.98);
}

// Where R3's trim cannot reach every build, nothing is guaranteed.
TEST(SpreadGuarantee, NothingWhereTheTrimCannotCover) {
  AstableParts a;
  a.r1 = 13e3;
  a.r2 = 13e3;
  a.r3 = 2e3;
  a.c1 = 100e-9;
  SpreadParts kinds{0.05, "carbon film", 0.10, 0.10, CapacitorKind::PolyesterFilm};
  EXPECT_FALSE(TrimmedAstableWorst(a, kinds, DefaultBands(9), DeliveredAstable(a, 0.5).frequency, 0.5));
}

}  // namespace
}  // namespace trilloben

namespace trilloben {
namespace {

// The ±3σ band against the 0.135 and 99.865 percentiles of the model's own
// Monte Carlo, drawn from the same distributions (200,000 builds: the
// percentiles' own scatter is then below 0.1 % of typical). f goes as
// 1/C, so with ±10 % and ±20 % capacitors the percentiles sit unevenly
// about typical, which a band symmetric about it misses.
struct BandCase {
  const char* name;
  bool astable;
  double r1, r2, r3, c;
  DiodeKind diode;
  TimerFamily timer;
  SpreadParts kinds;
  double pot;
};

std::array<double, 2> ModelPercentiles(const BandCase& k, int draws) {
  std::vector<double> values;
  if (k.astable) {
    const AstableParts a{k.r1, k.r2, k.r3, k.c, 9, k.timer, k.diode};
    for (const AstableBuild& b : AstableBuilds(a, k.kinds, DefaultBands(9), draws, 7)) {
      const AstableDelivery d = DeliveredAstable(b.parts, k.pot);
      if (d.oscillates) values.push_back(d.frequency / b.timerFactor);
    }
  } else {
    MonostableParts m;
    m.r1 = k.r1;
    m.r3 = k.r3;
    m.c2 = k.c;
    m.timer = k.timer;
    m.r2 = 90e3;
    for (const MonostableBuild& b : MonostableBuilds(m, k.kinds, DefaultBands(9), draws, 7)) {
      const MonostableDelivery d = DeliveredMonostable(b.parts, k.pot);
      if (d.normal) values.push_back(d.pulse * b.timerFactor);
    }
  }
  std::sort(values.begin(), values.end());
  const auto at = [&](double p) { return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))]; };
  return {at(0.00135), at(0.99865)};
}

TEST(SpreadBand, MatchesTheModelsOwnMonteCarlo) {
  const SpreadParts film5{0.05, "carbon film", 0.10, 0.10, CapacitorKind::PolyesterFilm};
  const SpreadParts film1{0.01, "metal film", 0.10, 0.05, CapacitorKind::PolyesterFilm};
  const SpreadParts electrolytic{0.05, "carbon film", 0.10, 0.20, CapacitorKind::AluminiumElectrolytic};
  const SpreadParts c0g{0.01, "metal film", 0.10, 0.05, CapacitorKind::C0G};
  const std::array<BandCase, 7> cases{{
      {"1 kHz, no diode", true, 13e3, 13e3, 0, 100e-9, DiodeKind::None, TimerFamily::NE555, film5, 0},
      {"1 kHz fit, R3 at 0.5", true, 1.6e3, 1.8e3, 500, 470e-9, DiodeKind::D1N4001, TimerFamily::NE555, film5, 0.5},
      {"1 kHz fit, R3 at 1", true, 1.6e3, 1.8e3, 500, 470e-9, DiodeKind::D1N4001, TimerFamily::NE555, film5, 1},
      {"1 Hz electrolytic", true, 68e3, 68e3, 10e3, 4.7e-6, DiodeKind::D1N4148, TimerFamily::TLC555, electrolytic, 0.5},
      {"100 kHz C0G", true, 1e3, 6.8e3, 0, 1e-9, DiodeKind::None, TimerFamily::ICM7555, c0g, 0},
      {"monostable 10 ms", false, 91e3, 0, 10e3, 100e-9, DiodeKind::None, TimerFamily::NE555, film1, 0.5},
      {"monostable 100 s", false, 1e6, 0, 0, 100e-6, DiodeKind::None, TimerFamily::TLC555, electrolytic, 0},
  }};
  for (const BandCase& k : cases) {
    const std::array<double, 1> pot{k.pot};
    const Spread s = k.astable ? AstableSpread({k.r1, k.r2, k.r3, k.c, 9, k.timer, k.diode}, k.kinds, DefaultBands(9),
                                               pot, std::nullopt)
                               : [&] {
                                   MonostableParts m;
                                   m.r1 = k.r1;
                                   m.r3 = k.r3;
                                   m.c2 = k.c;
                                   m.timer = k.timer;
                                   m.r2 = 90e3;
                                   return MonostableSpread(m, k.kinds, DefaultBands(9), pot, std::nullopt);
                                 }();
    const SpreadRun& run = s.runs.at(0);
    ASSERT_TRUE(run.works) << k.name;
    const std::array<double, 2> p = ModelPercentiles(k, 200000);
    // Well inside the 1 % of typical asked of the band against ngspice.
    EXPECT_NEAR(run.sigmaLow / run.typical, p[0] / run.typical, 0.004) << k.name;
    EXPECT_NEAR(run.sigmaHigh / run.typical, p[1] / run.typical, 0.004) << k.name;
  }
}

}  // namespace
}  // namespace trilloben
