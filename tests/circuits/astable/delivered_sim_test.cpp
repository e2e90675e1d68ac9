// The drawn astable's delivered values against the program's own ngspice
// simulation, for designs across the range, each diode and each timer
// family, wherever it oscillates normally (no spikes from a slow diode's
// recovery).
#include <gtest/gtest.h>

#include <ostream>

#include "circuits/astable/delivered.h"
#include "circuits/astable/runs.h"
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

}  // namespace
}  // namespace trilloben
