// The drawn astable's warnings, each with the parts that raise it.
#include <gtest/gtest.h>

#include <algorithm>

#include "circuits/astable/warnings.h"

namespace trilloben {
namespace {

bool Has(const std::vector<Warning>& w, WarningCode code) {
  return std::any_of(w.begin(), w.end(), [&](const Warning& x) { return x.code == code; });
}

// A sound astable (about 500 Hz, 1N4148), bent in one way per case.
AstableParts SoundAstable() { return {13e3, 13e3, 2e3, 1e-7, 9, TimerFamily::NE555, DiodeKind::D1N4148}; }

struct AstableCase {
  const char* what;
  AstableParts parts;
  double asked;
  WarningCode code;
};

TEST(Warnings, EachAstableWarningAndItsTrigger) {
  const auto with = [](auto change) {
    AstableParts p = SoundAstable();
    change(p);
    return p;
  };
  const AstableCase cases[] = {
      {"asked above 100 kHz", SoundAstable(), 150e3, WarningCode::Above100kHz},
      {"runs above the NE555's limit", with([](AstableParts& p) { p.c1 = 200e-12; }), 0,
       WarningCode::FrequencyAboveLimit},
      {"R1 under 1 k", with([](AstableParts& p) { p.r1 = 820; }), 0, WarningCode::ResistorBelow1k},
      {"R2 under 1 k", with([](AstableParts& p) { p.r2 = 820; }), 0, WarningCode::ResistorBelow1k},
      {"12 M at 9 V", with([](AstableParts& p) { p.r1 = p.r2 = 6e6; }), 0,
       WarningCode::ResistorAboveLimit},
      {"2200 uF", with([](AstableParts& p) { p.c1 = 2200e-6; }), 0, WarningCode::CapacitorAbove1000u},
      {"47 pF", with([](AstableParts& p) { p.c1 = 47e-12; }), 0, WarningCode::CapacitorBelow100p},
      {"3 V on an NE555", with([](AstableParts& p) { p.supply = 3; }), 0,
       WarningCode::SupplyOutsideTimer},
      {"18 V on an NE555", with([](AstableParts& p) { p.supply = 18; }), 0,
       WarningCode::SupplyOutsideTimer},
      {"the drawn 1N4001", with([](AstableParts& p) { p.diode = DiodeKind::D1N4001; }), 0,
       WarningCode::SlowDiode},
  };
  for (const AstableCase& k : cases) {
    const auto w = AstableWarnings(k.parts, k.asked);
    EXPECT_TRUE(Has(w, k.code)) << k.what;
    for (const Warning& x : w) EXPECT_EQ(x.text.back(), '.') << k.what;
  }
}

TEST(Warnings, TheyFollowTheTimer) {
  AstableParts p = SoundAstable();
  p.supply = 3;
  p.c1 = 200e-12;  // about 250 kHz
  p.timer = TimerFamily::TLC555;
  const auto w = AstableWarnings(p, 0);
  EXPECT_FALSE(Has(w, WarningCode::SupplyOutsideTimer));
  EXPECT_FALSE(Has(w, WarningCode::FrequencyAboveLimit));
  EXPECT_TRUE(Has(w, WarningCode::Above100kHz));  // the form's advice stands for any 555
  // The datasheet's own example: 3.4 Mohm at 5 V and 10 Mohm at 15 V for the NE555.
  EXPECT_NEAR(LargestTimingResistance(TimerFamily::NE555, 15), 10e6, 1);
  EXPECT_NEAR(LargestTimingResistance(TimerFamily::NE555, 5), 3.33e6, 0.01e6);
  EXPECT_GT(LargestTimingResistance(TimerFamily::ICM7555, 5), 1e9);
}

TEST(Warnings, TheSlowDiodeOnlyWhereItsRecoveryCounts) {
  // The 1N4001 recovers long enough to matter when R3 keeps the reverse
  // current small; a 100 ohm pot lets C1 sweep it out in a few nanoseconds.
  AstableParts p = SoundAstable();
  p.diode = DiodeKind::D1N4001;
  EXPECT_TRUE(Has(AstableWarnings(p, 0), WarningCode::SlowDiode));
  p.r3 = 100;
  EXPECT_FALSE(Has(AstableWarnings(p, 0), WarningCode::SlowDiode));
  p.r3 = 2e3;
  // Only the settings judged count: with R3 at 0, C1 sweeps the diode out at once.
  const double none[] = {0.0};
  EXPECT_FALSE(Has(AstableWarnings(p, 0, none), WarningCode::SlowDiode));
  p.diode = DiodeKind::D1N4148;
  EXPECT_FALSE(Has(AstableWarnings(p, 0), WarningCode::SlowDiode));
}

}  // namespace
}  // namespace trilloben
