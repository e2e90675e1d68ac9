// The delivered values against the program's own ngspice simulation, for
// designs across the range, each diode and each timer family, wherever the
// circuit oscillates normally (no spikes from a slow diode's recovery).
#include <gtest/gtest.h>

#include <ostream>

#include "circuits/astable/delivered.h"
#include "circuits/astable/runs.h"
#include "circuits/monostable/delivered.h"
#include "circuits/monostable/runs.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

struct AstableCase {
  const char* design;  // what the program designs these parts for
  double r, r3, c;     // R1 = R2 = r
  DiodeKind diode;
  TimerFamily timer;
};

void PrintTo(const AstableCase& k, std::ostream* os) { *os << k.design; }

class DeliveredAstableAgainstNgspice : public ::testing::TestWithParam<AstableCase> {};

TEST_P(DeliveredAstableAgainstNgspice, WithinThreePercent) {
  const AstableCase k = GetParam();
  for (const double pot : kPotSettings) {
    const AstableParts parts{k.r, k.r, k.r3, k.c, 9, k.timer, k.diode};
    ASSERT_FALSE(DiodeRecoveryTrips(parts, pot)) << "not a normal oscillation at " << pot;
    const AstableDelivery d = DeliveredAstable(parts, pot);
    const AstableRun run = SimulateAstable({k.r, k.r, k.r3, pot, k.c, 1e-7, 9, k.timer, k.diode});
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_TRUE(run.measured.has_value()) << pot;
    EXPECT_NEAR(d.frequency / run.measured->frequency, 1, 0.03) << pot;
    EXPECT_NEAR(d.duty / run.measured->duty, 1, 0.03) << pot;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DeliveredAstableAgainstNgspice,
    ::testing::Values(
        AstableCase{"1 Hz, 1 %, 1N4148", 140e3, 5e3, 1e-5, DiodeKind::D1N4148, TimerFamily::NE555},
        AstableCase{"100 Hz, 10 %, no diode, TLC555", 12e3, 5e3, 1e-6, DiodeKind::None,
                    TimerFamily::TLC555},
        AstableCase{"1 kHz, 5 %, 1N4148, ICM7555", 13e3, 2e3, 1e-7, DiodeKind::D1N4148,
                    TimerFamily::ICM7555},
        AstableCase{"10 kHz, 1 %, 1N4148", 14e3, 500, 1e-8, DiodeKind::D1N4148, TimerFamily::NE555},
        AstableCase{"50 kHz, 5 %, 1N4148, TLC555", 2.7e3, 500, 1e-8, DiodeKind::D1N4148,
                    TimerFamily::TLC555},
        AstableCase{"100 kHz, 1 %, no diode", 1.4e3, 100, 1e-8, DiodeKind::None, TimerFamily::NE555}));

TEST(DeliveredAstableAgainstNgspice, TheDrawn1N4001WhereItsRecoveryStaysHidden) {
  // The worked example with R3 at 0 (C1 sweeps the diode out at once) and a
  // 10 kHz design, where the diode's stored charge takes a percent off each
  // discharge.
  for (const AstableCase& k : {AstableCase{"1 kHz, 5 %", 13e3, 2e3, 1e-7, DiodeKind::D1N4001, TimerFamily::NE555},
                               AstableCase{"10 kHz, 1 %", 14e3, 500, 1e-8, DiodeKind::D1N4001, TimerFamily::NE555}}) {
    const AstableParts parts{k.r, k.r, k.r3, k.c, 9, k.timer, k.diode};
    const AstableRun run = SimulateAstable({k.r, k.r, k.r3, 0, k.c, 1e-7, 9, k.timer, k.diode});
    ASSERT_TRUE(run.measured.has_value()) << k.design;
    EXPECT_NEAR(DeliveredAstable(parts, 0).frequency / run.measured->frequency, 1, 0.03) << k.design;
  }
}

struct MonostableCase {
  const char* design;
  double r1, r2, r3, c;
  TimerFamily timer;
};

void PrintTo(const MonostableCase& k, std::ostream* os) { *os << k.design; }

class DeliveredMonostableAgainstNgspice : public ::testing::TestWithParam<MonostableCase> {};

TEST_P(DeliveredMonostableAgainstNgspice, WithinThreePercent) {
  const MonostableCase k = GetParam();
  for (const double pot : kPotSettings) {
    const MonostableDelivery d =
        DeliveredMonostable({k.r1, k.r3, k.c, 9, k.r2, 1e-6, k.timer}, pot);
    ASSERT_TRUE(d.normal);
    const MonostableRun run = SimulateMonostable({k.r1, k.r2, k.r3, pot, 1e-6, k.c, 1e-7, 9, k.timer});
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_TRUE(run.pulse.has_value()) << pot;
    EXPECT_NEAR(d.pulse / run.pulse->width, 1, 0.03) << pot;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DeliveredMonostableAgainstNgspice,
    ::testing::Values(
        MonostableCase{"10 us, 5 %", 8.2e3, 91e3, 1e3, 1e-9, TimerFamily::NE555},
        MonostableCase{"1 ms, 1 %, TLC555", 8.87e3, 90.9e3, 200, 1e-7, TimerFamily::TLC555},
        MonostableCase{"0.1 s, 10 %, ICM7555", 6.8e3, 82e3, 2e3, 1e-5, TimerFamily::ICM7555},
        MonostableCase{"100 s, 1 %", 8.87e3, 90.9e3, 200, 0.01, TimerFamily::NE555}));

}  // namespace
}  // namespace trilloben
