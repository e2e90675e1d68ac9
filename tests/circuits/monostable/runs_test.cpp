// The drawn monostable in ngspice: a held trigger, and the pulse along the
// timing chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "circuits/monostable/delivered.h"
#include "circuits/monostable/runs.h"

namespace trilloben {
namespace {

TEST(HeldTrigger, APressLongerThanThePulseStretchesItAndReleaseKicksPin2) {
  // 1 ms design at 9 V with the drawn trigger network: 91 k and 1 uF hold
  // pin 2 low for up to 36.9 ms.
  const MonostableCircuit c{8.2e3, 91e3, 1e3, 0.5, 1e-6, 1e-7, 1e-7, 9};
  const MonostableParts parts{8.2e3, 1e3, 1e-7, 9, 91e3, 1e-6};
  for (const double width : {5e-3, 50e-3}) {
    const HeldTriggerRun run = SimulateHeldTrigger(c, width, SimDeadlineAfter(kDefaultSimTimeout));
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_TRUE(run.pulse.has_value()) << width;
    const TriggerResponse expected = PressedTrigger(parts, 0.5, width);
    EXPECT_TRUE(expected.stretched);
    EXPECT_NEAR(run.pulse->width / expected.pulse, 1, 0.03) << width;
    EXPECT_LT(run.pin2Lowest, 0.5);
    EXPECT_NEAR(run.pin2Highest / expected.pin2OnRelease, 1, 0.03) << width;
  }
}

// With the potentiometer's share k of R1 + R3 the pins see the capacitor
// plus k of what is left to the supply, so the threshold trips when the
// capacitor reaches (2/3 - k) / (1 - k) of the supply.
double DrawnMonostablePulse(double r1, double r3, double c) {
  const double k = r3 / (r1 + r3);
  const double trip = (2.0 / 3.0 - k) / (1 - k);
  return (r1 + r3) * c * std::log(1 / (1 - trip));
}

TEST(DesignedMonostable, PulseFollowsTheDrawnTimingChain) {
  for (const double pot : {0.0, 0.5, 1.0}) {
    const MonostableCircuit c{8.2e3, 91e3, 4.7e3, pot, 1e-6, 1e-7, 1e-7, 9};
    const MonostableRun run = SimulateMonostable(c, 0.001);
    ASSERT_TRUE(run.pulse.has_value()) << pot;
    EXPECT_NEAR(run.pulse->width / DrawnMonostablePulse(8.2e3, PotentiometerInCircuit(4.7e3, pot), 1e-7),
                1.0, 0.02)
        << pot;
  }
}

}  // namespace
}  // namespace trilloben
