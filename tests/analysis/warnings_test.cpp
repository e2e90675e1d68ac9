#include <gtest/gtest.h>

#include "analysis/warnings.h"

namespace trilloben {
namespace {

TEST(Warnings, CodesAreTheInterfaceNames) {
  EXPECT_EQ(WarningCodeName(WarningCode::Above100kHz), "above-100khz");
  EXPECT_EQ(WarningCodeName(WarningCode::CapacitorAbove1000u), "capacitor-above-1000u");
  EXPECT_EQ(WarningCodeName(WarningCode::HeldTrigger), "held-trigger");
  EXPECT_EQ(WarningCodeName(WarningCode::SlowDiode), "slow-diode");
}

}  // namespace
}  // namespace trilloben
