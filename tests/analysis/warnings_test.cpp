#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/warnings.h"
#include "circuits/astable/warnings.h"
#include "circuits/monostable/warnings.h"

namespace trilloben {
namespace {

bool Has(const std::vector<Warning>& w, WarningCode code) {
  return std::any_of(w.begin(), w.end(), [&](const Warning& x) { return x.code == code; });
}

// A sound astable (about 500 Hz, 1N4148) and a sound monostable (1 s), each
// bent in one way per case.
AstableParts SoundAstable() { return {13e3, 13e3, 2e3, 1e-7, 9, TimerFamily::NE555, DiodeKind::D1N4148}; }
MonostableParts SoundMonostable() { return {820e3, 100e3, 1e-6, 9, 91e3, 1e-6, TimerFamily::NE555}; }

TEST(Warnings, NoneForSoundParts) {
  EXPECT_TRUE(AstableWarnings(SoundAstable(), 1000).empty());
  // The drawn trigger kicks pin 2 above the supply when a 50 ms press lets
  // C1 charge through R2; with R2 C1 = 2 s it regains only 2.5 % of the
  // supply meanwhile: 9 (2 - e^(-0.05 / 2)) = 9.22 V, within 0.3 V of the
  // rail, and the longest hold, 2 s ln 1.5 = 0.81 s, stays under the 0.9 s pulse.
  MonostableParts quiet = SoundMonostable();
  quiet.r2 = 2e6;
  EXPECT_TRUE(MonostableWarnings(quiet, 1).empty());
}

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

struct MonostableCase {
  const char* what;
  MonostableParts parts;
  double asked;
  WarningCode code;
};

TEST(Warnings, EachMonostableWarningAndItsTrigger) {
  const auto with = [](auto change) {
    MonostableParts p = SoundMonostable();
    change(p);
    return p;
  };
  const MonostableCase cases[] = {
      {"5 us", with([](MonostableParts& p) { p.r1 = 4.7e3; p.r3 = 0; p.c2 = 1e-9; }), 0,
       WarningCode::PulseBelowLimit},
      {"asked 2 us", SoundMonostable(), 2e-6, WarningCode::PulseBelowLimit},
      {"R1 470", with([](MonostableParts& p) { p.r1 = 470; p.c2 = 1e-3; }), 0,
       WarningCode::ResistorBelow1k},
      {"R1 22 M", with([](MonostableParts& p) { p.r1 = 22e6; }), 0, WarningCode::ResistorAboveLimit},
      {"10 000 uF", with([](MonostableParts& p) { p.c2 = 0.01; }), 0,
       WarningCode::CapacitorAbove1000u},
      {"1 ms with the drawn trigger", with([](MonostableParts& p) { p.r1 = 9.1e3; p.r3 = 0; p.c2 = 1e-7; }),
       0, WarningCode::HeldTrigger},
      {"20 V", with([](MonostableParts& p) { p.supply = 20; }), 0, WarningCode::SupplyOutsideTimer},
      // R2 C1 = 91 ms: a 50 ms press lets pin 2 regain 1 - e^(-50 / 91) = 42 % of
      // the supply, and release kicks it to 9 x 1.42 = 12.8 V
      {"a 50 ms press through 91 k and 1 uF", SoundMonostable(), 0, WarningCode::TriggerAboveSupply},
  };
  for (const MonostableCase& k : cases) EXPECT_TRUE(Has(MonostableWarnings(k.parts, k.asked), k.code)) << k.what;
  // The held trigger needs a pulse shorter than R2 C1 ln 1.5 (36.9 ms here).
  MonostableParts p = SoundMonostable();
  p.c2 = 0.05e-6;  // about 50 ms
  EXPECT_FALSE(Has(MonostableWarnings(p, 0), WarningCode::HeldTrigger));
  p.c2 = 0.03e-6;  // about 30 ms
  EXPECT_TRUE(Has(MonostableWarnings(p, 0), WarningCode::HeldTrigger));
}

TEST(Warnings, CodesAreTheInterfaceNames) {
  EXPECT_EQ(WarningCodeName(WarningCode::Above100kHz), "above-100khz");
  EXPECT_EQ(WarningCodeName(WarningCode::CapacitorAbove1000u), "capacitor-above-1000u");
  EXPECT_EQ(WarningCodeName(WarningCode::HeldTrigger), "held-trigger");
  EXPECT_EQ(WarningCodeName(WarningCode::SlowDiode), "slow-diode");
}

}  // namespace
}  // namespace trilloben
