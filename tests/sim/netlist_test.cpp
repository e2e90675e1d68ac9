// What every netlist writes its numbers and its pot with.
#include <gtest/gtest.h>

#include "sim/netlist.h"

namespace trilloben {
namespace {

TEST(Potentiometer, SettingIsTheFractionOfTheTrackInCircuit) {
  EXPECT_DOUBLE_EQ(PotentiometerInCircuit(2000, 0.5), 1000);
  EXPECT_DOUBLE_EQ(PotentiometerInCircuit(2000, 1), 2000);
  EXPECT_DOUBLE_EQ(PotentiometerInCircuit(2000, 0), 1e-3);
}

TEST(SpiceNumber, PlainOrExponentNeverALetterSuffix) {
  EXPECT_EQ(SpiceNumber(13000), "13000");
  EXPECT_EQ(SpiceNumber(1e-7), "1e-07");
  EXPECT_EQ(SpiceNumber(2.2e6), "2200000");
  EXPECT_EQ(SpiceNumber(8181.818), "8181.818");
}

}  // namespace
}  // namespace trilloben
