// The 555 model against the datasheet's own relations, and the two designed
// circuits as drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "circuits/astable/runs.h"
#include "circuits/datasheet_astable/reference.h"
#include "circuits/datasheet_monostable/reference.h"
#include "circuits/monostable/runs.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

struct AstableCase {
  double ra, rb, c, supply;
};
void PrintTo(const AstableCase& k, std::ostream* os) {
  *os << "Ra " << k.ra << ", Rb " << k.rb << ", C " << k.c << ", " << k.supply << " V";
}

class DatasheetAstableTest : public ::testing::TestWithParam<AstableCase> {};

TEST_P(DatasheetAstableTest, RunsAtTheDatasheetFrequencyAndDuty) {
  const AstableCase k = GetParam();
  const auto m = SimulateDatasheetAstable({k.ra, k.rb, k.c, k.supply});
  ASSERT_TRUE(m.has_value());
  const double f = 1.44 / ((k.ra + 2 * k.rb) * k.c);
  const double duty = (k.ra + k.rb) / (k.ra + 2 * k.rb);
  EXPECT_NEAR(m->frequency / f, 1.0, 0.03);
  EXPECT_NEAR(m->duty / duty, 1.0, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Cases, DatasheetAstableTest,
                         ::testing::Values(AstableCase{1e3, 10e3, 1e-7, 9},
                                           AstableCase{4.7e3, 47e3, 1e-8, 5},
                                           AstableCase{10e3, 4.7e3, 1e-6, 15}));

struct MonostableCase {
  double r, c, supply;
};
void PrintTo(const MonostableCase& k, std::ostream* os) {
  *os << "R " << k.r << ", C " << k.c << ", " << k.supply << " V";
}

class DatasheetMonostableTest : public ::testing::TestWithParam<MonostableCase> {};

TEST_P(DatasheetMonostableTest, GivesTheDatasheetPulse) {
  const MonostableCase k = GetParam();
  const auto pulse = SimulateDatasheetMonostable({k.r, k.c, k.supply});
  ASSERT_TRUE(pulse.has_value());
  EXPECT_NEAR(pulse->width / (1.1 * k.r * k.c), 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Cases, DatasheetMonostableTest,
                         ::testing::Values(MonostableCase{10e3, 1e-7, 9},
                                           MonostableCase{100e3, 1e-6, 5},
                                           MonostableCase{4.7e3, 1e-8, 15}));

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
