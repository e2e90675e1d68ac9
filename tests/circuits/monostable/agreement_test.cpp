// The delivered relations and the program's ngspice model carry the same
// datasheet figures: at typical figures the drawn monostable's agree
// within 1 % wherever it times cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "circuits/monostable/delivered.h"
#include "circuits/monostable/runs.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

// Each case carries its own supply, so one table spans 5 V to 15 V. Resistances are in ohms, the
// capacitance in farads, and what serves only as a printed label.
struct MonostableCase {
  const char* what;
  double r1, r3, c, supply;
  TimerFamily timer;
};
void PrintTo(const MonostableCase& k, std::ostream* os) { *os << k.what; }

class AgreementMonostable : public ::testing::TestWithParam<MonostableCase> {};

TEST_P(AgreementMonostable, WithinOnePercentAtTypicalFigures) {
  const MonostableCase k = GetParam();
  for (const double pot : kPotSettings) {
    const MonostableParts parts{k.r1, k.r3, k.c, k.supply, 100e3, 1e-9, k.timer};
    const MonostableDelivery d = DeliveredMonostable(parts, pot);
    ASSERT_TRUE(d.normal);
    // This list orders the parts differently from the one above: R2 and C1 stand second and fifth
    // here, but fifth and sixth in MonostableParts. All are doubles, so a swap would compile
    // unnoticed.
    const MonostableRun run =
        SimulateMonostable({k.r1, 100e3, k.r3, pot, 1e-9, k.c, 1e-7, k.supply, k.timer});
    ASSERT_TRUE(run.pulse.has_value()) << pot << " " << run.error;
    // The signed deviation is printed on a pass too, so a drift towards the limit shows before the
    // check fails.
    std::printf("agreement %s at %.1f: pulse %+.3f %%\n", k.what, pot,
                (d.pulse / run.pulse->width - 1) * 100);
    EXPECT_NEAR(d.pulse / run.pulse->width, 1, 0.01) << pot;
  }
}

// The first design's 1 M pot exceeds its 768 k resistor but stays under twice it, 1.536 M, beyond
// which full track would not time normally.
INSTANTIATE_TEST_SUITE_P(
    Designs, AgreementMonostable,
    ::testing::Values(MonostableCase{"250 us at 15 V, 768k 330p", 768e3, 1e6, 330e-12, 15,
                                     TimerFamily::NE555},
                      MonostableCase{"10 us, 8.2k 1n", 8.2e3, 1e3, 1e-9, 9, TimerFamily::NE555},
                      MonostableCase{"1 s, 1M, TLC555", 1e6, 100e3, 1e-6, 5, TimerFamily::TLC555},
                      MonostableCase{"1 ms, 10k, ICM7555", 10e3, 2e3, 100e-9, 12,
                                     TimerFamily::ICM7555}));

}  // namespace
}  // namespace trilloben
