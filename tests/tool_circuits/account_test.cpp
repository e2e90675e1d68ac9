// The tool circuits' warnings and spread: which warnings stand for which
// parts, and the spread's bands against what the parts' tolerances give by
// hand for a timing that follows R C.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/pwm/pwm.h"
#include "circuits/tool/account.h"
#include "spread/figures.h"

namespace trilloben {
namespace {

std::vector<std::string> Codes(const std::vector<Warning>& warnings) {
  std::vector<std::string> codes;
  for (const Warning& w : warnings) {
    codes.emplace_back(WarningCodeName(w.code));
    EXPECT_EQ(w.text.back(), '.') << w.text;
  }
  return codes;
}

SpreadParts Kinds(const std::vector<BomPart>& rows) { return ToolSpreadParts(rows, "C1", TimerFamily::NE555, 9); }

DatasheetMonostableParts Monostable(double r, double c, MonostableTrigger trigger = MonostableTrigger::Button) {
  return {r, c, 91e3, trigger == MonostableTrigger::Pulse ? 1e-9 : 0, 10e-9, 9, TimerFamily::NE555, trigger};
}

// Each case's reason beside it.
TEST(ToolCircuitsWarnings, StandWhereTheyShould) {
  struct Case {
    const char* what;
    std::function<std::vector<Warning>()> warnings;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {"datasheet astable, 138 Hz on film", [] { return DatasheetAstableWarnings({10e3, 47e3, 100e-9}); }, {}},
      // 470 ohms from the rail into pin 7
      {"small RA", [] { return DatasheetAstableWarnings({470, 47e3, 100e-9}); }, {"resistor-below-1k"}},
      // the NE555's 16 V at most
      {"20 V", [] { return DatasheetAstableWarnings({10e3, 47e3, 100e-9, 10e-9, 20}); }, {"supply-outside-timer"}},
      // 10 k, 10 k, 10 nF: about 4.8 kHz, a period of 208 us, under a
      // hundred times the 1N4001's 5.7 us transit time
      {"1N4001 across RB",
       [] { return DatasheetAstableWarnings({10e3, 10e3, 10e-9, 10e-9, 9, TimerFamily::NE555, DiodeKind::D1N4001}); },
       {"slow-diode"}},
      // 1 k, 1 k, 1 nF: 480 kHz, past the NE555's 100 kHz, where its delay
      // of 50 to 200 ns is a tenth of each half
      {"too fast", [] { return DatasheetAstableWarnings({1e3, 1e3, 1e-9}); },
       {"frequency-above-limit", "sensitive-timing"}},
      // 3 V over 3.2 MOhm, 0.9 uA, against an electrolytic's 3 uA at least;
      // and pin 6's current, 30 nA typical but up to 250 nA, takes up to
      // 0.8 V of the 3 V that charge C
      {"electrolytic through megohms", [] { return DatasheetAstableWarnings({1e6, 2.2e6, 100e-6}); },
       {"sensitive-timing", "never-times-out"}},
      {"CMOS astable, 6.8 k and 10 nF", [] { return CmosAstableWarnings({6.8e3, 10e-9}); }, {}},
      // the output's milliampere: 6 k at 9 V
      {"CMOS astable loading its output", [] { return CmosAstableWarnings({2.2e3, 10e-9}); },
       {"resistor-below-1k"}},
      {"CMOS astable on a bipolar timer",
       [] { return CmosAstableWarnings({6.8e3, 10e-9, 10e-9, 9, TimerFamily::NE555}); }, {"sensitive-timing"}},
      {"PWM, 1 k + 100 k pot + 1 k on 10 nF",
       [] { return PwmWarnings({1e3, 100e3, 1e3, 10e-9, 10e-9, 12, TimerFamily::NE555, DiodeKind::D1N4148}); }, {}},
      // 2 k on 1 nF, about 300 kHz at either end: one warning of the
      // spread for the whole track
      {"PWM too fast",
       [] { return PwmWarnings({1e3, 2e3, 1e3, 1e-9, 10e-9, 9, TimerFamily::NE555, DiodeKind::D1N4148}); },
       {"frequency-above-limit", "sensitive-timing"}},
      // 4.7 uF film through 100 k: 30 uA against nanoamperes
      {"monostable, 0.5 s on film", [] { return DatasheetMonostableWarnings(Monostable(100e3, 4.7e-6)); }, {}},
      // 10 uF is an electrolytic: at least 3 uA against the 30 uA through
      // 100 k at two-thirds of 9 V
      {"monostable on an electrolytic", [] { return DatasheetMonostableWarnings(Monostable(100e3, 10e-6)); },
       {"capacitor-leakage"}},
      // 1 k on 1 nF: 1.1 us, under the NE555's 10 us, of which its delay is
      // a tenth
      {"monostable too short", [] { return DatasheetMonostableWarnings(Monostable(1e3, 1e-9)); },
       {"pulse-below-limit", "sensitive-timing"}},
      // an input pulse's end kicks pin 2 to nearly twice the supply
      {"monostable fired through C2",
       [] { return DatasheetMonostableWarnings(Monostable(100e3, 4.7e-6, MonostableTrigger::Pulse)); },
       {"trigger-above-supply"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.warnings()), c.expected) << c.what;
}

// The kick: pin 2 back to 9 (1 - e^(-50 ms / 91 us)) = 9 V, then 9 V more.
TEST(ToolCircuitsWarnings, TriggerKick) {
  EXPECT_NEAR(TriggerKickVolts(Monostable(100e3, 4.7e-6, MonostableTrigger::Pulse), 50e-3), 18, 1e-9);
  // after 91 us, one time constant: 9 (2 - 1/e) = 14.689 V
  EXPECT_NEAR(TriggerKickVolts(Monostable(100e3, 4.7e-6, MonostableTrigger::Pulse), 91e-6), 14.6891, 1e-3);
  EXPECT_DOUBLE_EQ(TriggerKickVolts(Monostable(100e3, 4.7e-6), 50e-3), 9);
}

// With the tolerances alone a pulse that follows R C reaches
// (1 + tR) (1 + tC) (1 + tT) of typical at worst, tT the timer's initial
// accuracy, and its +-3 sigma band (1 +- h) of it with h = sqrt(tR^2 + tC^2
// + tT^2); a frequency the inverse of both. R1 1 %, and C1 as the bill of materials orders it (film 10 %,
// electrolytic 20 %).
TEST(ToolCircuitsSpread, TolerancesAsByHand) {
  const SpreadBands bands = DefaultBands(9);
  const DatasheetMonostableParts mono = Monostable(100e3, 4.7e-6);
  // Everything counted, each circuit's one run works.
  const std::vector<std::pair<const char*, Spread>> whole{
      {"monostable on film", DatasheetMonostableSpread(mono, Kinds(DatasheetMonostableRows(mono)), bands)},
      {"monostable on an electrolytic",
       DatasheetMonostableSpread(Monostable(100e3, 22e-6), Kinds(DatasheetMonostableRows(Monostable(100e3, 22e-6))), bands)},
      {"CMOS astable on film", CmosAstableSpread({10e3, 100e-9}, Kinds(CmosAstableRows({10e3, 100e-9})), bands)},
      {"datasheet astable",
       DatasheetAstableSpread({10e3, 47e3, 100e-9}, Kinds(DatasheetAstableRows({10e3, 47e3, 100e-9})), bands)},
  };
  for (const auto& [what, spread] : whole) {
    ASSERT_EQ(spread.runs.size(), 1u) << what;
    EXPECT_TRUE(spread.runs[0].works) << what;
    EXPECT_LT(spread.runs[0].min, spread.runs[0].typical) << what;
    EXPECT_FALSE(spread.trimCovers) << what;
  }
  const auto check = [&](const char* what, const Spread& s, bool astable, double tc, TimerFamily timer) {
    const double tt = TimerAccuracyOf(timer, astable ? TimerMode::Oscillating : TimerMode::OneShot, 9).initial, tr = 0.01;
    const SpreadRun& run = s.runs.at(0);
    ASSERT_TRUE(run.works) << what;
    const double up = (1 + tr) * (1 + tc) * (1 + tt), down = (1 - tr) * (1 - tc) * (1 - tt);
    EXPECT_NEAR(run.max / run.typical, astable ? 1 / down : up, 2e-3) << what;
    EXPECT_NEAR(run.min / run.typical, astable ? 1 / up : down, 2e-3) << what;
    // The factors' sum is near normal with sigma h / 3: a time's 99.865th
    // percentile stands at 1 + h of typical, a rate's, the inverse, at 1 / (1 - h).
    const double h = std::hypot(tr, tc, tt);
    EXPECT_NEAR(run.sigmaHigh / run.typical, astable ? 1 / (1 - h) : 1 + h, 2e-3) << what;
    EXPECT_NEAR(run.sigmaLow / run.typical, astable ? 1 / (1 + h) : 1 - h, 2e-3) << what;
  };
  const auto tolerances = [&](auto spreadOf) { return spreadOf(SpreadScope::Tolerances); };
  check("monostable on film",
        tolerances([&](SpreadScope sc) {
          return CircuitSpread(
              [&](const SpreadBuild& b, double) {
                DatasheetMonostableParts p = mono;
                p.r *= b.r1;
                p.c *= b.c;
                p.supply = b.supply;
                const MonostableFigures f = DeliveredDatasheetMonostable(p);
                return SpreadValue{f.normal, f.pulse, 0};
              },
              {"R1", "", "", "C1"}, TimerMode::OneShot, TimerFamily::NE555,
              ToolSpreadParts(DatasheetMonostableRows(mono), "C1", TimerFamily::NE555, 9), bands,
              std::array<double, 1>{0.5}, std::nullopt, 0.5, sc);
        }),
        false, 0.10, TimerFamily::NE555);
  check("CMOS astable on film",
        tolerances([&](SpreadScope sc) {
          return CircuitSpread(
              [&](const SpreadBuild& b, double) {
                const AstableFigures f = DeliveredCmosAstable({10e3 * b.r1, 100e-9 * b.c, 10e-9, b.supply});
                return SpreadValue{f.oscillates, f.frequency, f.duty};
              },
              {"R1", "", "", "C1"}, TimerMode::Oscillating, TimerFamily::TLC555,
              ToolSpreadParts(CmosAstableRows({10e3, 100e-9}), "C1", TimerFamily::TLC555, 9), bands,
              std::array<double, 1>{0.5}, std::nullopt, 0.5, sc);
        }),
        true, 0.10, TimerFamily::TLC555);
}

// The PWM's spread at both ends of the pot and halfway, its sources naming
// its own parts, and the duty's band round each setting's duty.
TEST(ToolCircuitsSpread, PwmAtEachSetting) {
  const PwmParts p{1e3, 100e3, 1e3, 10e-9, 10e-9, 12, TimerFamily::NE555, DiodeKind::D1N4148};
  const Spread s = PwmSpread(p, ToolSpreadParts(PwmRows(p), "C1", p.timer, p.supply), DefaultBands(12));
  ASSERT_EQ(s.runs.size(), kPwmSettings.size());
  for (std::size_t i = 0; i < s.runs.size(); ++i) {
    const SpreadRun& run = s.runs[i];
    const AstableFigures f = DeliveredPwm(p, kPwmSettings[i]);
    ASSERT_TRUE(run.works);
    EXPECT_DOUBLE_EQ(run.typical, f.frequency);
    EXPECT_LE(run.dutyMin, f.duty);
    EXPECT_GE(run.dutyMax, f.duty);
    EXPECT_LT(run.min, run.sigmaLow);
    EXPECT_GT(run.max, run.sigmaHigh);
  }
  std::string names;
  for (const SpreadSource& src : s.sources) names += src.name + "\n";
  EXPECT_NE(names.find("R3 track ±10 % (cermet potentiometer)"), std::string::npos) << names;
  EXPECT_NE(names.find("C1 ±5 % (C0G (NP0) ceramic)"), std::string::npos) << names;
  EXPECT_NE(names.find("R2 ±1 % (metal film)"), std::string::npos) << names;
}

}  // namespace
}  // namespace trilloben
