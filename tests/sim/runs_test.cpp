// Simulator runs at the ends of the range, failures reported as failures,
// the held trigger, and the netlists that run on their own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "circuits/astable/delivered.h"
#include "circuits/astable/runs.h"
#include "circuits/monostable/delivered.h"
#include "circuits/monostable/runs.h"
#include "process.h"
#include "sim/simulate.h"

namespace trilloben {
namespace {

namespace fs = std::filesystem;

TEST(SimulationRange, TheSlowestAndFastestDesignsSimulate) {
  // 0.09 Hz in class 10 (1.2 M, a 500 k pot, 10 uF) and 100 kHz in class 1.
  for (const double pot : {0.0, 0.5}) {
    const AstableRun slow = SimulateAstable({1.2e6, 1.2e6, 500e3, pot, 1e-5, 1e-7, 9});
    EXPECT_TRUE(slow.error.empty()) << slow.error;
    EXPECT_TRUE(slow.measured.has_value()) << pot;
  }
  const AstableRun fast = SimulateAstable({1.4e3, 1.4e3, 100, 0.5, 1e-8, 1e-7, 9});
  EXPECT_TRUE(fast.error.empty()) << fast.error;
  EXPECT_TRUE(fast.measured.has_value());
  // 10 us in class 5 and 1000 s in class 10.
  const MonostableRun shortest = SimulateMonostable({8.2e3, 91e3, 1e3, 0.5, 1e-6, 1e-9, 1e-7, 9});
  EXPECT_TRUE(shortest.pulse.has_value()) << shortest.error;
  const MonostableRun longest = SimulateMonostable({68e3, 82e3, 20e3, 0.5, 1e-6, 0.01, 1e-7, 9});
  EXPECT_TRUE(longest.pulse.has_value()) << longest.error;
}

TEST(SimulationRange, ASlowDiodeThatKeepsTheTimerSwitchingSaysSoQuickly) {
  // 100 Hz in class 10 with R3 at 1: the 1N4001's recovery drags pins 2 and
  // 6 down at every fall, and the output buzzes instead of timing.
  const AstableRun run = SimulateAstable({12e3, 12e3, 5e3, 1, 1e-6, 1e-7, 9});
  EXPECT_TRUE(run.keepsSwitching);
  EXPECT_EQ(run.switchingCause, SwitchingCause::DiodeRecovery);
  EXPECT_TRUE(run.error.empty()) << run.error;
  EXPECT_FALSE(run.measured.has_value());
  EXPECT_FALSE(run.waveform.time.empty());
  // R3 a hundred times R2: pins 2 and 6 jump past both trip points at each
  // switching, so the timer runs on its own delays from the start.
  for (const DiodeKind diode : {DiodeKind::D1N4001, DiodeKind::None}) {
    const AstableRun wild = SimulateAstable({1e3, 1e3, 100e3, 1, 1e-7, 1e-7, 9, TimerFamily::NE555, diode});
    EXPECT_TRUE(wild.keepsSwitching);
    EXPECT_EQ(wild.switchingCause, SwitchingCause::PotTooLarge);
    EXPECT_TRUE(wild.error.empty()) << wild.error;
  }
  // 1 M, 1 M and 500 k at 5 V: pin 7 falls by 3.33 + 0.23 - 0.05 = 3.51 V,
  // and the 1N4001's 11.7 pF (at the mean 1.6 V reversed) against the pins'
  // 10 pF carries 3.51 x 11.7 / 21.7 = 1.89 V of it to pins 2 and 6, past the
  // 1.67 V between the trip points; they climb back through 500 k || 1 M in
  // 333 k x 21.7 pF x ln(1.89 / 1.67) = 0.92 us, past the 0.75 us the timer
  // rides out. The simulation keeps switching too.
  const AstableCircuit slow{1e6, 1e6, 500e3, 1, 1e-6, 1e-7, 5, TimerFamily::NE555, DiodeKind::D1N4001};
  EXPECT_EQ(SwitchingCauseOf(slow), SwitchingCause::DiodeCapacitance);
  const std::string why = SwitchingCauseText(slow, SwitchingCause::DiodeCapacitance);
  EXPECT_NE(why.find("turn R3 down"), std::string::npos);
  EXPECT_NE(why.find("1N4148"), std::string::npos);  // a quarter of the capacitance
  EXPECT_TRUE(SimulateAstable(slow).keepsSwitching);
  // The 1N4148's 1.7 pF cannot carry a third of the supply past the pins' 10 pF.
  AstableCircuit fast = slow;
  fast.diode = DiodeKind::D1N4148;
  EXPECT_EQ(SwitchingCauseOf(fast), SwitchingCause::None);
}

TEST(SimulationFailure, ARunOutOfTimeIsAnErrorNotAFactAboutTheCircuit) {
  const auto past = std::chrono::steady_clock::now();
  const AstableRun astable = SimulateAstable({13e3, 13e3, 2e3, 0.5, 1e-7, 1e-7, 9}, past);
  EXPECT_FALSE(astable.error.empty());
  EXPECT_FALSE(astable.measured.has_value());
  EXPECT_FALSE(astable.keepsSwitching);
  const MonostableRun monostable = SimulateMonostable({8.2e3, 91e3, 1e3, 0.5, 1e-6, 1e-7, 1e-7, 9}, past);
  EXPECT_FALSE(monostable.error.empty());
  const HeldTriggerRun held = SimulateHeldTrigger({8.2e3, 91e3, 1e3, 0.5, 1e-6, 1e-7, 1e-7, 9}, 0.05, past);
  EXPECT_FALSE(held.error.empty());
  EXPECT_FALSE(held.pulse.has_value());
}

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

TEST(HeldTrigger, APressLongerThanThePulseStretchesItAndReleaseKicksPin2) {
  // 1 ms design at 9 V with the drawn trigger network: 91 k and 1 uF hold
  // pin 2 low for up to 36.9 ms.
  const MonostableCircuit c{8.2e3, 91e3, 1e3, 0.5, 1e-6, 1e-7, 1e-7, 9};
  const MonostableParts parts{8.2e3, 1e3, 1e-7, 9, 91e3, 1e-6};
  for (const double width : {5e-3, 50e-3}) {
    const HeldTriggerRun run = SimulateHeldTrigger(c, width, SimDeadlineAfter(kDefaultSimTimeout));
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_TRUE(run.pulse.has_value()) << width;
    const TriggerResponse expected = PressedTrigger(parts, 0.5, width);
    EXPECT_TRUE(expected.stretched);
    EXPECT_NEAR(run.pulse->width / expected.pulse, 1, 0.03) << width;
    EXPECT_LT(run.pin2Lowest, 0.5);
    EXPECT_NEAR(run.pin2Highest / expected.pin2OnRelease, 1, 0.03) << width;
  }
}

// Runs ngspice as a user would on a file and returns what it printed.
std::string RunOnItsOwn(const std::string& netlist, int& status) {
  const testing::TempDir dir("netlist");
  std::ofstream(dir.path / "circuit.cir") << netlist;
  const testing::ProcessRun run =
      testing::RunProcess({"ngspice", "-b", "circuit.cir"}, {.directory = dir.path, .errorsToOut = true});
  status = run.status;
  return run.out;
}

// "name = value" lines of ngspice's print.
std::map<std::string, double> Printed(const std::string& out) {
  std::map<std::string, double> values;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name, equals;
    double value = 0;
    if (fields >> name >> equals >> value && equals == "=") values[name] = value;
  }
  return values;
}

TEST(RunnableNetlist, TheAstableMeasuresItselfInBatchMode) {
  AstableCircuit c{13e3, 13e3, 2e3, 0.5, 1e-7, 1e-7, 9};
  int status = -1;
  const std::string netlist = WriteAstableNetlist(c, OscillationTransient(1e-3));
  EXPECT_EQ(netlist.find("50 %"), std::string::npos);  // the title claims nothing
  const auto values = Printed(RunOnItsOwn(netlist, status));
  EXPECT_EQ(status, 0);
  ASSERT_EQ(values.count("frequency"), 1u);
  const AstableDelivery d = DeliveredAstable({13e3, 13e3, 2e3, 1e-7, 9}, 0.5);
  EXPECT_NEAR(values.at("frequency") / d.frequency, 1, 0.03);
  EXPECT_NEAR(values.at("period") * d.frequency, 1, 0.03);
  EXPECT_NEAR(values.at("duty") / d.duty, 1, 0.03);

  // R3's setting is one parameter: turning it up in the file speeds it up.
  std::string turned = netlist;
  const std::size_t at = turned.find(".param pot=0.5");
  ASSERT_NE(at, std::string::npos);
  turned.replace(at, 14, ".param pot=1");
  const auto faster = Printed(RunOnItsOwn(turned, status));
  ASSERT_EQ(faster.count("frequency"), 1u);
  EXPECT_NEAR(faster.at("frequency") / DeliveredAstable({13e3, 13e3, 2e3, 1e-7, 9}, 1).frequency, 1,
              0.03);
}

TEST(RunnableNetlist, TheMonostableMeasuresItsPulse) {
  MonostableCircuit c{8.2e3, 91e3, 1e3, 0.5, 1e-6, 1e-7, 1e-7, 9};
  int status = -1;
  const auto values = Printed(RunOnItsOwn(WriteMonostableNetlist(c, PulseTransient(1e-3)), status));
  EXPECT_EQ(status, 0);
  ASSERT_EQ(values.count("pulse"), 1u);
  const MonostableDelivery d = DeliveredMonostable({8.2e3, 1e3, 1e-7, 9, 91e3}, 0.5);
  EXPECT_NEAR(values.at("pulse") / d.pulse, 1, 0.03);
}

}  // namespace
}  // namespace trilloben
