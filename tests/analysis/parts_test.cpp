#include <gtest/gtest.h>

#include <cmath>

#include "analysis/parts.h"

namespace trilloben {
namespace {

TEST(PartsNames, MatchedWithoutRegardToCase) {
  EXPECT_EQ(TimerNamed("ne555"), TimerFamily::NE555);
  EXPECT_EQ(TimerNamed("TLC555"), TimerFamily::TLC555);
  EXPECT_EQ(TimerNamed("Icm7555"), TimerFamily::ICM7555);
  EXPECT_FALSE(TimerNamed("LM555").has_value());
  EXPECT_FALSE(TimerNamed("NE5555").has_value());
  EXPECT_EQ(DiodeNamed("1n4148"), DiodeKind::D1N4148);
  EXPECT_EQ(DiodeNamed("NONE"), DiodeKind::None);
  EXPECT_FALSE(DiodeNamed("").has_value());
  for (const TimerData& t : Timers()) EXPECT_EQ(&Timer(t.family), &t);
  for (const DiodeData& d : Diodes()) EXPECT_EQ(&Diode(d.kind), &d);
}

TEST(DiodeDrop, TheShockleyRelationOfEachModel) {
  // n Vt ln(1 + I / Is) + I Rs, worked by hand at 1 mA and 100 mA.
  EXPECT_NEAR(DiodeDrop(Diode(DiodeKind::D1N4001), 1e-3), 0.573, 0.001);
  EXPECT_NEAR(DiodeDrop(Diode(DiodeKind::D1N4001), 0.1), 0.812, 0.002);
  // The 1N4148's model adds a recombination current ISR (e^(V / 2 Vt) - 1):
  // Shockley alone would give 0.610 V; the sum reaches 1 mA at a junction
  // voltage of 0.6003 V (0.83 mA of Shockley current, 0.17 mA of
  // recombination), plus 0.57 mV across RS.
  EXPECT_NEAR(DiodeDrop(Diode(DiodeKind::D1N4148), 1e-3), 0.601, 0.001);  // datasheets: at most 0.72 V
  // At 2.5 uA, as in a megohm chain, recombination carries a quarter
  // (0.64 uA): 0.311 V, not the 0.325 V of Shockley alone.
  EXPECT_NEAR(DiodeDrop(Diode(DiodeKind::D1N4148), 2.5e-6), 0.311, 0.001);
  EXPECT_EQ(DiodeDrop(Diode(DiodeKind::None), 1e-3), 0);
  EXPECT_EQ(DiodeDrop(Diode(DiodeKind::D1N4001), 0), 0);
  // The 1N4148's 4 pF at 0 V falls with reverse voltage.
  EXPECT_DOUBLE_EQ(DiodeCapacitance(Diode(DiodeKind::D1N4148), 0), 4e-12);
  EXPECT_NEAR(DiodeCapacitance(Diode(DiodeKind::D1N4148), 6), 4e-12 / std::cbrt(13.0), 0.02e-12);
}

// Each timer's figures at its datasheet's own test conditions, once.
TEST(DatasheetFigures, EachTimerAtItsDatasheetsTestConditions) {
  const struct {
    TimerFamily timer;
    double dischargeAt10mA;  // V on pin 7 sinking 10 mA with the output low
  } cases[] = {{TimerFamily::NE555, 0.15}, {TimerFamily::TLC555, 0.15}, {TimerFamily::ICM7555, 0.2}};
  for (const auto& c : cases) {
    const TimerData& t = Timer(c.timer);
    SCOPED_TRACE(t.name);
    EXPECT_NEAR(t.dischargeSaturation + 10e-3 * t.dischargeOn, c.dischargeAt10mA, 1e-9);
    // the typical response lies within the spread the fits hold across
    EXPECT_GE(t.responseTime, kFastestResponse);
    EXPECT_LE(t.responseTime, kSlowestResponse);
  }
  // NE555: VOH 13.3 V at VCC = 15 V, IOH = -100 mA
  EXPECT_NEAR(15 - Timer(TimerFamily::NE555).outputHighDrop, 13.3, 1e-9);
}

}  // namespace
}  // namespace trilloben
