// Every row of the circuits' table, checked as the study and the writers
// use it: a new row passes or fails here without a line of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "circuits/circuits.h"
#include "design/drive_c.h"
#include "report/report.h"
#include "sim/ngspice.h"
#include "study/study.h"
#include "process.h"
#include "temp_dir.h"

namespace trilloben {
namespace {

const std::string kShippedDriveC = TRILLOBEN_SHIPPED_DRIVE_C;

bool Named(const CircuitKind& kind, std::string_view reference) {
  for (const ReferenceRole& r : kind.roles)
    if (r.reference == reference) return true;
  return reference == "Vcc";
}

TEST(CircuitRows, EveryRowIsWhole) {
  std::set<std::string_view> names;
  for (const CircuitKind& kind : Circuits()) {
    SCOPED_TRACE(std::string(kind.name));
    EXPECT_TRUE(names.insert(kind.name).second) << "two rows share a name";
    EXPECT_FALSE(kind.menuLabel.empty());
    ASSERT_FALSE(kind.inputs.empty());
    for (const CircuitInput& input : kind.inputs) {
      EXPECT_TRUE(input.option.starts_with("--")) << input.option;
      EXPECT_GT(input.typical, 0) << input.option;
    }
    // The faithful screens come whole or not at all; without them the
    // circuit designs itself.
    const int screens = (kind.enter != nullptr) + (kind.calculate != nullptr) + (kind.schematic != nullptr) +
                        (kind.panel != nullptr);
    EXPECT_TRUE(screens == 0 || screens == 4);
    EXPECT_NE(kind.calculate != nullptr, kind.design != nullptr);
    EXPECT_EQ(kind.fit != nullptr, kind.trimmedWorst != nullptr);
    for (const auto* f : {(const void*)kind.deliver, (const void*)kind.warnings, (const void*)kind.netlist,
                          (const void*)kind.simulate, (const void*)kind.plot, (const void*)kind.findings,
                          (const void*)kind.drawing})
      EXPECT_NE(f, nullptr);
    EXPECT_FALSE(kind.figure.word.empty() || kind.figure.unit.empty() || kind.figure.span.empty());
    const CircuitWords& w = kind.words;
    for (const std::string_view words : {w.noFigure, w.noneOnTrack, w.notSimulated, w.notSimulatedFinding,
                                         w.someBuildsFail, w.timingCapacitor, w.analyseTitle, w.analyseUsage,
                                         w.analyseAbout})
      EXPECT_FALSE(words.empty());
    EXPECT_EQ(RoleOf(kind, w.timingCapacitor), PartRole::TimingCapacitor);
    EXPECT_TRUE(w.diodeAcross.empty() || Named(kind, w.diodeAcross)) << w.diodeAcross;
    EXPECT_TRUE(kind.recovery == nullptr || !w.triggerNetwork.empty());
    // analyse can give every part the list names, or takes it as drawn.
    std::set<std::string_view> options, given;
    for (const ReferenceOption& o : kind.analyseOptions) {
      EXPECT_TRUE(options.insert(o.option).second) << o.option << " twice";
      if (o.reference.empty()) continue;
      EXPECT_TRUE(Named(kind, o.reference)) << o.reference;
      given.insert(o.reference);
    }
    for (const FixedPart& f : kind.fixedParts) given.insert(f.reference);
    // --diode gives every diode of the circuit; a push button stands where
    // no coupling capacitor is given.
    const auto implied = [&](PartRole role) {
      if (role == PartRole::SteeringDiode) return given.contains("D1");
      if (role != PartRole::PushButton) return false;
      for (const ReferenceRole& r : kind.roles)
        if (r.role == PartRole::CouplingCapacitor && given.contains(r.reference)) return true;
      return false;
    };
    for (const ReferenceRole& r : kind.roles)
      EXPECT_TRUE(kind.analyseOptions.empty() || given.contains(r.reference) || implied(r.role)) << r.reference;
  }
}

// The row's own ordinary ask, designed as the command line designs it.
Study Designed(const CircuitKind& kind) {
  if (kind.calculate == nullptr) {
    DesignAsk ask;
    for (const CircuitInput& input : kind.inputs) ask.inputs.push_back({input.option, input.typical});
    Study s = RunToolDesign(kind, ask);
    Build(s, ask.timer, DiodeKind::D1N4001, ask.supply);
    return s;
  }
  DesignState entered;
  for (const CircuitInput& input : kind.inputs) entered.*input.field = static_cast<float>(input.typical);
  entered.toleranceClass = 1;
  DriveCValues files(kShippedDriveC);
  Study s = RunDesign(kind, entered, files);
  Build(s, TimerFamily::NE555, DiodeKind::D1N4001, 9);
  return s;
}

TEST(CircuitRows, EveryRowDesignsDeliversAndReportsItsOrdinaryAsk) {
  for (const CircuitKind& kind : Circuits()) {
    SCOPED_TRACE(std::string(kind.name));
    Study s = Designed(kind);
    for (const ReferenceRole& r : kind.roles) {
      bool listed = false;
      for (const PanelLine& line : s.parts.lines) listed = listed || line.part == r.reference;
      // The trigger is a push button or a coupling capacitor, not both.
      const bool either = r.role == PartRole::PushButton || r.role == PartRole::CouplingCapacitor;
      bool other = false;
      for (const PanelLine& line : s.parts.lines) {
        const PartRole role = RoleOf(kind, line.part);
        other = other || (either && role != r.role &&
                          (role == PartRole::PushButton || role == PartRole::CouplingCapacitor));
      }
      EXPECT_TRUE(listed || other || (r.role == PartRole::Diode && s.parts.diode == DiodeKind::None))
          << "the parts list has no " << r.reference;
    }
    Deliver(s);
    AddSpread(s, DefaultBands(s.parts.supply), 0.05);
    ASSERT_EQ(s.delivered.runs.size(), s.pots.size());
    ASSERT_TRUE(s.delivered.asked);
    bool delivers = false;
    // Within a factor of three: a figure in another unit or off by a decade is a fault.
    for (const DeliveredRun& run : s.delivered.runs)
      delivers = delivers || (run.works && run.value > *s.delivered.asked / 3 && run.value < *s.delivered.asked * 3);
    EXPECT_TRUE(delivers) << "nothing near the " << *s.delivered.asked << " " << kind.figure.unit << " asked";
    std::ostringstream json, csv, text;
    WriteJson(json, s, std::nullopt);
    WriteCsv(csv, s, std::nullopt);
    WriteText(text, s, std::nullopt);
    EXPECT_NE(json.str().find("\"circuit\": \"" + std::string(kind.name) + "\""), std::string::npos);
    EXPECT_NE(csv.str().find("delivered " + std::string(kind.figure.word)), std::string::npos);
    EXPECT_NE(text.str().find(std::string(kind.figure.word)), std::string::npos);
  }
}

TEST(CircuitRows, EveryRowsNetlistRunsAlone) {
  const char* path = std::getenv("PATH");
  if (!FindProgram("ngspice", path != nullptr ? path : "")) GTEST_SKIP() << "ngspice is not installed";
  for (const CircuitKind& kind : Circuits()) {
    SCOPED_TRACE(std::string(kind.name));
    const Study s = Designed(kind);
    const testing::TempDir folder("row");
    std::ofstream(folder.path / "circuit.cir") << kind.netlist(s.parts, 0.5);
    // As a user runs the exported netlist: batch mode, nothing else given.
    const testing::ProcessRun run =
        testing::RunProcess({"ngspice", "-b", "circuit.cir"}, {.directory = folder.path, .errorsToOut = true});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("rror"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace trilloben
