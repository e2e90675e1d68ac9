// The drawn monostable's warnings, each with the parts that raise it.
#include <gtest/gtest.h>

#include <algorithm>

#include "circuits/monostable/warnings.h"

namespace trilloben {
namespace {

bool Has(const std::vector<Warning>& w, WarningCode code) {
  return std::any_of(w.begin(), w.end(), [&](const Warning& x) { return x.code == code; });
}

// A sound monostable (1 s), bent in one way per case.
MonostableParts SoundMonostable() { return {820e3, 100e3, 1e-6, 9, 91e3, 1e-6, TimerFamily::NE555}; }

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

}  // namespace
}  // namespace trilloben
