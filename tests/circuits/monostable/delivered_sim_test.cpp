// The drawn monostable's delivered values against the program's own ngspice
// simulation, for designs across the range and each timer family.
#include <gtest/gtest.h>

#include <ostream>

#include "circuits/monostable/delivered.h"
#include "circuits/monostable/runs.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

struct MonostableCase {
  const char* design;
  double r1, r2, r3, c;
  TimerFamily timer;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the struct's
// namespace; without it a failing case would be shown as raw bytes.
void PrintTo(const MonostableCase& k, std::ostream* os) { *os << k.design; }

class DeliveredMonostableAgainstNgspice : public ::testing::TestWithParam<MonostableCase> {};

TEST_P(DeliveredMonostableAgainstNgspice, WithinThreePercent) {
  const MonostableCase k = GetParam();
  for (const double pot : kPotSettings) {
    // R3 comes second here but third in the simulation's list, after R2; mixing up the two orders
    // would still compile.
    const MonostableDelivery d =
        DeliveredMonostable({k.r1, k.r3, k.c, 9, k.r2, 1e-6, k.timer}, pot);
    ASSERT_TRUE(d.normal);
    const MonostableRun run = SimulateMonostable({k.r1, k.r2, k.r3, pot, 1e-6, k.c, 1e-7, 9, k.timer});
    // The error is checked first so that a failed run reports its own message instead of just a
    // missing pulse.
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_TRUE(run.pulse.has_value()) << pot;
    EXPECT_NEAR(d.pulse / run.pulse->width, 1, 0.03) << pot;
  }
}

// The labels are nominal: 8.2 k with 1 nF gives about 9 us at zero pot, not 10 us. Each run is
// therefore compared with the delivered value at the same setting, never with its label.
INSTANTIATE_TEST_SUITE_P(
    Designs, DeliveredMonostableAgainstNgspice,
    ::testing::Values(
        MonostableCase{"10 us, 5 %", 8.2e3, 91e3, 1e3, 1e-9, TimerFamily::NE555},
        MonostableCase{"1 ms, 1 %, TLC555", 8.87e3, 90.9e3, 200, 1e-7, TimerFamily::TLC555},
        MonostableCase{"0.1 s, 10 %, ICM7555", 6.8e3, 82e3, 2e3, 1e-5, TimerFamily::ICM7555},
        MonostableCase{"100 s, 1 %", 8.87e3, 90.9e3, 200, 0.01, TimerFamily::NE555}));

}  // namespace
}  // namespace trilloben
