// The delivered relations and the program's ngspice model carry the same
// datasheet figures (input currents, pin capacitance, the discharge
// switch's saturation, the diode's charge): at typical figures the drawn
// astable's agree within 1 % wherever it times cleanly, megohm chains and
// picofarad capacitors included, where leaving those figures out costs
// several percent.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "circuits/astable/delivered.h"
#include "circuits/astable/runs.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

struct AstableCase {
  const char* what;
  double r1, r2, r3, c;
  DiodeKind diode;
  TimerFamily timer;
  double supply = 9;
};
void PrintTo(const AstableCase& k, std::ostream* os) { *os << k.what; }

class AgreementAstable : public ::testing::TestWithParam<AstableCase> {};

TEST_P(AgreementAstable, WithinOnePercentAtTypicalFigures) {
  const AstableCase k = GetParam();
  for (const double pot : kPotSettings) {
    const AstableParts parts{k.r1, k.r2, k.r3, k.c, k.supply, k.timer, k.diode};
    if (AstableTiming(parts, pot) != TimingCause::Clean) continue;
    const AstableDelivery d = DeliveredAstable(parts, pot);
    const AstableRun run =
        SimulateAstable({k.r1, k.r2, k.r3, pot, k.c, 1e-7, k.supply, k.timer, k.diode});
    ASSERT_TRUE(run.measured.has_value()) << pot << " " << run.error;
    std::printf("agreement %s at %.1f: frequency %+.3f %%, duty %+.3f points\n", k.what, pot,
                (d.frequency / run.measured->frequency - 1) * 100,
                (d.duty - run.measured->duty) * 100);
    EXPECT_NEAR(d.frequency / run.measured->frequency, 1, 0.01) << pot;
    EXPECT_NEAR(d.duty, run.measured->duty, 0.01) << pot;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, AgreementAstable,
    ::testing::Values(
        AstableCase{"5 kHz, 1N4148, 402k 453k 1M 330p", 402e3, 453e3, 1e6, 330e-12,
                    DiodeKind::D1N4148, TimerFamily::NE555},
        AstableCase{"47 kHz, none, ICM7555", 10e3, 10e3, 1e3, 1e-9, DiodeKind::None,
                    TimerFamily::ICM7555},
        AstableCase{"1 Hz, 1N4148, 1M", 1e6, 1e6, 100e3, 470e-9, DiodeKind::D1N4148,
                    TimerFamily::NE555},
        AstableCase{"1 kHz, 1N4001, 13k", 13e3, 13e3, 2e3, 1e-7, DiodeKind::D1N4001,
                    TimerFamily::NE555},
        AstableCase{"2.2 kHz 70 %, 1N4148, TLC555", 47e3, 20e3, 5e3, 4.7e-9, DiodeKind::D1N4148,
                    TimerFamily::TLC555},
        AstableCase{"10 kHz, none, 15 V", 4.7e3, 47e3, 1e3, 1.5e-9, DiodeKind::None,
                    TimerFamily::NE555, 15},
        // microamps in the chain: the 1N4148's recombination current sets its
        // drop, and pin 2's current at the trip moves the discharge's end
        AstableCase{"0.09 Hz class 10, 1N4148, 1.2M 1.2M 500k", 1.2e6, 1.2e6, 500e3, 10e-6,
                    DiodeKind::D1N4148, TimerFamily::NE555}));

// Pins 2 and 6 carry their capacitance behind R3, away from C1: behind a
// large R3 and beside a small C1 it lags their swing, delays each trip and
// draws on C1 at each switching, which put the relations up to 21 % above
// ngspice while they took it beside C1. Across the pins' spread, 2 to 10 pF.
TEST(AgreementAstable, WithThePinsCapacitanceBehindALargePot) {
  struct Case {
    double r1, r2, r3, c;
    DiodeKind diode;
    TimerFamily timer;
  };
  const Case cases[] = {{50e3, 100e3, 40e3, 220e-12, DiodeKind::None, TimerFamily::TLC555},
                        {235e3, 470e3, 188e3, 1e-9, DiodeKind::None, TimerFamily::TLC555},
                        {235e3, 470e3, 94e3, 220e-12, DiodeKind::D1N4148, TimerFamily::TLC555},
                        {50e3, 100e3, 20e3, 1e-9, DiodeKind::D1N4148, TimerFamily::TLC555},
                        {402e3, 453e3, 100e3, 330e-12, DiodeKind::D1N4148, TimerFamily::NE555}};
  for (const Case& k : cases)
    for (const double pins : {kLeastPinCapacitance, kMostPinCapacitance})
      for (const double pot : {0.5, 1.0}) {
        ModelFigures f = TypicalFigures(k.timer);
        f.pinCapacitance = pins;
        const AstableParts parts{k.r1, k.r2, k.r3, k.c, 9, k.timer, k.diode, f};
        SCOPED_TRACE(testing::Message() << k.r2 << " " << k.r3 << " " << k.c << " at " << pot
                                        << ", " << pins << " F a pin");
        ASSERT_EQ(AstableTiming(parts, pot), TimingCause::Clean);
        const AstableDelivery d = DeliveredAstable(parts, pot);
        const AstableRun run =
            SimulateAstable({k.r1, k.r2, k.r3, pot, k.c, 1e-7, 9, k.timer, k.diode, f});
        ASSERT_TRUE(run.measured.has_value()) << run.error;
        EXPECT_NEAR(d.frequency / run.measured->frequency, 1, 0.01);
        EXPECT_NEAR(d.duty, run.measured->duty, 0.01);
      }
}

}  // namespace
}  // namespace trilloben
