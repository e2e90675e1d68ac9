// Leakage against the charging current around the 1 % mark and the whole,
// the remedy, and the monostable's recovery worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "circuits/monostable/leakage.h"
#include "circuits/monostable/recovery.h"
#include "spread/figures.h"
#include "spread/leakage.h"
#include "spread/recovery.h"

namespace trilloben {
namespace {

// A 100 µF 16 V electrolytic leaks up to 0.01 × 100 × 16 = 16 µA; a TLC555
// adds 10 pA. At 9 V, R3 none, the charge near two-thirds of the supply is
// 3 V / R1, so the ratio is 16 µA × R1 / 3 V: 1 % at R1 = 1875 Ω, the whole
// at 187.5 kΩ.
TEST(Leakage, AroundOnePercentAndTheWhole) {
  struct Case {
    double r1;
    double ratio;
    int warnings;  // 0 none, 1 capacitor-leakage, 2 never-times-out
  };
  const Case cases[] = {
      {1700, 0.009067, 0}, {2000, 0.010667, 1}, {100e3, 0.5333, 1},
      {180e3, 0.96, 1},    {190e3, 1.01333, 2}, {1e6, 5.3333, 2},
  };
  for (const Case& c : cases) {
    MonostableParts m;
    m.r1 = c.r1;
    m.r3 = 0;
    m.c2 = 100e-6;
    m.supply = 9;
    m.timer = TimerFamily::TLC555;
    const Leakage l = MonostableLeakage(m, CapacitorKind::AluminiumElectrolytic, 16);
    EXPECT_NEAR(l.ratio, c.ratio, c.ratio * 1e-3) << c.r1;
    const auto w = LeakageWarnings(l, "C2", CapacitorKind::AluminiumElectrolytic, m.timer);
    ASSERT_EQ(w.size(), c.warnings == 0 ? 0u : 1u) << c.r1;
    if (c.warnings > 0) {
      EXPECT_EQ(w[0].code, c.warnings == 1 ? WarningCode::CapacitorLeakage : WarningCode::NeverTimesOut) << c.r1;
    }
  }
}

// A 4.7 µF film capacitor leaks up to 2/3 Vs × 4.7 µF / 1250 s against the
// Vs / (3 R) that charges it: 2 R C / 1250 s of it, 1 % at R C = 6.25 s,
// whatever the supply; a TLC555's 10 pA adds 3 R × 10 pA / Vs (R = R C /
// 4.7 µF). Beyond that no 555 design keeps under 1 %, and the warning sends
// the delay to a counter.
TEST(Leakage, TheLeastAny555DesignLeaks) {
  for (const double rc : {0.1, 1.0, 6.0, 6.5, 100.0, 3600.0}) {
    const LeastLeakage least = LeastLeakageFor(rc, 9);
    EXPECT_NEAR(least.ratio, 2 * rc / 1250 + 3 * (rc / 4.7e-6) * 10e-12 / 9, 1e-6) << rc;
    EXPECT_EQ(least.kind, CapacitorKind::PolyesterFilm);
    EXPECT_EQ(least.timer, TimerFamily::TLC555);
  }
  MonostableParts m;
  m.r1 = 1e6;  // 100 s on 100 µF
  m.c2 = 100e-6;
  m.supply = 9;
  const auto never = LeakageWarnings(MonostableLeakage(m, CapacitorKind::AluminiumElectrolytic, 16), "C2",
                                     CapacitorKind::AluminiumElectrolytic, m.timer);
  ASSERT_EQ(never.size(), 1u);
  EXPECT_NE(never[0].text.find("No 555 design keeps this delay under 1 %: even 4.7 µF polyester film on a TLC555"),
            std::string::npos)
      << never[0].text;
  EXPECT_NE(never[0].text.find("a counter after the timer"), std::string::npos);
  m.r1 = 10e3;  // 1 s
  const auto film = LeakageWarnings(MonostableLeakage(m, CapacitorKind::AluminiumElectrolytic, 16), "C2",
                                    CapacitorKind::AluminiumElectrolytic, m.timer);
  ASSERT_EQ(film.size(), 1u);
  EXPECT_NE(film[0].text.find("A film capacitor, a CMOS timer and a larger resistor keep it under 1 %"),
            std::string::npos)
      << film[0].text;
}

// The usual figures: electrolytics never under 3 µA; film and C0G through
// their insulation at the volts across them.
TEST(Leakage, UsualFiguresByType) {
  EXPECT_NEAR(CapacitorLeakage(CapacitorKind::AluminiumElectrolytic, 1e-6, 16, 6), 3e-6, 1e-12);
  EXPECT_NEAR(CapacitorLeakage(CapacitorKind::AluminiumElectrolytic, 10000e-6, 16, 6), 1.6e-3, 1e-9);
  EXPECT_NEAR(CapacitorLeakage(CapacitorKind::Tantalum, 1e-6, 16, 6), 0.5e-6, 1e-12);
  EXPECT_NEAR(CapacitorLeakage(CapacitorKind::PolyesterFilm, 100e-9, 63, 6), 6 / 3.75e9, 1e-15);
  EXPECT_NEAR(CapacitorLeakage(CapacitorKind::PolyesterFilm, 4.7e-6, 63, 6), 6 * 4.7e-6 / 1250, 1e-15);
  EXPECT_NEAR(CapacitorLeakage(CapacitorKind::C0G, 10e-9, 16, 6), 6 / 10e9, 1e-15);
}

// R1 = R3 = 1 MΩ, R3 whole, C2 = 10 µF, NE555 (15 Ω), 9 V: the pulse ends
// with pins 6 and 7 at 6 V and C2 at 9 - 3 × 2 = 3 V, and pin 7 then holds
// them at 9 × 15 / 1 MΩ ≈ 0.135 mV, C2 emptying through 1 MΩ, τ = 10 s. The
// whole pulse within 1 %: 9 - vc0 >= 6 × 1.5^0.99 = 8.96376, vc0 = 0.03624 V,
// reached after 10 s × ln(3 / 0.03624) = 44.16 s, against a pulse of
// 2 MΩ × 10 µF × ln 1.5 = 8.11 s. The trigger network, 90 kΩ and 1 µF,
// after a press of 50 ms is kicked 9 V × (1 - e^(-50/90)) = 3.84 V above the
// supply and settles under 3 V in 90 ms × ln(3.84 / 3) = 22.2 ms; after a
// long press in 90 ms × ln 3 = 98.9 ms; a short one, 10 ms, never kicks it
// as far as 3 V.
TEST(Recovery, TheMonostableWorkedByHand) {
  MonostableParts m;
  m.r1 = 1e6;
  m.r3 = 1e6;
  m.c2 = 10e-6;
  m.supply = 9;
  m.r2 = 90e3;
  m.c1 = 1e-6;
  const Recovery r = MonostableRecovery(m, 1, 0.05);
  EXPECT_NEAR(r.tau, 10, 1e-3);
  EXPECT_NEAR(r.discharge, 44.16, 0.05);
  EXPECT_NEAR(r.trigger, 0.0222, 2e-4);
  EXPECT_EQ(r.time, r.discharge);
  EXPECT_NEAR(MonostableRecovery(m, 1, 10).trigger, 0.0989, 1e-4);
  EXPECT_EQ(MonostableRecovery(m, 1, 0.01).trigger, 0);
}

}  // namespace
}  // namespace trilloben
