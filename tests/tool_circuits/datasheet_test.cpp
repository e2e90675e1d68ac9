// The datasheet astable and monostable: hand-worked examples of the model,
// designs across the range in standard values, the parts rows, and the
// drawings' nets against the netlists'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "batch.h"
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/tool/drawing.h"
#include "wiring.h"

namespace trilloben {
namespace {

bool InSeries(Series s, double v) {
  const std::vector<double> values = SeriesValues(s, v * 0.999, v * 1.001);
  return values.size() == 1;
}

// RA 10 k, RB 47 k, C 100 nF at 9 V on an NE555 (its typical figures:
// pin 7 50 mV and 10 ohms, Ith 30 nA, td 100 ns, 5 pF on each of pins 2
// and 6, so C's node holds C' = 100.01 nF):
//   pin 7 held at V0 = (9 * 10 + 0.05 * 10 k) / 10010 = 58.941 mV behind
//   R0 = 10 k * 10 / 10010 = 9.99001 ohms;
//   charge towards 9 - 30 nA * 57 k = 8.99829 V in (RA + RB) C' = 5.700570 ms,
//   from 3 V less the discharge's run-on (3 - 0.05753) / 47009.99 = 62.592 uA
//   * 100 ns / 100.01 nF = 62.59 uV (2.9999374 V) to 6 V:
//   5.700570 ms * ln(5.9983526 / 2.99829) + 100 ns = 3.953119 ms;
//   discharge from 6 V plus the charge's run-on 2.99829 / 57 k = 52.602 uA
//   * 100 ns / 100.01 nF = 52.60 uV (6.0000526 V) towards
//   V0 - 30 nA * (RB + R0) = 58.941 mV - 1.410 mV = 57.531 mV through
//   RB + R0 = 47009.99 ohms, (RB + R0) C' = 4.701469 ms, to 3 V:
//   4.701469 ms * ln(5.9425218 / 2.9424692) + 100 ns = 3.304690 ms.
//   Together 1 / 7.257809 ms = 137.7826 Hz at a duty of 3.953119 / 7.257809
//   = 54.467 %; the datasheet's 1.44 / ((RA + 2 RB) C) says 138.46 Hz (pin
//   7's 58.9 mV, which the discharge cannot pass, is most of the difference).
TEST(DatasheetAstable, HandWorkedExample) {
  const AstableFigures f = DeliveredDatasheetAstable({10e3, 47e3, 100e-9, 10e-9, 9, TimerFamily::NE555});
  ASSERT_TRUE(f.oscillates);
  EXPECT_NEAR(f.high, 3.953119e-3, 1e-9);
  EXPECT_NEAR(f.low, 3.304690e-3, 1e-9);
  EXPECT_NEAR(f.frequency, 137.7826, 1e-3);
  EXPECT_NEAR(f.duty, 0.544671, 1e-6);
}

// With D1 (1N4148) across RB = RA = 47 k, C = 100 nF (100.01 nF with pins 2
// and 6) at 12 V: the charge passes RB by and follows RA and the diode's
// drop, 0.508 V at the start (159.4 uA) and 0.469 V at the end (75.1 uA).
// Stepping C from 4 V to 8 V in 20 uV steps, each at the current that
// solves RA i + Vd = 12 - v with Vd = Vj + iD Rs,
// iD = Is (e^(Vj / (n Vt)) - 1) + ISR (e^(Vj / (NR Vt)) - 1) and
// iD = i - Vd / RB (less pin 6's 30 nA), takes 3.57357 ms; the response
// time adds 0.1 us, and the start moves by less than 0.1 us either way
// (the discharge's run-on, 85 uA * 100 ns over C, takes it 85 uV lower; the
// diode's junction charge, a few pF times 4 V, puts it about as much
// higher). The discharge passes D1 by: pin 7 holds
// V0 = (12 * 10 + 0.05 * 47 k) / 47010 = 52.542 mV behind R0 = 9.998 ohms,
// V0' = V0 - 30 nA * (RB + R0) = 51.132 mV, and
// (RB + R0) C' ln((8 - V0') / (4 - V0')) = 3.28915 ms, plus the response
// time and what the diode's charge takes.
TEST(DatasheetAstable, DiodeAcrossRbTimesTheChargeByRaAlone) {
  const AstableFigures f =
      DeliveredDatasheetAstable({47e3, 47e3, 100e-9, 10e-9, 12, TimerFamily::NE555, DiodeKind::D1N4148});
  ASSERT_TRUE(f.oscillates);
  EXPECT_NEAR(f.high, 3.57357e-3 + 0.1e-6, 0.1e-6);
  EXPECT_NEAR(f.low / 3.28915e-3, 1, 0.002);
  EXPECT_LT(f.duty, 0.53);
}

// Parts that cannot swing between the trip points do not oscillate.
TEST(DatasheetAstable, NoOscillationWithoutParts) {
  EXPECT_FALSE(DeliveredDatasheetAstable({0, 47e3, 100e-9}).oscillates);
  // 30 nA through 120 MOhm (3.6 V) takes more than the 3 V left above the
  // threshold.
  EXPECT_FALSE(DeliveredDatasheetAstable({60e6, 60e6, 1e-9}).oscillates);
}

// A half of 1 us on the least capacitor (1 nF) would take RA under 1 kOhm.
constexpr double kShortestHalf = 1e-6;

TEST(DatasheetAstable, NoDesignForHalvesTooShort) {
  DatasheetAstableAsk ask;
  ask.frequency = 100e3;
  ask.duty = 0.05;
  EXPECT_FALSE(DesignDatasheetAstable(ask));
}

// Every ask lands within 2 % and 2 points, in the series' values, within
// the range the timer allows.
TEST(DatasheetAstable, DesignsLandOnTheAsk) {
  for (const Series series : {Series::E24, Series::E96})
    for (const double frequency : {1.0, 3.3, 12.0, 50.0, 270.0, 1e3, 4.4e3, 15e3, 60e3, 100e3})
      for (const double duty : {0.05, 0.1, 0.25, 0.5, 0.6, 0.75, 0.9, 0.95}) {
        if (std::min(duty, 1 - duty) / frequency < kShortestHalf) continue;
        SCOPED_TRACE(testing::Message() << SeriesName(series) << " " << frequency << " Hz " << duty);
        DatasheetAstableAsk ask;
        ask.frequency = frequency;
        ask.duty = duty;
        ask.stock.resistors = series;
        const auto p = DesignDatasheetAstable(ask);
        ASSERT_TRUE(p);
        const AstableFigures f = DeliveredDatasheetAstable(*p);
        EXPECT_NEAR(f.frequency / frequency, 1, 0.02);
        EXPECT_NEAR(f.duty, duty, 0.02);
        EXPECT_TRUE(InSeries(series, p->ra) && InSeries(series, p->rb) && InSeries(Series::E12, p->c));
        EXPECT_GE(std::min(p->ra, p->rb), kLeastTimingOhms);
        EXPECT_LE(p->ra + p->rb, MostTimingOhms(Timer(ask.timer), ask.supply));
        EXPECT_EQ(p->diode != DiodeKind::None, duty < kDatasheetAstableDiodeBelow);
      }
}

TEST(DatasheetAstable, PartsRows) {
  const auto rows = DatasheetAstableRows({8.2e3, 47e3, 4.7e-6, 10e-9, 12, TimerFamily::TLC555, DiodeKind::D1N4148});
  std::vector<std::pair<std::string, std::string>> seen;
  for (const BomPart& r : rows) seen.push_back({r.reference, r.text});
  const std::vector<std::pair<std::string, std::string>> expected{
      {"R1", "8.2 kΩ"}, {"R2", "47 kΩ"},     {"C1", "4.7 µF"}, {"C2", "10 nF"},
      {"D1", "1N4148"}, {"IC1", "TLC555"}, {"Vcc", "12 V"}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(rows[0].role, PartRole::TimingResistor);
  EXPECT_EQ(rows[3].role, PartRole::ControlCapacitor);
}

TEST(DatasheetAstable, DrawnNetsAreTheNetlists) {
  for (const DiodeKind diode : {DiodeKind::None, DiodeKind::D1N4148}) {
    const DatasheetAstableParts p{10e3, 47e3, 22e-6, 10e-9, 9, TimerFamily::NE555, diode};
    const Drawing d = DatasheetAstableDrawing(DrawingPartsOf(DatasheetAstableRows(p), "test"));
    const std::string what = diode == DiodeKind::None ? "without D1" : "with D1";
    ExpectCleanWiring(d, what);
    EXPECT_EQ(DrawnNets(d), NetlistNets(DatasheetAstableNetlist(p))) << what;
    const std::string svg = DrawingSvg(d);
    EXPECT_EQ(svg.find(">D1<") != std::string::npos, diode != DiodeKind::None) << what;
    EXPECT_NE(svg.find(">22 µF<"), std::string::npos);
  }
}

// R 100 k, C 10 uF at 9 V on an NE555 (typical: pin 7 50 mV and 10 ohms,
// Ith 30 nA, td 100 ns; pin 6's 5 pF and pin 7's 1 pF on C's node, so
// R C' = 100 k * 10.000006 uF = 1.0000006 s): at rest C sits at
// (9 / 100 k - 30 nA + 0.05 / 10) (100 k || 10)
// = 5.08997 mA * 9.99900 ohms = 50.895 mV; it charges towards
// 9 - 30 nA * 100 k = 8.997 V and trips at 6 V:
// 1.0000006 s * ln(8.946105 / 2.997) + 100 ns = 1.093607 s, against the
// datasheet's 1.1 R C = 1.1 s (pin 7's 51 mV at rest takes 0.57 % off).
TEST(DatasheetMonostable, HandWorkedExample) {
  DatasheetMonostableParts p;
  p.r = 100e3;
  p.c = 10e-6;
  const MonostableFigures f = DeliveredDatasheetMonostable(p);
  ASSERT_TRUE(f.normal);
  EXPECT_NEAR(f.pulse, 1.093607, 1e-6);
  // A TLC555's 10 pA takes nothing off and its switch has no saturation:
  // C rests at (9 / 100 k - 10 pA) (100 k || 15) = 1.3498 mV and the pulse is
  // 1.0000006 s * ln((9 - 1 uV - 1.3498 mV) / (3 - 1 uV)) + 180 ns
  // = 1.0000006 s * ln(8.9986492 / 2.999999) + 180 ns = 1.0984634 s.
  p.timer = TimerFamily::TLC555;
  EXPECT_NEAR(DeliveredDatasheetMonostable(p).pulse, 1.0984634, 1e-6);
}

// The pulse trigger holds pin 2 low for R2 C2 ln 1.5 after an edge: with
// 91 k and 1 nF, 36.9 us.
TEST(DatasheetMonostable, PulseTriggerLetsPin2Go) {
  DatasheetMonostableParts p{100e3, 10e-6, 91e3, 1e-9, 10e-9, 9, TimerFamily::NE555, MonostableTrigger::Pulse};
  EXPECT_NEAR(DeliveredDatasheetMonostable(p).triggerLow, 36.898e-6, 1e-9);
}

// Within 2 % in 1 % resistors; in E24 within half its widest step (1.1 to
// 1.2), since R1 and C1 alone set the pulse.
// The example held down for 3 s: the button holds the output high until
// it lets go; the pulse trigger lets pin 2 go after 36.9 us and the timing
// ends the pulse.
TEST(DatasheetMonostable, HeldTrigger) {
  DatasheetMonostableParts p{100e3, 10e-6, 91e3, 1e-9, 10e-9, 9, TimerFamily::NE555, MonostableTrigger::Button};
  EXPECT_DOUBLE_EQ(PressedDatasheetMonostable(p, 3), 3);
  EXPECT_NEAR(PressedDatasheetMonostable(p, 0.1), 1.093607, 1e-6);
  p.trigger = MonostableTrigger::Pulse;
  EXPECT_NEAR(PressedDatasheetMonostable(p, 3), 1.093607, 1e-6);
}

// Recovery of 100 k and 10 uF on an NE555 (Rd 10 ohms) at 9 V: pin 7
// empties C1 with (100 k || 10) 10 uF = 99.99 us towards V0 = 0.9 mV; the
// next pulse is whole within 1 % from Vc = 9 - 3 (8.9991 / 3)^0.99 = 99.2 mV,
// reached ln((6 - V0) / (Vc - V0)) = 4.111 time constants, 411.1 us, after
// the pulse. A 100 ms input pulse through 91 k and 1 uF (91 ms) kicks pin 2
// 0.6667 of the supply over the rail; the next edge fires once that is
// under a third, 91 ms ln(2.0002) = 63.09 ms later. A 10 ms one kicks only
// 0.104: no wait. The button couples nothing.
TEST(DatasheetMonostable, Recovery) {
  DatasheetMonostableParts p{100e3, 10e-6, 91e3, 1e-6, 10e-9, 9, TimerFamily::NE555, MonostableTrigger::Pulse};
  const Recovery slow = DatasheetMonostableRecovery(p, 0.1);
  EXPECT_NEAR(slow.tau, 99.99e-6, 1e-9);
  EXPECT_NEAR(slow.discharge, 411.08e-6, 0.05e-6);
  EXPECT_NEAR(slow.trigger, 63.09e-3, 0.01e-3);
  EXPECT_DOUBLE_EQ(slow.time, slow.trigger);
  const Recovery quick = DatasheetMonostableRecovery(p, 0.01);
  EXPECT_EQ(quick.trigger, 0);
  EXPECT_DOUBLE_EQ(quick.time, quick.discharge);
  p.trigger = MonostableTrigger::Button;
  EXPECT_EQ(DatasheetMonostableRecovery(p, 0.1).trigger, 0);
}

TEST(DatasheetMonostable, DesignsLandOnTheAsk) {
  for (const Series series : {Series::E24, Series::E96})
    for (const auto trigger : {MonostableTrigger::Button, MonostableTrigger::Pulse})
      for (const TimerFamily timer : {TimerFamily::NE555, TimerFamily::TLC555})
        for (const double pulse : {10e-6, 33e-6, 150e-6, 1e-3, 6.8e-3, 0.05, 0.4, 2.0, 17.0, 120.0, 300.0}) {
          SCOPED_TRACE(testing::Message() << SeriesName(series) << " " << pulse << " s " << Timer(timer).name);
          DatasheetMonostableAsk ask;
          ask.pulse = pulse;
          ask.timer = timer;
          ask.trigger = trigger;
          ask.stock.resistors = series;
          const auto p = DesignDatasheetMonostable(ask);
          ASSERT_TRUE(p);
          const MonostableFigures f = DeliveredDatasheetMonostable(*p);
          EXPECT_NEAR(f.pulse / pulse, 1, series == Series::E96 ? 0.02 : 0.045);
          EXPECT_TRUE(InSeries(series, p->r) && InSeries(Series::E12, p->c) && InSeries(series, p->pullUp));
          if (trigger == MonostableTrigger::Pulse) {
            EXPECT_TRUE(InSeries(Series::E6, p->coupling));
            EXPECT_LE(f.triggerLow, kTriggerLowShare * f.pulse);
          }
        }
}

// An NE555's threshold current, up to 250 nA from part to part, through the
// megohm a 1000 s pulse needs on the largest capacitor would move its trip
// point too far: no design; a CMOS timer makes it.
TEST(DatasheetMonostable, LongestPulsesNeedACmosTimer) {
  DatasheetMonostableAsk ask;
  ask.pulse = 1000;
  EXPECT_FALSE(DesignDatasheetMonostable(ask));
  ask.timer = TimerFamily::ICM7555;
  EXPECT_TRUE(DesignDatasheetMonostable(ask));
}

TEST(DatasheetMonostable, PartsRowsAndDrawnNets) {
  for (const auto trigger : {MonostableTrigger::Button, MonostableTrigger::Pulse}) {
    const DatasheetMonostableParts p{100e3, 10e-6, 91e3, 1e-9, 10e-9, 9, TimerFamily::NE555, trigger};
    std::vector<std::string> references;
    for (const BomPart& r : DatasheetMonostableRows(p)) references.push_back(r.reference);
    const bool pulse = trigger == MonostableTrigger::Pulse;
    const std::vector<std::string> expected =
        pulse ? std::vector<std::string>{"R1", "C1", "R2", "C2", "C3", "IC1", "Vcc"}
              : std::vector<std::string>{"R1", "C1", "R2", "S1", "C3", "IC1", "Vcc"};
    EXPECT_EQ(references, expected);
    const Drawing d = DatasheetMonostableDrawing(DrawingPartsOf(DatasheetMonostableRows(p), "test"));
    ExpectCleanWiring(d, pulse ? "pulse" : "button");
    EXPECT_EQ(DrawnNets(d), NetlistNets(DatasheetMonostableNetlist(p))) << (pulse ? "pulse" : "button");
  }
}

}  // namespace
}  // namespace trilloben
