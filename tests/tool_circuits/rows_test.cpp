// The tool circuits' rows of the circuits' table: each designs its worked
// example, delivers what its own folder's model delivers, lists a role for
// every part, draws what its netlist connects, and warns, spreads and leaks
// through the row as through its folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/pwm/pwm.h"
#include "circuits/tool/account.h"
#include "wiring.h"

namespace trilloben {
namespace {

struct Row {
  CircuitKind kind;
  DesignAsk ask;  // the worked example's
  std::vector<double> pots;
};

DesignAsk Ask(std::vector<PartValue> inputs, TimerFamily timer, double supply, std::string trigger = "") {
  DesignAsk ask;
  ask.inputs = std::move(inputs);
  ask.timer = timer;
  ask.supply = supply;
  if (!trigger.empty()) ask.words.push_back({"--trigger", trigger});
  return ask;
}

std::vector<Row> Rows() {
  const DesignAsk astable = Ask({{"--frequency", 1e3}, {"--duty", 30}}, TimerFamily::NE555, 9);
  const DesignAsk cmos = Ask({{"--frequency", 1e3}}, TimerFamily::TLC555, 9);
  const DesignAsk pwm = Ask({{"--frequency", 1e3}, {"--least-duty", 5}, {"--most-duty", 95}}, TimerFamily::NE555, 9);
  const DesignAsk button = Ask({{"--pulse", 0.1}}, TimerFamily::NE555, 9, "button");
  const DesignAsk pulse = Ask({{"--pulse", 0.1}}, TimerFamily::NE555, 12, "pulse");
  return {{DatasheetAstableKind(), astable, {0.5}},
          {CmosAstableKind(), cmos, {0.5}},
          {PwmKind(), pwm, {0, 0.5, 1}},
          {DatasheetMonostableKind(), button, {0.5}},
          {DatasheetMonostableKind(), pulse, {0.5}}};
}

PartRole RoleIn(const CircuitKind& kind, const std::string& reference) {
  for (const ReferenceRole& r : kind.roles)
    if (r.reference == reference) return r.role;
  return PartRole::Figure;
}

DrawingParts DrawingOf(const CircuitParts& parts, const CircuitKind& kind) {
  DrawingParts d{"test", {}};
  for (const PanelLine& line : parts.lines)
    d.parts.push_back({line.part, line.text,
                       RoleIn(kind, line.part) == PartRole::TimingCapacitor && line.value &&
                           *line.value > kLargestUnpolarised});
  return d;
}

TEST(ToolCircuitRows, DesignDeliverDrawAndAccount) {
  for (const Row& row : Rows()) {
    const CircuitKind& k = row.kind;
    SCOPED_TRACE(std::string(k.name) + (row.ask.words.empty() ? "" : " " + row.ask.words[0].second));
    ASSERT_TRUE(k.design && k.deliver && k.warnings && k.netlist && k.simulate && k.plot && k.spread && k.leakage &&
                k.drawing);
    EXPECT_FALSE(k.enter || k.calculate || k.schematic || k.panel || k.fit) << "a tool circuit has no screens";
    ASSERT_EQ(row.ask.inputs.size(), k.inputs.size());
    for (std::size_t i = 0; i < k.inputs.size(); ++i) EXPECT_EQ(row.ask.inputs[i].reference, k.inputs[i].option);
    const std::optional<CircuitParts> parts = k.design(row.ask);
    // The example's ask, delivered: within 2 % (and 2 points of a duty).
    const DeliveredRun half = k.deliver(*parts, 0.5);
    ASSERT_TRUE(half.works);
    EXPECT_NEAR(half.value / row.ask.inputs[0].value, 1, 0.02);
    if (k.inputs.size() == 2) {
      EXPECT_NEAR(half.duty, row.ask.inputs[1].value / 100, 0.02);
    }
    if (k.inputs.size() == 3) {
      EXPECT_NEAR(k.deliver(*parts, 0).duty, row.ask.inputs[1].value / 100, 0.02);
      EXPECT_NEAR(k.deliver(*parts, 1).duty, row.ask.inputs[2].value / 100, 0.02);
    }
    for (const PanelLine& line : parts->lines) {
      if (line.part == "Vcc") continue;
      EXPECT_NE(RoleIn(k, line.part), PartRole::Figure) << line.part << " has no role";
      EXPECT_EQ(line.text, line.shown) << line.part;
    }
    // Every part with a value can be given to analyse.
    for (const PanelLine& line : parts->lines) {
      if (!line.value || line.part == "Vcc") continue;
      bool given = false;
      for (const ReferenceOption& o : k.analyseOptions) given = given || o.reference == line.part;
      EXPECT_TRUE(given) << line.part << " has no option";
    }
    const Drawing drawing = k.drawing(DrawingOf(*parts, k));
    ExpectCleanWiring(drawing, std::string(k.name));
    EXPECT_EQ(DrawnNets(drawing), NetlistNets(k.netlist(*parts, 0.5)));
    const Spread s = k.spread(*parts, ToolSpreadParts({}, "C1", parts->timer, parts->supply), DefaultBands(parts->supply),
                              row.pots, row.ask.inputs[0].value, 0.5);
    ASSERT_EQ(s.runs.size(), row.pots.size());
    for (const SpreadRun& run : s.runs) {
      EXPECT_TRUE(run.works);
      EXPECT_LE(run.min, run.typical);
      EXPECT_GE(run.max, run.typical);
    }
    const Leakage leak = k.leakage(*parts, CapacitorKind::PolyesterFilm, 63);
    EXPECT_GT(leak.charging, 0);
    EXPECT_LT(leak.ratio, kLeakageShare);
    for (const Warning& w : k.warnings(*parts, row.ask.inputs[0].value))
      EXPECT_EQ(w.code, WarningCode::TriggerAboveSupply) << w.text;  // the pulse trigger's kick, and nothing else
  }
}

// A pot's setting reaches the PWM's model through the row; the others have
// no pot and deliver the same at any setting.
TEST(ToolCircuitRows, PotSettings) {
  for (const Row& row : Rows()) {
    const CircuitParts parts = row.kind.design(row.ask);
    const double least = row.kind.deliver(parts, 0).duty, most = row.kind.deliver(parts, 1).duty;
    if (row.pots.size() > 1) {
      EXPECT_LT(least + 0.5, most) << row.kind.name;
    } else {
      EXPECT_EQ(least, most) << row.kind.name;
    }
  }
}

// How far a design stands from its ask, as a share of the tolerance: 2 %
// of the figure, 2 points of each duty asked (the PWM's at the pot's ends).
double ShareOfTolerance(const Row& row, const CircuitParts& parts) {
  const DeliveredRun half = row.kind.deliver(parts, 0.5);
  if (!half.works) return 1e300;
  double share = std::abs(half.value / row.ask.inputs[0].value - 1) / 0.02;
  for (const PartValue& asked : row.ask.inputs) {
    const double pot = asked.reference == "--least-duty" ? 0 : asked.reference == "--most-duty" ? 1 : 0.5;
    if (asked.reference.ends_with("duty"))
      share = std::max(share, std::abs(row.kind.deliver(parts, pot).duty - asked.value / 100) / 0.02);
  }
  return share;
}

// The fit's alternatives: the design first, then other values, those that
// meet the ask before those that do not, and of those the nearer first.
TEST(ToolCircuitRows, RunnersUpFollowTheDesign) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(std::string(row.kind.name));
    ASSERT_NE(row.kind.designs, nullptr);
    const std::vector<CircuitParts> ranked = row.kind.designs(row.ask, 8);
    ASSERT_EQ(ranked.size(), 8u);
    const auto values = [](const CircuitParts& p) {
      std::vector<std::optional<double>> v;
      for (const PanelLine& line : p.lines) v.push_back(line.value);
      return v;
    };
    EXPECT_EQ(values(ranked[0]), values(row.kind.design(row.ask)));
    for (std::size_t i = 1; i < ranked.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) EXPECT_NE(values(ranked[i]), values(ranked[j])) << i << " and " << j;
      const double before = ShareOfTolerance(row, ranked[i - 1]), now = ShareOfTolerance(row, ranked[i]);
      EXPECT_FALSE(before > 1 && now <= 1) << i << ": one that meets the ask after one that does not";
      if (before > 1) {
        EXPECT_LE(before, now) << i;
      }
    }
  }
}

}  // namespace
}  // namespace trilloben

