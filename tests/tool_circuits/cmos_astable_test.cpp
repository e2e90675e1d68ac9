// The CMOS astable: a hand-worked example, designs across the range, the
// parts rows and the drawing's nets against the netlist's.
#include <gtest/gtest.h>

#include "batch.h"
#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/tool/drawing.h"
#include "wiring.h"

namespace trilloben {
namespace {

// R 100 k, C 10 nF at 9 V on a TLC555 (output 0.2 V under the rail and
// 0.1 V over ground, through 10 ohms; Ith 10 pA, td 180 ns; 5 pF on each of
// pins 2 and 6): R' = 100.01 k, C' = 10.01 nF, R' C' = 1.0011001 ms. The
// charge starts at 3 V less the discharge's run-on,
// (3 - 0.1) / 100.01 k = 28.997 uA * 180 ns / 10.01 nF = 0.52143 mV, and
// climbs towards 8.8 V (less 10 pA * 100.01 k = 1 uV) to 6 V:
// 1.0011001 ms * ln(5.8005204 / 2.799999) + 180 ns = 0.7293098 ms; the
// discharge starts 2.8 / 100.01 k = 27.997 uA * 180 ns / 10.01 nF
// = 0.50345 mV over 6 V and falls towards 0.1 V (less 1 uV) to 3 V:
// 1.0011001 ms * ln(5.9005044 / 2.9000010) + 180 ns = 0.7112882 ms.
// 1 / 1.440598 ms = 694.156 Hz, 0.7293098 / 1.440598 = 50.625 %: the low
// level's 0.1 V takes back most of what the high level's drop gave.
TEST(CmosAstable, HandWorkedExample) {
  const AstableFigures f = DeliveredCmosAstable({100e3, 10e-9, 10e-9, 9, TimerFamily::TLC555});
  ASSERT_TRUE(f.oscillates);
  EXPECT_NEAR(f.high, 0.7293098e-3, 1e-9);
  EXPECT_NEAR(f.low, 0.7112882e-3, 1e-9);
  EXPECT_NEAR(f.frequency, 694.156, 1e-3);
  EXPECT_NEAR(f.duty, 0.506255, 1e-6);
}

// A bipolar output stops 1.7 V under the rail: at 9 V the high half grows
// to R C ln(4.3 / 1.3) against the low half's R C ln(5.9 / 2.9) (its low
// level 0.1 V), a duty of 1.1962 / (1.1962 + 0.7102) = 62.7 % (62.8 % with
// its 30 nA through 100 k), so no design is made with it;
// at 5 V its high level (3.3 V) cannot reach the threshold at all.
TEST(CmosAstable, IsACmosTimersCircuit) {
  const AstableFigures f = DeliveredCmosAstable({100e3, 10e-9, 10e-9, 9, TimerFamily::NE555});
  EXPECT_NEAR(f.duty, 0.628, 0.002);
  EXPECT_FALSE(DeliveredCmosAstable({100e3, 10e-9, 10e-9, 5, TimerFamily::NE555}).oscillates);
  CmosAstableAsk ask;
  ask.frequency = 1e3;
  ask.timer = TimerFamily::NE555;
  EXPECT_FALSE(DesignCmosAstable(ask));
}

// Within 2 % in 1 % resistors; in E24 within half its widest step (1.1 to
// 1.2), since R1 and C1 alone set the period.
TEST(CmosAstable, DesignsLandOnTheAsk) {
  for (const Series series : {Series::E24, Series::E96})
    for (const TimerFamily timer : {TimerFamily::TLC555, TimerFamily::ICM7555})
      for (const double frequency : {1.0, 2.7, 9.0, 33.0, 150.0, 800.0, 2.2e3, 7e3, 31e3, 100e3}) {
        SCOPED_TRACE(testing::Message() << SeriesName(series) << " " << frequency << " Hz " << Timer(timer).name);
        CmosAstableAsk ask;
        ask.frequency = frequency;
        ask.timer = timer;
        ask.stock.resistors = series;
        const auto p = DesignCmosAstable(ask);
        ASSERT_TRUE(p);
        const AstableFigures f = DeliveredCmosAstable(*p);
        EXPECT_NEAR(f.frequency / frequency, 1, series == Series::E96 ? 0.02 : 0.045);
        EXPECT_NEAR(f.duty, 0.5, 0.03);
        EXPECT_GE(p->r, CmosAstableLeastOhms(ask.supply));
        EXPECT_EQ(SeriesValues(series, p->r * 0.999, p->r * 1.001).size(), 1u);
        EXPECT_EQ(SeriesValues(Series::E12, p->c * 0.999, p->c * 1.001).size(), 1u);
      }
}

// At 15 V R1 may not go under 10 k, and C1 not under 1 nF: with the
// response times the fastest design runs at about 65 kHz.
TEST(CmosAstable, FastestAtFifteenVolts) {
  CmosAstableAsk ask;
  ask.supply = 15;
  ask.frequency = 60e3;
  EXPECT_TRUE(DesignCmosAstable(ask));
  ask.frequency = 100e3;
  const auto p = DesignCmosAstable(ask);
  EXPECT_TRUE(!p || DeliveredCmosAstable(*p).frequency < 70e3);
}

TEST(CmosAstable, PartsRowsAndDrawnNets) {
  const CmosAstableParts p{68e3, 100e-9, 10e-9, 5, TimerFamily::ICM7555};
  std::vector<std::pair<std::string, std::string>> seen;
  for (const BomPart& r : CmosAstableRows(p)) seen.push_back({r.reference, r.text});
  const std::vector<std::pair<std::string, std::string>> expected{
      {"R1", "68 kΩ"}, {"C1", "100 nF"}, {"C2", "10 nF"}, {"IC1", "ICM7555"}, {"Vcc", "5 V"}};
  EXPECT_EQ(seen, expected);
  const Drawing d = CmosAstableDrawing(DrawingPartsOf(CmosAstableRows(p), "test"));
  ExpectCleanWiring(d, "CMOS astable");
  EXPECT_EQ(DrawnNets(d), NetlistNets(CmosAstableNetlist(p)));
}

}  // namespace
}  // namespace trilloben
