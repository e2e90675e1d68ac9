// What a run that ngspice ended early says.
#include <gtest/gtest.h>

#include <string>

#include "sim/simulate.h"

namespace trilloben {
namespace {

TEST(UnfinishedRun, SaysWhereTheSimulatorGaveUpAndWhy) {
  Waveform w;
  w.time = {0, 1, 35.9413};
  w.log =
      "Circuit: * 555 astable\n"
      "doAnalyses: TRAN:  Timestep too small; time = 35.9413, timestep = 2.5e-14: trouble with "
      "node \"b.xic1.brst#branch\"\nrun simulation(s) aborted\nngspice-39 done\n";
  const auto why = UnfinishedRun(w, 120);
  ASSERT_TRUE(why.has_value());
  EXPECT_EQ(why->rfind("ngspice gave up at 35.9 s of the 120 s run: Timestep too small", 0), 0u)
      << *why;
  // A log that starts with the words, or says nothing: the place alone.
  w.log = "imestep too small";
  EXPECT_NE(UnfinishedRun(w, 120)->find(": imestep too small"), std::string::npos);
  w.log.clear();
  EXPECT_EQ(*UnfinishedRun(w, 120), "ngspice gave up at 35.9 s of the 120 s run");
  w.time.back() = 120;
  EXPECT_FALSE(UnfinishedRun(w, 120).has_value());
}

}  // namespace
}  // namespace trilloben
