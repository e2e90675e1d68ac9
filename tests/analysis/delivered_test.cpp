// Delivered values against relations worked by hand. The comparison with
// the simulator is in tests/sim.
#include <gtest/gtest.h>

#include <cmath>

#include "circuits/astable/delivered.h"
#include "circuits/monostable/delivered.h"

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

MonostableParts WorkedMonostable() { return {8.2e3, 1e3, 1e-7, 9, 91e3, 1e-6, TimerFamily::NE555}; }

TEST(DeliveredMonostable, PotAtZeroIsOnePointOneRC) {
  // 1.1 R C = R C ln 3; pin 7 leaves (9 x 10 + 0.05 x 10 k) / 10010 = 58.9 mV
  // on C2 (50 mV of saturation and 10 ohms), pin 6's 30 nA lowers both ends
  // by 0.3 mV, its 5 pF sits beside C2 and the delay adds 100 ns:
  // 10 k x 100.005 n x ln((9 - 0.0003 - 0.0589) / (3 - 0.0003)) + 1e-7 = 1.0923 ms.
  const MonostableDelivery d = DeliveredMonostable({10e3, 5e3, 1e-7, 9, 91e3}, 0);
  ASSERT_TRUE(d.normal);
  EXPECT_NEAR(d.pulse, 1.0923e-3, 0.0002e-3);
}

TEST(DeliveredMonostable, PinsAboveThePotTripEarly) {
  // r = R1: pins 6 and 7 reach 6 V when C2 reaches 3 V, so from the 58.9 mV
  // pin 7 leaves, with pin 6's 30 nA taking 0.3 mV off both ends,
  // T = 2 R1 C ln((9 - 0.0003 - 0.0589) / (6 - 0.0003)) + 100 ns = 7.9794 ms:
  // 0.80 R1 C, shorter than with no pot at all. Pin 6's 5 pF, behind 10 k of
  // R3, adds about R1 x 5 pF.
  const MonostableDelivery d = DeliveredMonostable({10e3, 10e3, 1e-6, 9, 91e3}, 1);
  ASSERT_TRUE(d.normal);
  EXPECT_NEAR(d.pulse, 7.9794e-3, 0.0002e-3);
  // Beyond twice R1 the pins start above the threshold.
  EXPECT_FALSE(DeliveredMonostable({10e3, 30e3, 1e-6, 9, 91e3}, 1).normal);
}

TEST(PressedTrigger, APressLongerThanThePulseStretchesIt) {
  const MonostableParts p = WorkedMonostable();  // R2 91 k, C1 1 uF: 91 ms
  EXPECT_NEAR(LongestTriggerLow(p), 91e-3 * std::log(1.5), 1e-9);  // 36.9 ms

  const double timed = DeliveredMonostable(p, 0.5).pulse;
  const TriggerResponse brief = PressedTrigger(p, 0.5, 1e-4);
  EXPECT_FALSE(brief.stretched);
  EXPECT_DOUBLE_EQ(brief.pulse, timed);
  // A short press leaves C1 nearly empty: release kicks pin 2 to the supply and a little more.
  EXPECT_NEAR(brief.pin2OnRelease, 9 * (2 - std::exp(-1e-4 / 91e-3)), 1e-9);

  const TriggerResponse five = PressedTrigger(p, 0.5, 5e-3);
  EXPECT_TRUE(five.stretched);
  EXPECT_DOUBLE_EQ(five.pulse, 5e-3);

  const TriggerResponse held = PressedTrigger(p, 0.5, 0.5);
  EXPECT_NEAR(held.pulse, 36.9e-3, 0.05e-3);
  EXPECT_NEAR(held.pin2OnRelease, 18, 0.1);  // about twice the supply
}

TEST(Delivered, EveryCombinationGivesSaneFiguresOrSaysItCannot) {
  // Across nine decades of parts, supplies past every timer's range and
  // settings beyond the track: a figure is finite and positive, a duty lies
  // strictly between 0 and 1, or the function says the circuit does not work.
  const double ohms[] = {1, 470, 10e3, 1e6, 1e9}, farads[] = {1e-12, 1e-9, 1e-6, 1e-2};
  const double supplies[] = {0.5, 9, 40}, pots[] = {-1, 0, 0.5, 1, 7, NAN};
  int working = 0;
  for (const TimerData& timer : Timers())
    for (const DiodeData& diode : Diodes())
      for (const double r1 : ohms)
        for (const double r2 : ohms)
          for (const double r3 : {0.0, 100.0, 1e5})
            for (const double c : farads)
              for (const double vs : supplies)
                for (const double pot : pots) {
                  const AstableParts a{r1, r2, r3, c, vs, timer.family, diode.kind};
                  const AstableDelivery d = DeliveredAstable(a, pot);
                  if (d.oscillates) {
                    ++working;
                    ASSERT_TRUE(std::isfinite(d.frequency) && d.frequency > 0) << r1 << " " << r2 << " " << c;
                    ASSERT_TRUE(d.duty > 0 && d.duty < 1) << r1 << " " << r2 << " " << c;
                  }
                  const double knock = DiodeKnockTime(a, pot);
                  ASSERT_TRUE(std::isfinite(knock) && knock >= 0);
                  const MonostableDelivery m = DeliveredMonostable({r1, r3, c, vs, r2, c, timer.family}, pot);
                  if (m.normal) {
                    ASSERT_TRUE(std::isfinite(m.pulse) && m.pulse > 0);
                  }
                }
  EXPECT_GT(working, 1000);
  EXPECT_FALSE(DeliveredAstable({NAN, 1e3, 0, 1e-7}, 0.5).oscillates);
  EXPECT_FALSE(DeliveredMonostable({1e3, 0, -1e-7, 9}, 0.5).normal);
}

}  // namespace
}  // namespace trilloben
