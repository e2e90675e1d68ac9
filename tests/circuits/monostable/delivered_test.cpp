// The drawn monostable's delivered values against relations worked by
// hand.
#include <gtest/gtest.h>

#include <cmath>

#include "circuits/monostable/delivered.h"

namespace trilloben {
namespace {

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

}  // namespace
}  // namespace trilloben