namespace trilloben {
namespace {

// An ask no standard values meet is refused with a sentence, not an empty
// design: the CMOS astable on a bipolar timer asked for, the monostable's
// 1000 s on an NE555.
TEST(ToolCircuitRows, NoDesignIsRefused) {
  DesignAsk bipolar = Ask({{"--frequency", 1e3}}, TimerFamily::NE555, 9);
  bipolar.timerGiven = true;
  EXPECT_THROW(CmosAstableKind().design(bipolar), NoFit);
  // Not told the timer, it takes a CMOS one.
  bipolar.timerGiven = false;
  EXPECT_EQ(CmosAstableKind().design(bipolar).timer, TimerFamily::TLC555);
  EXPECT_THROW(DatasheetMonostableKind().design(Ask({{"--pulse", 1000}}, TimerFamily::NE555, 9)), NoFit);
}

}  // namespace
}  // namespace trilloben

namespace trilloben {
namespace {

// The Monte Carlo's builds: each row's parts drawn about their values with
// sigma a third of their tolerance (R1 1 %: 0.33 %), the supply about its
// band's middle with a third of its half width (9 V +- 10 %: 0.3 V).
TEST(ToolCircuitRows, BuildsDrawnFromTheSpread) {
  for (const Row& row : Rows()) {
    const CircuitParts parts = row.kind.design(row.ask);
    ASSERT_TRUE(row.kind.builds);
    const SpreadParts kinds = ToolSpreadParts({}, "C1", parts.timer, parts.supply);
    const std::vector<DrawnBuild> builds = row.kind.builds(parts, kinds, DefaultBands(parts.supply), 4000, 7);
    ASSERT_EQ(builds.size(), 4000u);
    double sum = 0, squares = 0, supply = 0, supplySquares = 0;
    for (const DrawnBuild& b : builds) {
      const double r = ValueOf(b.parts, "R1") / ValueOf(parts, "R1") - 1;
      sum += r;
      squares += r * r;
      supply += b.parts.supply;
      supplySquares += b.parts.supply * b.parts.supply;
      EXPECT_DOUBLE_EQ(ValueOf(b.parts, "Vcc"), b.parts.supply);
    }
    const double n = static_cast<double>(builds.size());
    EXPECT_NEAR(sum / n, 0, 2e-4) << row.kind.name;
    // R1's coefficient, 50 ppm/K over a temperature 10 +- 35 K from 25 C,
    // adds 0.26 thousandths in quadrature: 3.343 thousandths in all.
    EXPECT_NEAR(std::sqrt(squares / n), 3.343e-3, 1.5e-4) << row.kind.name;
    EXPECT_NEAR(supply / n, parts.supply, 0.02 * parts.supply) << row.kind.name;
    EXPECT_NEAR(std::sqrt(supplySquares / n - (supply / n) * (supply / n)), 0.1 * parts.supply / 3, 0.1 * 0.1 * parts.supply / 3)
        << row.kind.name;
  }
}

}  // namespace
}  // namespace trilloben
