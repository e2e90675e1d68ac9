// The drawn circuits in ngspice: runs at the ends of the range, failures
// reported as failures, and the netlists that run on their own.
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
