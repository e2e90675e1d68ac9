// The spread in every report: its block, keys and rows, the bands' options,
// and the leakage and recovery warnings.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"
#include "analysis/parts.h"
#include "spread/figures.h"
#include "spread/spread.h"

namespace trilloben::testing {
namespace {

const std::string kDrive = " --drive-c " + kShippedDriveC;

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t a = text.find(from);
  if (a == std::string::npos) return "";
  return text.substr(a, text.find(to, a) - a);
}

TEST(SpreadReport, EveryFormatCarriesIt) {
  const std::string design = "design astable --frequency 1k --tolerance 5 --fit" + kDrive;
  const CliRun text = RunCli(design);
  ASSERT_EQ(text.status, 0) << text.err;
  const std::size_t delivered = text.out.find("\nDelivered ("), spread = text.out.find("\nSpread (");
  ASSERT_NE(spread, std::string::npos) << text.out;
  EXPECT_LT(delivered, spread);
  EXPECT_TRUE(Has(text.out, "supply 8.1 V to 9.9 V, 0 °C to 70 °C)\n  R3 at 0    frequency ")) << text.out;
  // the fit's 6.8 nF C1 is C0G, as the bill of materials has it
  EXPECT_TRUE(Has(text.out, "  C1 ±5 % (C0G (NP0) ceramic)\n")) << text.out;
  EXPECT_TRUE(Has(text.out, "NE555 initial accuracy ±2.25 % (TI SLFS022, astable, typical")) << text.out;

  const CliRun json = RunCli(design + " --format json");
  ASSERT_EQ(json.status, 0);
  for (const char* key : {"\"spread\": {\"supply_range\": [8.1, 9.9], \"temperature_range\": [0, 70],",
                          "{\"name\": \"R1 ±5 % (carbon film)\", \"tolerance\": 0.05}",
                          "{\"name\": \"supply 8.1 V to 9.9 V\", \"tolerance\": 0.9}",
                          "{\"pot\": 0.5, \"min\": ", "\"sigma_low\": ", "\"unit\": \"Hz\", \"duty_min\": ",
                          "\"trim_covers\": false}"})
    EXPECT_TRUE(Has(json.out, key)) << key << "\n" << json.out;

  const CliRun csv = RunCli(design + " --format csv");
  ASSERT_EQ(csv.status, 0);
  for (const char* row : {"\nspread supply low,8.1,V,\n", "\nspread frequency max at pot 0.5,",
                          "\nspread duty min at pot 1,", "\nspread trim covers,false,,\n"})
    EXPECT_TRUE(Has(csv.out, row)) << row << "\n" << csv.out;
}

// Given parts were asked nothing, so nothing says whether the trim covers it.
TEST(SpreadReport, AnalyseHasNoAskToCover) {
  const CliRun run = RunCli("analyse monostable --r1 100k --c 1u --supply 12 --pot 0.5 --format json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "\"supply_range\": [10.8, 13.2]")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"unit\": \"s\"}\n    ],\n    \"trim_covers\": null}")) << run.out;
  EXPECT_FALSE(Has(run.out, "R3 track")) << "no trimmer was given";
}

TEST(SpreadOptions, TheBandsGivenAreTheOnesUsed) {
  const CliRun run = RunCli("design monostable --pulse 1 --supply 12 --supply-range 10:14 --temp=-40:85 --format json" + kDrive);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "\"supply_range\": [10, 14], \"temperature_range\": [-40, 85]")) << run.out;
  const CliRun analyse = RunCli("analyse astable --r1 10k --r2 10k --c 10n --supply-range 4.5V:5.5V --temp 20:30");
  ASSERT_EQ(analyse.status, 0) << analyse.err;
  EXPECT_TRUE(Has(analyse.out, "supply 4.5 V to 5.5 V, 20 °C to 30 °C)")) << analyse.out;
}

