// The drawn astable in ngspice: a slow diode that keeps the timer
// switching is told quickly, and the worked design runs near its relations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "circuits/astable/delivered.h"
#include "circuits/astable/runs.h"

namespace trilloben {
namespace {

TEST(SimulationRange, ASlowDiodeThatKeepsTheTimerSwitchingSaysSoQuickly) {
  // 100 Hz in class 10 with R3 at 1: the 1N4001's recovery drags pins 2 and
  // 6 down at every fall, and the output buzzes instead of timing.
  const AstableRun run = SimulateAstable({12e3, 12e3, 5e3, 1, 1e-6, 1e-7, 9});
  EXPECT_TRUE(run.keepsSwitching);
  EXPECT_EQ(run.switchingCause, SwitchingCause::DiodeRecovery);
  EXPECT_TRUE(run.error.empty()) << run.error;
  EXPECT_FALSE(run.measured.has_value());
  EXPECT_FALSE(run.waveform.time.empty());
  // R3 a hundred times R2: pins 2 and 6 jump past both trip points at each
  // switching, so the timer runs on its own delays from the start.
  for (const DiodeKind diode : {DiodeKind::D1N4001, DiodeKind::None}) {
    const AstableRun wild = SimulateAstable({1e3, 1e3, 100e3, 1, 1e-7, 1e-7, 9, TimerFamily::NE555, diode});
    EXPECT_TRUE(wild.keepsSwitching);
    EXPECT_EQ(wild.switchingCause, SwitchingCause::PotTooLarge);
    EXPECT_TRUE(wild.error.empty()) << wild.error;
  }
  // 1 M, 1 M and 500 k at 5 V: pin 7 falls by 3.33 + 0.23 - 0.05 = 3.51 V,
  // and the 1N4001's 11.7 pF (at the mean 1.6 V reversed) against the pins'
  // 10 pF carries 3.51 x 11.7 / 21.7 = 1.89 V of it to pins 2 and 6, past the
  // 1.67 V between the trip points; they climb back through 500 k || 1 M in
  // 333 k x 21.7 pF x ln(1.89 / 1.67) = 0.92 us, past the 0.75 us the timer
  // rides out. The simulation keeps switching too.
  const AstableCircuit slow{1e6, 1e6, 500e3, 1, 1e-6, 1e-7, 5, TimerFamily::NE555, DiodeKind::D1N4001};
  EXPECT_EQ(SwitchingCauseOf(slow), SwitchingCause::DiodeCapacitance);
  const std::string why = SwitchingCauseText(slow, SwitchingCause::DiodeCapacitance);
  EXPECT_NE(why.find("turn R3 down"), std::string::npos);
  EXPECT_NE(why.find("1N4148"), std::string::npos);  // a quarter of the capacitance
  EXPECT_TRUE(SimulateAstable(slow).keepsSwitching);
  // The 1N4148's 1.7 pF cannot carry a third of the supply past the pins' 10 pF.
  AstableCircuit fast = slow;
  fast.diode = DiodeKind::D1N4148;
  EXPECT_EQ(SwitchingCauseOf(fast), SwitchingCause::None);
}

// The worked astable: 1000 Hz, class 5, 13 kilohms for R1 and R2, a
// 2 kilohm potentiometer, 0.1 uF.
AstableCircuit WorkedAstable(double pot) { return {13e3, 13e3, 2e3, pot, 1e-7, 1e-7, 9}; }

// Charging runs through R1, D1 (dropping about 0.5 V) and the potentiometer
// share r3; discharging through R2 and r3. Pins 2 and 6 sit between R2 and
// R3, so they see the capacitor plus r3's share of the current.
double DrawnAstableFrequency(double r, double r3, double c) {
  constexpr double kSupply = 9, kDiode = 0.5;
  const double top = kSupply - kDiode;
  const double high = (6 - top * r3 / (r + r3)) / (1 - r3 / (r + r3));  // capacitor at the threshold
  const double low = 3 * (r + r3) / r;                                   // capacitor at the trigger
  const double charge = (r + r3) * c * std::log((top - low) / (top - high));
  const double discharge = (r + r3) * c * std::log(high / low);
  return 1 / (charge + discharge);
}

TEST(DesignedAstable, RunsNearHalfTheAskedFrequencyAndThePotRaisesIt) {
  double last = 0;
  for (const double pot : {0.0, 0.5, 1.0}) {
    const AstableRun run = SimulateAstable(WorkedAstable(pot), 1000);
    ASSERT_TRUE(run.measured.has_value()) << pot;
    const double expected = DrawnAstableFrequency(13e3, PotentiometerInCircuit(2e3, pot), 1e-7);
    EXPECT_NEAR(run.measured->frequency / expected, 1.0, 0.03) << pot;
    EXPECT_GT(run.measured->frequency, last) << pot;
    last = run.measured->frequency;
  }
}

}  // namespace
}  // namespace trilloben
