// The drawn astable's delivered values against relations worked by hand.
// The comparison with the simulator is in its runs' tests.
#include <gtest/gtest.h>

#include <cmath>

#include "circuits/astable/delivered.h"

namespace trilloben {
namespace {

// The worked astable: 1000 Hz in class 5 gives 13 k, 13 k, a 2 k pot and
// 0.1 uF, with the 1N4001 across R2.
AstableParts WorkedAstable() { return {13e3, 13e3, 2e3, 1e-7, 9, TimerFamily::NE555, DiodeKind::D1N4001}; }

TEST(DeliveredAstable, WorkedExampleRunsAtAboutHalfTheAskedFrequency) {
  // ngspice gives 516 Hz with R3 at 0 and 635 Hz with R3 at 1.
  const AstableDelivery low = DeliveredAstable(WorkedAstable(), 0);
  const AstableDelivery high = DeliveredAstable(WorkedAstable(), 1);
  ASSERT_TRUE(low.oscillates && high.oscillates);
  EXPECT_NEAR(low.frequency, 516, 516 * 0.01);
  EXPECT_NEAR(high.frequency, 635, 635 * 0.01);
  EXPECT_NEAR(low.duty, 0.53, 0.01);
  EXPECT_DOUBLE_EQ(low.frequency, 1 / (low.high + low.low));
}

TEST(DeliveredAstable, WithoutDiodeOrPotItIsTheDatasheetRelation) {
  // RA = R1, RB = R2, C charging from 1/3 to 2/3 of the supply through both:
  // (R1 + R2) C ln 2, the datasheet's. The discharge runs through R2 towards
  // what pin 7 holds, V0 = (Vs 10 + 0.05 R1) / (R1 + 10) (its 50 mV of
  // saturation and 10 ohms against R1): (R2 + 10) C ln((2/3 Vs - V0) / (1/3 Vs - V0)),
  // 2.4 % longer than R2 C ln 2 at 5 V (V0 = 55 mV), 1 % at 15 V. Pin 6's
  // 30 nA, the pins' 10 pF and the 100 ns delays move the rest by under 0.1 %.
  for (const double supply : {5.0, 9.0, 15.0}) {
    const AstableParts p{10e3, 47e3, 0, 1e-6, supply, TimerFamily::NE555, DiodeKind::None};
    const AstableDelivery d = DeliveredAstable(p, 0);
    ASSERT_TRUE(d.oscillates);
    const double v0 = (supply * 10 + 0.05 * 10e3) / (10e3 + 10);
    const double high = 57e3 * 1e-6 * std::log(2);
    const double low = (47e3 + 10) * 1e-6 * std::log((supply * 2 / 3 - v0) / (supply / 3 - v0));
    EXPECT_NEAR(d.frequency * (high + low), 1, 0.002) << supply;
    EXPECT_NEAR(d.duty, high / (high + low), 0.001) << supply;
    // and the datasheet's relation within the 2.4 % the saturation costs
    EXPECT_NEAR(d.frequency * std::log(2) * (10e3 + 2 * 47e3) * 1e-6, 1, 0.012) << supply;
  }
}

TEST(DeliveredAstable, TheDiodeAcrossR2ChargesThroughR1Alone) {
  // With the diode carrying the charge (R2 takes a twentieth of it), C1
  // charges from 3 V towards 9 V less the 1N4148's 0.55 V at 0.3 mA through
  // R1 alone and stops at 6 V: t = R1 C ln((8.45 - 3) / (8.45 - 6)).
  const AstableParts p{10e3, 100e3, 0, 1e-7, 9, TimerFamily::NE555, DiodeKind::D1N4148};
  const AstableDelivery d = DeliveredAstable(p, 0);
  ASSERT_TRUE(d.oscillates);
  EXPECT_NEAR(d.high / (10e3 * 1e-7 * std::log(5.45 / 2.45)), 1, 0.02);
  // The discharge is R2 C ln 2 give or take where the charge left C1.
  EXPECT_NEAR(d.low / (100e3 * 1e-7 * std::log(2)), 1, 0.05);
}

TEST(DeliveredAstable, APotLargeAgainstR2StopsTheOscillation) {
  const AstableParts p{1e3, 1e3, 100e3, 1e-7, 9, TimerFamily::NE555, DiodeKind::D1N4001};
  EXPECT_TRUE(DeliveredAstable(p, 0).oscillates);
  const AstableDelivery d = DeliveredAstable(p, 1);
  EXPECT_FALSE(d.oscillates);
  EXPECT_EQ(d.frequency, 0);
  EXPECT_FALSE(DeliveredAstable({0, 1e3, 0, 1e-7}, 0).oscillates);
}

TEST(DiodeRecoveryTime, StorageTimeOfTheChargeTheForwardCurrentLeft) {
  // R3 at 0.5 (1 k): the charge ends where i R1 + v = 3 V, the 1N4001 at
  // v = n Vt ln(1 + IF / IS) = 1.984 x 25.9 mV x ln(1 + 0.157 mA / 14.1 nA)
  // = 0.478 V: 0.1940 mA in the chain, 36.8 uA of it in R2, IF 0.157 mA.
  // C1 then stands at 9 - 0.1940 mA x 14 k - 0.478 = 5.806 V and drives
  // (5.806 - 0.057) / 1010 ohms = 5.692 mA back (pin 7 holds 57 mV: 50 mV of
  // saturation and 10 ohms against R1): 5.7 us ln(1 + 0.157 / 5.692) = 155 ns.
  EXPECT_NEAR(DiodeRecoveryTime(WorkedAstable(), 0.5), 155e-9, 2e-9);
  EXPECT_TRUE(DiodeRecoveryTrips(WorkedAstable(), 0.5));
  // R3 at 0: 0.4 A back through pin 7 alone, a few nanoseconds.
  EXPECT_LT(DiodeRecoveryTime(WorkedAstable(), 0), 5e-9);
  AstableParts fast = WorkedAstable();
  fast.diode = DiodeKind::D1N4148;
  EXPECT_LT(DiodeRecoveryTime(fast, 1), 1e-9);
}

// The TLC555's fmax test circuit (RA 470, RB 200, CT 200 pF at 5 V) is
// guaranteed to run at 1.2 MHz or more, 2.1 MHz typical. With the model's
// 180 ns response, each half overshooting its trip point for as long, it
// delivers 1.5 MHz: above the guarantee, and on the slow side of typical.
TEST(DatasheetFigures, TheTlc555RunsItsFmaxCircuitWithinItsGuarantee) {
  const AstableDelivery d =
      DeliveredAstable({470, 200, 0, 200e-12, 5, TimerFamily::TLC555, DiodeKind::None}, 0);
  ASSERT_TRUE(d.oscillates);
  EXPECT_GE(d.frequency, Timer(TimerFamily::TLC555).frequencyLimit);
  EXPECT_LE(d.frequency, 2.1e6);
}

}  // namespace
}  // namespace trilloben