TEST(SpreadOptions, ABandThatIsNotOneIsAUsageError) {
  const struct {
    const char* options;
    const char* names;
  } cases[] = {
      {"--supply-range 9", "--supply-range"},      {"--supply-range 10:8", "--supply-range"},
      {"--supply-range 0:9", "--supply-range"},    {"--supply-range 8:9:10", "--supply-range"},
      {"--supply-range 8:nine", "--supply-range"}, {"--temp 70:0", "--temp"},
      {"--temp 0:1e6", "--temp"},                  {"--temp cold:hot", "--temp"},
  };
  for (const auto& c : cases) {
    for (const std::string& command : {"design astable --frequency 1k" + kDrive,
                                      std::string("analyse astable --r1 1k --r2 1k --c 1u")}) {
      const CliRun run = RunCli(command + " " + c.options);
      EXPECT_EQ(run.status, 2) << command << " " << c.options;
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(Has(run.err, c.names)) << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
  }
}

// 10,000 µF on a 16 V rating leaks up to 1.6 mA against some 9 µA.
TEST(SpreadWarnings, TheHourLongDelayMayNeverTimeOut) {
  const CliRun run = RunCli("design monostable --pulse 3600 --supply 9 --tolerance 5 --format json" + kDrive);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "{\"code\": \"never-times-out\", \"text\": \"C2 (aluminium electrolytic) may leak up to 1.6 mA"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "may never time out. No 555 design keeps this delay under 1 %")) << run.out;
  // A short delay on film leaks nothing worth saying.
  const CliRun short_ = RunCli("design monostable --pulse 10m --supply 9 --format json" + kDrive);
  EXPECT_FALSE(Has(short_.out, "leakage\"")) << short_.out;
  EXPECT_FALSE(Has(short_.out, "never-times-out")) << short_.out;
}

// A CMOS timer's fit takes a film capacitor and large resistors where the
// first it ranks, on an electrolytic, leaks more than 1 % of its charging
// current (6.8 µF at 100 ms, 68 µF at 1 s, 1,000 µF at 3 s);
// the bipolar timer's pin 6 takes too much for that, and the warning stays.
TEST(SpreadWarnings, TheFitPrefersWhatLeaksUnderOnePercent) {
  const struct {
    const char* arguments;
    bool leaks;
  } cases[] = {
      {"design monostable --pulse 100m --supply 9 --fit --timer TLC555", false},
      {"design monostable --pulse 1 --supply 9 --fit --timer TLC555", false},
      {"design monostable --pulse 3 --supply 9 --fit --timer TLC555 --alternatives 3", false},
      {"design monostable --pulse 1 --supply 9 --fit --timer NE555", true},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(std::string(c.arguments) + " --format json" + kDrive);
    ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
    EXPECT_EQ(Has(run.out, "\"capacitor-leakage\""), c.leaks) << c.arguments << "\n" << run.out;
    if (!c.leaks) {
      EXPECT_TRUE(Has(Between(run.out, "{\"references\": [\"C2\"]", "\n"), "\"type\": \"polyester film\"")) << run.out;
    }
  }
}

