// Both drawn circuits' warnings: none for sound parts.
#include <gtest/gtest.h>

#include "circuits/astable/warnings.h"
#include "circuits/monostable/warnings.h"

namespace trilloben {
namespace {

// A sound astable (about 500 Hz, 1N4148) and a sound monostable (1 s).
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

}  // namespace
}  // namespace trilloben
