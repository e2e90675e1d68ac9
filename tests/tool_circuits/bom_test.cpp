// What the bill of materials makes of each tool circuit's parts rows: the
// push button, the panel pot and the steering diodes are ordered as what
// they are, not as a trimmer or as the diode across R2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/pwm/pwm.h"

namespace trilloben {
namespace {

struct Expected {
  std::string references;  // the row's, joined by spaces
  std::string type;
  bool polarised = false;
};

std::vector<Expected> Seen(const std::vector<BomPart>& parts, DiodeKind diode, TimerFamily timer) {
  std::vector<Expected> seen;
  for (const BomRow& row : BillOfMaterials(parts, {0.01, HighestSupply(9), timer, diode})) {
    std::string refs;
    for (const std::string& r : row.references) refs += (refs.empty() ? "" : " ") + r;
    seen.push_back({refs, row.type, row.polarised});
  }
  return seen;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.references == b.references && a.type == b.type && a.polarised == b.polarised;
}

void PrintTo(const Expected& e, std::ostream* os) { *os << e.references << ": " << e.type; }

TEST(ToolCircuitsBom, EachPartOrderedAsWhatItIs) {
  struct Case {
    const char* what;
    std::vector<BomPart> parts;
    DiodeKind diode;
    TimerFamily timer;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases{
      {"datasheet astable with D1",
       DatasheetAstableRows({8.2e3, 47e3, 100e-6, 10e-9, 9, TimerFamily::NE555, DiodeKind::D1N4148}),
       DiodeKind::D1N4148,
       TimerFamily::NE555,
       {{"R1", "metal film"},
        {"R2", "metal film"},
        {"C1", "aluminium electrolytic", true},
        {"C2", "X7R ceramic"},
        {"D1", "diode"},
        {"IC1", "bipolar timer"}}},
      {"CMOS astable",
       CmosAstableRows({10e3, 1e-9, 10e-9, 9, TimerFamily::TLC555}),
       DiodeKind::None,
       TimerFamily::TLC555,
       {{"R1", "metal film"}, {"C1", "C0G (NP0) ceramic"}, {"C2", "X7R ceramic"}, {"IC1", "CMOS timer"}}},
      {"PWM",
       PwmRows({1e3, 100e3, 1e3, 10e-9, 10e-9, 12, TimerFamily::NE555, DiodeKind::D1N4148}),
       DiodeKind::D1N4148,
       TimerFamily::NE555,
       {{"R1 R2", "metal film"},
        {"R3", "cermet potentiometer"},
        {"C1", "C0G (NP0) ceramic"},
        {"C2", "X7R ceramic"},
        {"D1 D2", "diode"},
        {"IC1", "bipolar timer"}}},
      {"monostable with a button",
       DatasheetMonostableRows({100e3, 10e-6, 91e3, 0, 10e-9, 9, TimerFamily::NE555, MonostableTrigger::Button}),
       DiodeKind::None,
       TimerFamily::NE555,
       {{"R1", "metal film"},
        {"C1", "aluminium electrolytic", true},
        {"R2", "metal film"},
        {"S1", "push button"},
        {"C3", "X7R ceramic"},
        {"IC1", "bipolar timer"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Seen(c.parts, c.diode, c.timer), c.expected) << c.what;
}

// The descriptions say what the part does where it stands.
TEST(ToolCircuitsBom, DescriptionsOfTheNewRoles) {
  const auto rows = BillOfMaterials(
      PwmRows({1e3, 100e3, 1e3, 10e-9, 10e-9, 12, TimerFamily::NE555, DiodeKind::D1N4148}),
      {0.01, HighestSupply(12), TimerFamily::NE555, DiodeKind::D1N4148});
  const auto row = [&](const std::string& first) {
    for (const BomRow& r : rows)
      if (r.references.front() == first) return r;
    return BomRow{};
  };
  EXPECT_EQ(row("R3").description.find("trim"), std::string::npos);
  EXPECT_NE(row("R3").description.find("both ends"), std::string::npos);
  EXPECT_EQ(row("D1").description.find("across R2"), std::string::npos);
  EXPECT_EQ(row("D1").partNumber, "1N4148");
  const auto mono = BillOfMaterials(
      DatasheetMonostableRows({100e3, 10e-6, 91e3, 0, 10e-9, 9, TimerFamily::NE555, MonostableTrigger::Button}),
      {0.01, HighestSupply(9), TimerFamily::NE555, DiodeKind::None});
  const auto s1 = std::find_if(mono.begin(), mono.end(), [](const BomRow& r) { return r.references.front() == "S1"; });
  ASSERT_NE(s1, mono.end());
  EXPECT_NE(s1->description.find("normally open"), std::string::npos);
  EXPECT_FALSE(s1->value);
}

}  // namespace
}  // namespace trilloben