// With no --timer, where the bipolar timer's best parts leak more than 1 %
// and a CMOS timer's do not, the fit takes the CMOS timer and says so; a
// timer given is kept, and the warning names the CMOS one; where no 555
// design keeps the delay under 1 %, the refusal names the counter.
TEST(SpreadWarnings, TheFitTakesACmosTimerWhereTheAskedOneLeaks) {
  const struct {
    const char* arguments;
    const char* timer;  // the one built; nullptr where the fit finds nothing
    bool changed;
    const char* says;
  } cases[] = {
      // The NE555's best: 68 µF electrolytic (0.01 x 68 x 16 V = 10.9 µA) and 30 nA into pin 6,
      // against the 3 V across R1 (15 kΩ; R3 stands in series with C2): 200 µA, 5.455 %.
      {"design monostable --pulse 1 --supply 9 --tolerance 5 --fit", "TLC555", true, "\"leakage_from\": 0.05455"},
      {"design astable --frequency 0.3 --tolerance 5 --fit", "TLC555", true, "\"leakage_to\": 0.00"},
      {"design monostable --pulse 0.5 --supply 9 --tolerance 5 --fit --guarantee 10", "TLC555", true,
       "\"guarantee\": 0.1, "},
      // The TLC555's first parts that keep ±20 % are on an electrolytic that leaks: no change.
      {"design astable --frequency 0.3 --tolerance 5 --fit --guarantee 20", "NE555", false, "\"capacitor-leakage\""},
      {"design monostable --pulse 1 --supply 9 --tolerance 5 --fit --timer NE555", "NE555", false,
       "A film capacitor, a CMOS timer and a larger resistor keep it under 1 %"},
      {"design monostable --pulse 10m --supply 9 --fit", "NE555", false, "\"fitted\": true"},
      // Past a few seconds neither timer keeps under 1 %: the NE555 stays, and the warning names the counter.
      {"design monostable --pulse 100 --supply 9 --tolerance 5 --fit", "NE555", false,
       "may never time out. No 555 design keeps this delay under 1 %"},
      {"design monostable --pulse 3600 --supply 9 --tolerance 5 --fit", nullptr, false,
       "No 555 design keeps this delay under 1 %"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(std::string(c.arguments) + " --format json" + kDrive);
    if (c.timer == nullptr) {
      EXPECT_EQ(run.status, 2) << c.arguments;
      EXPECT_TRUE(Has(run.err, c.says)) << run.err;
      EXPECT_TRUE(Has(run.err, "count it with a counter after the timer")) << run.err;
      EXPECT_TRUE(Has(run.err, "periods, 3600 s, after a reset")) << "the asked delay's counter\n" << run.err;
      continue;
    }
    ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
    EXPECT_TRUE(Has(run.out, "\"timer\": \"" + std::string(c.timer) + "\"")) << c.arguments;
    EXPECT_TRUE(Has(run.out, c.says)) << c.arguments << "\n" << run.out;
    EXPECT_EQ(Has(run.out, "\"timer_change\": {\"from\": \"NE555\", \"to\": \"" + std::string(c.timer)), c.changed)
        << c.arguments;
    EXPECT_EQ(Has(run.out, "\"timer_change\": null"), !c.changed) << c.arguments;
    if (c.changed) {
      EXPECT_FALSE(Has(run.out, "leakage\"")) << run.out;
      EXPECT_TRUE(Has(RunCli(c.arguments + kDrive).out, "- Timer: a TLC555 in place of the NE555, as no --timer was given"))
          << c.arguments;
    }
  }
}

// The CMOS timer's design the fit offers, with its capacitor's worst-case
// leakage and the timer's largest pin 6 current as a resistor across the
// capacitor in ngspice, still delivers the ask within 5 %.
TEST(SpreadWarnings, TheCmosDesignOfferedHoldsWithItsWorstLeakage) {
  if (std::system("command -v ngspice >/dev/null 2>&1") != 0) GTEST_SKIP() << "ngspice is not installed";
  const struct {
    const char* arguments;
    const char* capacitor;
    const char* measured;  // what the netlist prints
    double asked;          // s
  } cases[] = {
      {"design monostable --pulse 1 --supply 9 --tolerance 5 --fit", "C2", "pulse = ", 1},
      // 4.3 MΩ and 680 nF film: what charges C2 at the threshold is what R1 passes, R3 being in series with it.
      {"design monostable --pulse 3 --supply 9 --tolerance 5 --fit", "C2", "pulse = ", 3},
      {"design astable --frequency 0.3 --tolerance 5 --fit", "C1", "frequency = ", 1 / 0.3},
  };
  for (const auto& c : cases) {
    const std::string spice = ::testing::TempDir() + "cmos_offered.cir";
    const CliRun run = RunCli(std::string(c.arguments) + " --format json --spice " + spice + kDrive);
    ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
    ASSERT_TRUE(Has(run.out, "\"timer_change\": {")) << run.out;
    const std::string row = Between(run.out, "{\"references\": [\"" + std::string(c.capacitor) + "\"]", "}\n");
    const std::string type = Between(row, "\"type\": \"", "\",").substr(9);
    const std::optional<CapacitorKind> kind = CapacitorKindNamed(type);
    ASSERT_TRUE(kind) << row;
    const double farads = std::stod(Between(row, "\"value\": ", ",").substr(9));
    const double rated = std::stod(Between(row, "\"voltage_v\": ", "}").substr(13));
    const double volts = 9.0 * 2 / 3;
    const double leak = CapacitorLeakage(*kind, farads, rated, volts) + Timer(TimerFamily::TLC555).thresholdCurrentMax;
    std::ifstream in(spice);
    std::string netlist, line;
    while (std::getline(in, line)) {
      netlist += line + "\n";
      if (line.starts_with(std::string(c.capacitor) + " cap 0 "))
        netlist += "RLEAK cap 0 " + std::to_string(volts / leak) + " ; worst-case leakage\n";
    }
    ASSERT_TRUE(Has(netlist, "RLEAK")) << netlist;
    std::ofstream(spice) << netlist;
    const std::string measured = ::testing::TempDir() + "cmos_offered.out";
    ASSERT_EQ(std::system(("ngspice -b " + spice + " > " + measured + " 2>&1").c_str()), 0);
    std::ifstream result(measured);
    const std::string text((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
    const std::string said = Between(text, c.measured, "\n");
    ASSERT_FALSE(said.empty()) << text;
    const double figure = std::stod(said.substr(std::string(c.measured).size()));
    const double timing = std::string(c.measured) == "pulse = " ? figure : 1 / figure;
    EXPECT_NEAR(timing / c.asked, 1, 0.05) << c.arguments << "\n" << text;
  }
}

// Where no 555 keeps the hour, the warning's counter clock does: the astable
// it names, fitted, with its capacitor's worst-case leakage as a resistor
// across it in ngspice, counts out the hour within 5 %.
TEST(SpreadWarnings, TheCounterClockOfferedCountsOutTheHour) {
  if (std::system("command -v ngspice >/dev/null 2>&1") != 0) GTEST_SKIP() << "ngspice is not installed";
  const CliRun hour = RunCli("design monostable --pulse 3600 --supply 9 --tolerance 5" + kDrive);
  ASSERT_EQ(hour.status, 0) << hour.err;
  const std::string said = Between(hour.out, "for instance a ", "[never-times-out]");
  std::string flat;
  for (char c : said) flat += c == '\n' ? ' ' : c;
  flat.erase(std::unique(flat.begin(), flat.end(), [](char a, char b) { return a == ' ' && b == ' '; }), flat.end());
  const std::string command = Between(flat, "design astable", ")");
  ASSERT_FALSE(command.empty()) << hour.out;
  const double periods = std::stod(Between(flat, "goes high ", " periods").substr(10));

  const std::string spice = ::testing::TempDir() + "counter_clock.cir";
  const CliRun clock = RunCli(command + " --format json --spice " + spice + kDrive);
  ASSERT_EQ(clock.status, 0) << command << "\n" << clock.err;
  EXPECT_FALSE(Has(clock.out, "leakage\"")) << clock.out;
  const std::string c1 = Between(clock.out, "{\"references\": [\"C1\"]", "}\n");
  ASSERT_TRUE(Has(c1, "\"type\": \"polyester film\"")) << c1;
  const double farads = std::stod(Between(c1, "\"value\": ", ",").substr(9));
  ASSERT_TRUE(Has(c1, "\"voltage_v\": ")) << command << "\n" << c1;
  const double rated = std::stod(Between(c1, "\"voltage_v\": ", "}").substr(13));
  const double volts = 9.0 * 2 / 3;
  const double leak = CapacitorLeakage(CapacitorKind::PolyesterFilm, farads, rated, volts);

  std::ifstream in(spice);
  std::string netlist, line;
  while (std::getline(in, line)) {
    netlist += line + "\n";
    if (line.starts_with("C1 cap 0 "))
      netlist += "RLEAK cap 0 " + std::to_string(volts / leak) + " ; C1's worst-case leakage\n";
  }
  ASSERT_TRUE(Has(netlist, "RLEAK")) << netlist;
  std::ofstream(spice) << netlist;
  const std::string measured = ::testing::TempDir() + "counter_clock.out";
  ASSERT_EQ(std::system(("ngspice -b " + spice + " > " + measured + " 2>&1").c_str()), 0);
  std::ifstream result(measured);
  std::string text((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
  const double frequency = std::stod(Between(text, "frequency = ", "\n").substr(12));
  EXPECT_NEAR(periods / frequency / 3600, 1, 0.05) << text;
}

// C2 emptied through a large R3 takes longer than the pulse.
TEST(SpreadWarnings, ASlowRecoveryIsTold) {
  const CliRun run = RunCli("analyse monostable --r1 1M --r3 1M --c 10u --supply 9");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "[slow-recovery]")) << run.out;
  EXPECT_TRUE(Has(run.out, "- Recovery: after a pulse, the next trigger gives the whole pulse")) << run.out;
  const CliRun quick = RunCli("analyse monostable --r1 100k --c 1u --supply 9");
  EXPECT_FALSE(Has(quick.out, "[slow-recovery]")) << quick.out;
}

}  // namespace
}  // namespace trilloben::testing

namespace trilloben::testing {
namespace {

TEST(SpreadGuarantee, MetOrNoneExistsSaidPlainly) {
  const struct {
    const char* arguments;
    int status;
    const char* says;
  } cases[] = {
      {"design astable --frequency 1k --tolerance 5 --fit --guarantee 6 --format json", 0, "\"guarantee\": 0.06, "},
      {"design astable --frequency 1k --tolerance 5 --fit --guarantee 6", 0, "- Guaranteed: every build stays within ±6 %"},
      // 100 ms takes a film C2, whose ±10 % R3 can trim out; at 1 s the electrolytic's
      // ±20 % is more than the drawn monostable's R3 can (below).
      {"design monostable --pulse 100m --supply 9 --fit --guarantee 5 --format json", 0, "\"guarantee\": 0.05, "},
      {"design astable --frequency 1k --tolerance 5 --fit --guarantee 1", 2,
       "--guarantee: none exists: no standard values keep every build within ±1 % of 1 kHz with R3 trimmed (the "
       "closest keep ±"},
      {"design monostable --pulse 1 --supply 9 --tolerance 5 --fit --guarantee 5", 2,
       "R3's trim cannot cover the builds' spread"},
      {"design astable --frequency 1k --tolerance 5 --fit --format json", 0, "\"guarantee\": null, "},
      {"design astable --frequency 1k --guarantee 5", 2, "--guarantee goes with --fit"},
      {"design astable --frequency 1k --fit --guarantee 0", 2, "--guarantee must be above 0"},
      {"design astable --frequency 1k --fit --guarantee 150", 2, "--guarantee must be above 0"},
      // Untrimmed, 1 % resistors and a 5 % C0G C1 come within 12 % (about 10 % at worst); 5 % resistors
      // do not come within 12 %.
      {"design astable --frequency 1k --fit --no-trim --guarantee 12", 0,
       "- Guaranteed: every build stays within ±12 % of the ask untrimmed"},
      {"design astable --frequency 1k --tolerance 5 --fit --no-trim --guarantee 12", 2,
       "--guarantee: none exists: no standard values keep every build within ±12 % of 1 kHz untrimmed (the "
       "closest keep ±"},
      {"design astable --frequency 1k --no-trim", 2, "--no-trim goes with --fit"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(std::string(c.arguments) + kDrive);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
    EXPECT_TRUE(Has(c.status == 0 ? run.out : run.err, c.says)) << c.arguments << "\n" << run.out << run.err;
  }
}

// Without a pot nothing names R3, and the guarantee is the worst case the
// report itself gives, every build as it comes.
TEST(SpreadGuarantee, NoTrimLeavesR3OutAndHoldsUntrimmed) {
  const struct {
    const char* arguments;
    double asked, bound;
  } cases[] = {
      {"design astable --frequency 1k --fit --no-trim --guarantee 12", 1000, 0.12},
      {"design monostable --pulse 10m --supply 9 --fit --no-trim --guarantee 20", 0.01, 0.20},
  };
  for (const auto& c : cases) {
    const std::string spice = ::testing::TempDir() + "no_trim.cir", bom = ::testing::TempDir() + "no_trim.csv";
    const CliRun run = RunCli(std::string(c.arguments) + " --format json --spice " + spice + " --bom " + bom + kDrive);
    ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
    const std::string parts = Between(run.out, "\"parts\": [", "]");
    EXPECT_FALSE(Has(parts, "\"R3\"")) << parts;
    EXPECT_TRUE(Has(parts, "\"R1\"")) << parts;
    EXPECT_FALSE(Has(Between(run.out, "\"bom\": [", "\"design\""), "\"R3\"")) << run.out;
    EXPECT_TRUE(Has(run.out, "\"runs\": [\n      {\"pot\": null, \"min\": ")) << run.out;
    EXPECT_TRUE(Has(run.out, "\"trim_covers\": null")) << run.out;
    // Only the program's own design, beside the fit, has an R3, in the JSON
    // and in the text, the fit's ranking rule included.
    std::string json = run.out;
    json.erase(json.find(Between(json, "\"faithful_parts\": [", "]")), Between(json, "\"faithful_parts\": [", "]").size());
    EXPECT_FALSE(Has(json, "R3")) << run.out;
    std::string text = RunCli(std::string(c.arguments) + " --alternatives 2" + kDrive).out;
    const std::string own = Between(text, "The program's own design", "\n\n");
    ASSERT_FALSE(own.empty()) << text;
    text.erase(text.find(own), own.size());
    EXPECT_EQ(text.find("R3"), text.find("R3 (--no-trim)")) << text;
    EXPECT_EQ(text.find("R3", text.find("R3") + 1), std::string::npos) << text;
    const double min = std::stod(Between(run.out, "\"min\": ", ",").substr(7));
    const double max = std::stod(Between(run.out, "\"max\": ", ",").substr(7));
    EXPECT_GE(min, c.asked * (1 - c.bound)) << c.arguments;
    EXPECT_LE(max, c.asked * (1 + c.bound)) << c.arguments;
    for (const std::string& file : {spice, bom}) {
      std::ifstream in(file);
      std::string line;
      while (std::getline(in, line)) EXPECT_FALSE(line.starts_with("R3")) << file << ": " << line;
    }
  }
}

}  // namespace
}  // namespace trilloben::testing

namespace trilloben::testing {
namespace {

bool HaveNgspice() { return std::system("command -v ngspice >/dev/null 2>&1") == 0; }

// Seeded, so the same seed draws the same builds; no progress bar where
// stderr is no terminal; the percentiles beside the analytic band.
TEST(SpreadMonteCarlo, TheSameSeedRepeatsAndTheBarStaysOffAPipe) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed";
  const std::string design = "design monostable --pulse 10m --supply 9 --fit --simulate --monte-carlo 6" + kDrive;
  const CliRun first = RunCli(design + " --seed 7 --format json");
  const CliRun again = RunCli(design + " --seed 7 --format json");
  const CliRun other = RunCli(design + " --seed 8 --format json");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string mc = Between(first.out, "\"monte_carlo\": ", "\"findings\"");
  EXPECT_TRUE(Has(mc, "{\"runs\": 6, \"seed\": 7, \"failed\": 0, \"percentiles\": {\"0.135\": ")) << first.out;
  EXPECT_TRUE(Has(mc, "\"unit\": \"s\"}")) << mc;
  EXPECT_EQ(mc, Between(again.out, "\"monte_carlo\": ", "\"findings\""));
  EXPECT_NE(Between(mc, "percentiles", "}"), Between(Between(other.out, "\"monte_carlo\": ", "\"findings\""),
                                                     "percentiles", "}"));
  const CliRun text = RunCli(design);
  EXPECT_TRUE(Has(text.out, "  Monte Carlo, R3 at 0.5, seed 1: 6 of 6 runs, 0 without a figure\n    0.135 % "))
      << text.out;
  EXPECT_TRUE(Has(text.out, "    analytic ±3σ ")) << text.out;
}

TEST(SpreadMonteCarlo, OptionsGoWithWhatTheyNeed) {
  for (const char* options : {"--monte-carlo 10", "--simulate --monte-carlo 0", "--simulate --monte-carlo 2.5",
                              "--simulate --seed 3", "--simulate --monte-carlo 5 --seed -1"}) {
    const CliRun run = RunCli(std::string("design astable --frequency 1k ") + options + kDrive);
    EXPECT_EQ(run.status, 2) << options;
    EXPECT_TRUE(Has(run.err, "--monte-carlo") || Has(run.err, "--seed")) << run.err;
  }
}

// Ctrl+C during the runs: the report of what was done, a line that says
// so, status 1, and soon.
TEST(SpreadMonteCarlo, CtrlCStopsWithWhatWasDone) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed";
  StartedProcess run = StartProcess({TRILLOBEN_BINARY, "design", "astable", "--frequency", "1k", "--fit",
                                      "--simulate", "--monte-carlo", "100000", "--drive-c", kShippedDriveC});
  ASSERT_GE(run.pid, 0);
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ::kill(run.pid, SIGINT);
  const std::optional<ProcessRun> ended = WaitForProcess(run, std::chrono::seconds(20));
  ASSERT_TRUE(ended) << "still running 20 s after Ctrl+C";
  ASSERT_NE(ended->status, -1) << "ended by a signal";
  EXPECT_EQ(ended->status, 1);
  const std::string &report = ended->out, &said = ended->err;
  EXPECT_TRUE(Has(report, " of 100000 runs (stopped), ")) << report;
  EXPECT_TRUE(Has(said, "the Monte Carlo was stopped after ")) << said;
  EXPECT_FALSE(Has(said, "Monte Carlo [")) << "no progress bar off a terminal";
}

}  // namespace
}  // namespace trilloben::testing
