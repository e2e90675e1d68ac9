// `trilloben design`: goldens from the worked examples (astable 1000 Hz
// class 5: 13 kilohms, a 2 kilohm potentiometer, 0.1 uF; monostable 1 ms,
// 9 V, class 5: 0.1 uF, R 9090.909, targets 8181.818, 909.091 and 90000,
// looked up in the E24 and 1-2-5 files), the entry forms' messages, fatal
// stops, the exports and the simulation report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/stop_message.h"
#include "design/lookup.h"
#include "cli_run.h"
#include "picture_reader.h"

namespace trilloben::testing {
namespace {

// Starts with a blank because it is appended straight to an argument list. It is built from an
// inline constant defined earlier in an included header, which is therefore initialised before it.
const std::string kDrive = " --drive-c " + kShippedDriveC;

// The tool's parts list names the parts as built, in the tool's notation:
// the 555 by its family, the supply used (9 V unless --supply says), each
// value with the digits its value file has. The panel's own notation stays
// in JSON's "shown".
const char* const kAstableText = R"(ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR

R1     13 kΩ
R2     13 kΩ
R3     2 kΩ
C1     100 nF
C2     100 nF
D1     1N4001
IC1    NE555
Freq   1 kHz
Vcc    9 V

timing resistance      14.4 kΩ
resistor target        12.96 kΩ
potentiometer target   1.44 kΩ
tolerance class        5 %
resistor file          C:\quorvelt\5RESARY.DAT
potentiometer file     C:\quorvelt\POTARRAY.DAT
)";

// The value column carries the calculation's own digits and the text column the rounded, readable
// form: the potentiometer target is 1440.0004 in one and 1.44 kΩ in the other. Parts without a
// number, such as D1, leave value and unit empty but keep their commas, so each row has four
// columns.
const char* const kAstableCsv = R"(name,value,unit,text
R1,13000,ohm,13 kΩ
R2,13000,ohm,13 kΩ
R3,2000,ohm,2 kΩ
C1,1e-07,F,100 nF
C2,1e-07,F,100 nF
D1,,,1N4001
IC1,,,NE555
Freq,1000,Hz,1 kHz
Vcc,9,V,9 V
timer,,,NE555
diode,,,1N4001
timing resistance,14400,ohm,14.4 kΩ
resistor target,12960,ohm,12.96 kΩ
potentiometer target,1440.0004,ohm,1.44 kΩ
tolerance class,5,%,5 %
resistor file,C:\quorvelt\5RESARY.DAT,,C:\quorvelt\5RESARY.DAT
potentiometer file,C:\quorvelt\POTARRAY.DAT,,C:\quorvelt\POTARRAY.DAT
)";

// The bill of materials worked by hand at 9 V (rated for 9.9 V): 13 k takes
// at most 9.9^2 / 13000 = 7.5 mW, twice that is within 0.125 W; the 2 k
// trimmer 49 mW, so 0.25 W; capacitors for 1.5 x 9.9 = 14.9 V: the 100 nF
// timing film's smallest rating is 63 V, the X7R's 16 V.
const char* const kAstableJson = R"({
  "schema": 3,
  "circuit": "astable",
  "title": "ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR",
  "fitted": false,
  "parts": [
    {"part": "R1", "value": 13000, "unit": "ohm", "text": "13 kΩ", "shown": "13 KΩ"},
    {"part": "R2", "value": 13000, "unit": "ohm", "text": "13 kΩ", "shown": "13 KΩ"},
    {"part": "R3", "value": 2000, "unit": "ohm", "text": "2 kΩ", "shown": "2 KΩ"},
    {"part": "C1", "value": 1e-07, "unit": "F", "text": "100 nF", "shown": ".1 uf"},
    {"part": "C2", "value": 1e-07, "unit": "F", "text": "100 nF", "shown": ".1uf"},
    {"part": "D1", "value": null, "unit": null, "text": "1N4001", "shown": "1N4001"},
    {"part": "IC1", "value": null, "unit": null, "text": "NE555", "shown": "555"},
    {"part": "Freq", "value": 1000, "unit": "Hz", "text": "1 kHz", "shown": "1 kHz"},
    {"part": "Vcc", "value": 9, "unit": "V", "text": "9 V", "shown": "5 to 15 Vdc"}
  ],
  "faithful_parts": null,
  "bom": [
    {"references": ["R1", "R2"], "quantity": 2, "value": 13000, "unit": "ohm", "text": "13 kΩ", "tolerance": 0.05, "rating": {"power_w": 0.125}, "type": "carbon film", "description": "resistor, timing", "part_number": null},
    {"references": ["R3"], "quantity": 1, "value": 2000, "unit": "ohm", "text": "2 kΩ", "tolerance": 0.1, "rating": {"power_w": 0.25}, "type": "cermet trimmer", "description": "trimming potentiometer, single turn, wired as a variable resistor", "part_number": null},
    {"references": ["C1"], "quantity": 1, "value": 1e-07, "unit": "F", "text": "100 nF", "tolerance": 0.1, "rating": {"voltage_v": 63}, "type": "polyester film", "description": "capacitor, timing", "part_number": null},
    {"references": ["C2"], "quantity": 1, "value": 1e-07, "unit": "F", "text": "100 nF", "tolerance": 0.1, "rating": {"voltage_v": 16}, "type": "X7R ceramic", "description": "capacitor, control pin 5 to ground", "part_number": null},
    {"references": ["D1"], "quantity": 1, "value": null, "unit": null, "text": "1N4001", "tolerance": null, "rating": null, "type": "diode", "description": "rectifier diode, across R2", "part_number": "1N4001"},
    {"references": ["IC1"], "quantity": 1, "value": null, "unit": null, "text": "NE555", "tolerance": null, "rating": null, "type": "bipolar timer", "description": "555 timer, 8-pin", "part_number": "NE555"}
  ],
  "design": {
    "timing_resistance": 14400,
    "resistor_target": 12960,
    "potentiometer_target": 1440.0004,
    "tolerance_class": 5,
    "resistor_file": "C:\\quorvelt\\5RESARY.DAT",
    "potentiometer_file": "C:\\quorvelt\\POTARRAY.DAT"
  },
  "delivered": )";

// 8200 x 0.001 in single precision is 8.2000008 on the panel; the tool
// prints the value file's 8200.
const char* const kMonostableText = R"(ZEVA - TRILLOBEN MONOSTABLE MULTIVIBRATOR

R1     8.2 kΩ
R2     91 kΩ
R3     1 kΩ
C1     1 µF
C2     100 nF
C3     100 nF
IC1    NE555
Time   1 ms
Vcc    9 V

timing resistance      9.091 kΩ
resistor target        8.182 kΩ
potentiometer target   909.1 Ω
pull-up target         90 kΩ
tolerance class        5 %
resistor file          C:\quorvelt\5RESARY.DAT
potentiometer file     C:\quorvelt\POTARRAY.DAT
)";

// Stops after the first design figure on purpose: the comparison covers only as much output as is
// written here, so the rows that follow are left to the JSON golden, which has all of them.
const char* const kMonostableCsv = R"(name,value,unit,text
R1,8200,ohm,8.2 kΩ
R2,91000,ohm,91 kΩ
R3,1000,ohm,1 kΩ
C1,1e-06,F,1 µF
C2,1e-07,F,100 nF
C3,1e-07,F,100 nF
IC1,,,NE555
Time,0.001,s,1 ms
Vcc,9,V,9 V
timer,,,NE555
timing resistance,9090.909,ohm,9.091 kΩ
)";

// By hand at 9 V (9.9 V): the 1 k trimmer takes at most 98 mW, so 0.25 W;
// the 100 nF timing film 63 V; the X7R coupling and pin 5 parts 16 V.
const char* const kMonostableJson = R"({
  "schema": 3,
  "circuit": "monostable",
  "title": "ZEVA - TRILLOBEN MONOSTABLE MULTIVIBRATOR",
  "fitted": false,
  "parts": [
    {"part": "R1", "value": 8200, "unit": "ohm", "text": "8.2 kΩ", "shown": "8.200001 KΩ"},
    {"part": "R2", "value": 91000, "unit": "ohm", "text": "91 kΩ", "shown": "91.00001 KΩ"},
    {"part": "R3", "value": 1000, "unit": "ohm", "text": "1 kΩ", "shown": "1 KΩ"},
    {"part": "C1", "value": 1e-06, "unit": "F", "text": "1 µF", "shown": "1 uf"},
    {"part": "C2", "value": 1e-07, "unit": "F", "text": "100 nF", "shown": ".1 uf"},
    {"part": "C3", "value": 1e-07, "unit": "F", "text": "100 nF", "shown": ".1 uf"},
    {"part": "IC1", "value": null, "unit": null, "text": "NE555", "shown": "555"},
    {"part": "Time", "value": 0.001, "unit": "s", "text": "1 ms", "shown": ".001 sec"},
    {"part": "Vcc", "value": 9, "unit": "V", "text": "9 V", "shown": "9 Vdc"}
  ],
  "faithful_parts": null,
  "bom": [
    {"references": ["R1"], "quantity": 1, "value": 8200, "unit": "ohm", "text": "8.2 kΩ", "tolerance": 0.05, "rating": {"power_w": 0.125}, "type": "carbon film", "description": "resistor, timing", "part_number": null},
    {"references": ["R2"], "quantity": 1, "value": 91000, "unit": "ohm", "text": "91 kΩ", "tolerance": 0.05, "rating": {"power_w": 0.125}, "type": "carbon film", "description": "resistor, the trigger's pull-up", "part_number": null},
    {"references": ["R3"], "quantity": 1, "value": 1000, "unit": "ohm", "text": "1 kΩ", "tolerance": 0.1, "rating": {"power_w": 0.25}, "type": "cermet trimmer", "description": "trimming potentiometer, single turn, wired as a variable resistor", "part_number": null},
    {"references": ["C1"], "quantity": 1, "value": 1e-06, "unit": "F", "text": "1 µF", "tolerance": 0.1, "rating": {"voltage_v": 16}, "type": "X7R ceramic", "description": "capacitor, trigger coupling", "part_number": null},
    {"references": ["C2"], "quantity": 1, "value": 1e-07, "unit": "F", "text": "100 nF", "tolerance": 0.1, "rating": {"voltage_v": 63}, "type": "polyester film", "description": "capacitor, timing", "part_number": null},
    {"references": ["C3"], "quantity": 1, "value": 1e-07, "unit": "F", "text": "100 nF", "tolerance": 0.1, "rating": {"voltage_v": 16}, "type": "X7R ceramic", "description": "capacitor, control pin 5 to ground", "part_number": null},
    {"references": ["IC1"], "quantity": 1, "value": null, "unit": null, "text": "NE555", "tolerance": null, "rating": null, "type": "bipolar timer", "description": "555 timer, 8-pin", "part_number": "NE555"}
  ],
  "design": {
    "timing_resistance": 9090.909,
    "resistor_target": 8181.8184,
    "potentiometer_target": 909.0911,
    "pull_up_target": 90000,
    "tolerance_class": 5,
    "resistor_file": "C:\\quorvelt\\5RESARY.DAT",
    "potentiometer_file": "C:\\quorvelt\\POTARRAY.DAT"
  },
  "delivered": )";

// The expected text is the beginning of the output, not the whole of it; a golden may therefore
// end at any point, as the JSON ones do in the middle of the "delivered" key.
struct Golden {
  const char* arguments;
  const char* expected;
};
// GoogleTest finds this by the type of its argument and prints the command line for a failing
// case; without it the failure would show the raw bytes of two pointers. It has to stay in the
// same namespace as Golden.
void PrintTo(const Golden& g, std::ostream* os) { *os << g.arguments; }

class DesignGolden : public ::testing::TestWithParam<Golden> {};

// The parts list and the calculation's figures come first, as written out
// here; what the parts deliver follows them (DesignDelivered).
TEST_P(DesignGolden, PrintsThePanelAndTheDesignValues) {
  const CliRun run = RunCli(std::string(GetParam().arguments) + kDrive);
  EXPECT_EQ(run.status, 0) << run.err;
  // Standard error stays empty even though the astable example raises a warning: warnings are part
  // of the report on standard output.
  EXPECT_EQ(run.err, "");
  const std::string expected = GetParam().expected;
  // Output shorter than the golden gives a shorter substring, so a truncated report fails the
  // comparison instead of throwing.
  EXPECT_EQ(run.out.substr(0, expected.size()), expected);
}

// The monostable's pulse is written 0.001, .001 and 1E-3 in turn; all three are the same number
// and have to lead to the same design.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DesignGolden,
    ::testing::Values(
        Golden{"design astable --frequency 1000 --tolerance 5", kAstableText},
        Golden{"design astable --frequency 1000 --tolerance 5 --format csv", kAstableCsv},
        Golden{"design astable --frequency 1000 --tolerance 5 --format json", kAstableJson},
        Golden{"design monostable --pulse 0.001 --supply 9 --tolerance 5", kMonostableText},
        Golden{"design monostable --pulse .001 --supply 9 --tolerance 5 --format csv",
               kMonostableCsv},
        Golden{"design monostable --pulse 1E-3 --supply 9 --tolerance 5 --format json",
               kMonostableJson}));

// The first rows of the CSV: the parts the panel lists.
std::string PanelCsv(const std::string& arguments) {
  // Cuts the CSV just before the first calculated figure, keeping the header, the parts and the
  // timer and diode rows. If that figure were absent, find would give npos and the whole output
  // would be returned, which then fails against the short expected text.
  const CliRun run = RunCli(arguments + " --format csv" + kDrive);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::size_t end = run.out.find("timing resistance");
  return run.out.substr(0, end);
}

// The class sets how the timing resistance is split: class 1 aims the resistor at 98 %, class 5 at
// 90 % and class 10 at 80 %, and the potentiometer at the rest. So 2880 ohms in class 10 gives
// 2304 and 576. The resistor found may lie on either side of its target (2304 gives 2200, 12960
// gives 13000), while the potentiometer is the next value above its own: 576 gives 1000 although
// 500 is nearer.
TEST(DesignEdges, BandEdgesAndOtherClasses) {
  // 5000 Hz, class 10: 0.1 uF, R 2880, targets 2304 and 575.99994; E12 gives
  // 2200, the potentiometer file 1000.
  EXPECT_EQ(PanelCsv("design astable --frequency 5000 --tolerance 10"),
            "name,value,unit,text\nR1,2200,ohm,2.2 kΩ\nR2,2200,ohm,2.2 kΩ\nR3,1000,ohm,1 kΩ\n"
            "C1,1e-07,F,100 nF\nC2,1e-07,F,100 nF\nD1,,,1N4001\nIC1,,,NE555\nFreq,5000,Hz,5 kHz\n"
            "Vcc,9,V,9 V\ntimer,,,NE555\ndiode,,,1N4001\n");
  // 10 s, 15 V, no class (1 %): 1000 uF, R 9090.9, target 8909.09 gives 8870
  // from E96; the pull-up target 150000 is an E96 value; 181.8 gives 200.
  EXPECT_EQ(PanelCsv("design monostable --pulse 10 --supply 15"),
            "name,value,unit,text\nR1,8870,ohm,8.87 kΩ\nR2,150000,ohm,150 kΩ\n"
            "R3,200,ohm,200 Ω\nC1,1e-06,F,1 µF\nC2,0.001,F,1000 µF\nC3,1e-07,F,100 nF\n"
            "IC1,,,NE555\nTime,10,s,10 s\nVcc,15,V,15 V\ntimer,,,NE555\n");
}

// The message is the text after "trilloben design: " and before the final newline; where the
// answer also points to the help, that ending belongs to the message too.
struct Rejected {
  const char* arguments;
  int status;
  const char* message;
};
// Makes a failing case print its command line instead of the bytes of the struct.
void PrintTo(const Rejected& r, std::ostream* os) { *os << r.arguments; }

class DesignRejected : public ::testing::TestWithParam<Rejected> {};

// A refusal is exactly one line on standard error and nothing on standard output, so a script
// reading the output never gets half a report.
TEST_P(DesignRejected, APlainLineNamingTheOption) {
  const CliRun run = RunCli(std::string(GetParam().arguments) + kDrive);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.err, "trilloben design: " + std::string(GetParam().message) + "\n");
  EXPECT_EQ(run.out, "");
}

// Where a value breaks two rules the sign is judged first: -5 Hz is also below 0.09 Hz but is told
// to be greater than zero. 108000010 is chosen because values are held in single precision, where
// neighbours near 108 million are 8 apart: it becomes 108000008 and is refused, while 108000001
// would round to the bound itself.
INSTANTIATE_TEST_SUITE_P(
    EntryChecks, DesignRejected,
    ::testing::Values(
        Rejected{"design astable --frequency -5", 2, "--frequency must be greater than zero"},
        Rejected{"design astable --frequency 0", 2, "--frequency must be greater than zero"},
        Rejected{"design astable --frequency 0.05", 2, "--frequency must be at least 0.09 Hz"},
        Rejected{"design astable --frequency 108000010", 2, "--frequency must be at most 108 MHz"},
        Rejected{"design monostable --pulse -1 --supply 9", 2, "--pulse must be greater than zero"},
        Rejected{"design monostable --pulse 0 --supply 9", 2, "--pulse must be greater than zero"},
        Rejected{"design monostable --pulse 0.9us --supply 9", 2, "--pulse must be at least 1 µs"},
        Rejected{"design monostable --pulse 90001 --supply 9", 2, "--pulse must be at most 90000 s"},
        Rejected{"design monostable --pulse 1 --supply -12", 2, "--supply must be greater than zero"},
        Rejected{"design monostable --pulse 1 --supply 4.9", 2, "--supply must be at least 5 V"},
        Rejected{"design monostable --pulse 1 --supply 15.5", 2, "--supply must be at most 15 V"},
        // Past the single range a value is held as an infinity of its sign, as the forms hold it.
        Rejected{"design astable --frequency 1E39", 2, "--frequency must be at most 108 MHz"},
        Rejected{"design astable --frequency -1E39", 2, "--frequency must be greater than zero"},
        Rejected{"design monostable --pulse 1E39 --supply 9", 2, "--pulse must be at most 90000 s"},
        Rejected{"design monostable --pulse 1 --supply 1E39", 2, "--supply must be at most 15 V"},
        Rejected{"design astable --frequency 1000 --tolerance 7", 2,
                 "--tolerance must be 1, 5 or 10 (got 7) (see trilloben design --help)"},
        Rejected{"design astable --frequency 1000 --diode 1N914", 2,
                 "--diode must be 1N4001, 1N4148 or none (got 1N914) (see trilloben design --help)"},
        Rejected{"design astable --frequency 1000 --timer 556", 2,
                 "--timer must be NE555, TLC555 or ICM7555 (got 556) (see trilloben design --help)"}));

// Numbers carry SI prefixes and units, so scripts can write them as they
// would on a parts list; anything left over names the option.
TEST(DesignUnits, PrefixesAndUnitsGiveTheSameDesign) {
  // The reference is the plain number; every other spelling must give the same text, including the
  // Freq row, so nothing of the way a value was typed may show in the output.
  const std::string plain = PanelCsv("design astable --frequency 1000 --tolerance 5");
  for (const char* frequency : {"1k", "1kHz", "1e3", "1000Hz", "1K"})
    EXPECT_EQ(PanelCsv("design astable --frequency " + std::string(frequency) + " --tolerance 5"), plain)
        << frequency;
  // The unit is accepted on each kind of option: ms on the pulse, V on the supply and % on the
  // tolerance class.
  const std::string monostable = PanelCsv("design monostable --pulse 0.001 --supply 9 --tolerance 5");
  EXPECT_EQ(PanelCsv("design monostable --pulse 1ms --supply 9V --tolerance 5%"), monostable);
  // A thousands comma, a blank before the prefix, trailing letters and the unit of another
  // quantity. The blank case carries its own quotes because RunCli hands the words to a shell,
  // which would otherwise split it into two arguments.
  for (const char* bad : {"1,000", "'1 k'", "12abc", "1kV"}) {
    const CliRun run = RunCli("design astable --frequency " + std::string(bad) + kDrive);
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_EQ(run.out, "") << bad;
    EXPECT_TRUE(run.err.starts_with("trilloben design: --frequency")) << run.err;
    // The first newline is also the last character, so the refusal is a single line. On an empty
    // text both sides would be npos and agree, which the starts_with check before it rules out.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

// Leaving out --tolerance is not silent: the CSV names class 1 and the file that goes with it,
// 1RESARY.DAT.
TEST(DesignTolerance, NoClassIsClassOneAndSaysSo) {
  const CliRun run = RunCli("design astable --frequency 1000 --format csv" + kDrive);
  // The newline on each side makes this match a whole row, so a longer value such as 10 cannot
  // pass for 1.
  EXPECT_NE(run.out.find("\ntolerance class,1,%,1 %\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nresistor file,C:\\quorvelt\\1RESARY.DAT,,"), std::string::npos);
}

// The worked examples' parts, worked by hand with the 555's relations (the
// diode's drop, pins 2 and 6 above R3) and run in ngspice: the astable's
// 13 k, 13 k, 2 k pot and 0.1 uF give about 519 Hz with R3 at 0 and 641 Hz
// with R3 at 1 on 9 V; the monostable's parts about 0.90 of the pulse.
TEST(DesignDelivered, TheWorkedExamplesPartsAsTheyRun) {
  // Unlike the goldens, which check the calculation, this looks at what the chosen parts do when
  // they run: rounding to standard values and the diode move the result well away from the 1000 Hz
  // asked.
  const CliRun astable = RunCli("design astable --frequency 1000 --tolerance 5 --format csv" + kDrive);
  // Reads one number from the CSV by its row name. The newline in front and the comma behind make
  // the name match exactly, so "at pot 0" does not find "at pot 0.5". The 2 added to the name's
  // length skips that newline and comma, and strtod stops at the next comma.
  const auto value = [](const std::string& csv, const std::string& name) {
    const std::size_t at = csv.find("\n" + name + ",");
    EXPECT_NE(at, std::string::npos) << name;
    // A missing row has already been reported; 0 is returned because a fatal assertion cannot be
    // used in a function that returns a value, and 0 then fails the range checks as well.
    return at == std::string::npos ? 0.0 : std::strtod(csv.c_str() + at + name.size() + 2, nullptr);
  };
  EXPECT_NEAR(value(astable.out, "delivered frequency at pot 0"), 519, 519 * 0.015);
  EXPECT_NEAR(value(astable.out, "delivered frequency at pot 1"), 641, 641 * 0.015);
  EXPECT_NEAR(value(astable.out, "delivered ratio to asked at pot 0"), 0.519, 0.008);
  const CliRun monostable =
      RunCli("design monostable --pulse 1ms --supply 9 --tolerance 5 --format csv" + kDrive);
  // The pulse hardly moves with the potentiometer. At 0 it is 8200 ohms x 0.1 uF x ln 3 = 0.90 ms;
  // at 1 the chain is 9200 ohms, but pins 6 and 7 sit above R3 and trip earlier, so the factor
  // falls to about 0.98 and the pulse is still 0.905 ms.
  for (const char* pot : {"0", "0.5", "1"})
    EXPECT_NEAR(value(monostable.out, "delivered ratio to asked at pot " + std::string(pot)), 0.90, 0.015)
        << pot;
  // The text report states in words what the figures show: with 519 to 641 Hz over the whole
  // track, the 1000 Hz asked is out of R3's reach. The newline inside the expected sentence is the
  // report's own line wrap, so a change of wrapping width breaks this check.
  const CliRun text = RunCli("design astable --frequency 1000 --tolerance 5" + kDrive);
  EXPECT_NE(text.out.find("\nDelivered (NE555, 1N4001 across R2, 9 V supply)\n  R3 at 0    frequency "),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("so R3 cannot\n  reach it."), std::string::npos) << text.out;
}

// The forward mode: given parts, what they deliver.
double CsvValue(const std::string& csv, const std::string& name) {
  // Looks up a row by its exact name, as newline, name, comma, and converts the second column. A
  // missing row is reported together with the whole CSV and gives 0.
  const std::size_t at = csv.find("\n" + name + ",");
  EXPECT_NE(at, std::string::npos) << name << " in\n" << csv;
  return at == std::string::npos ? 0.0 : std::strtod(csv.c_str() + at + name.size() + 2, nullptr);
}

// Without a potentiometer and a diode the textbook formulas hold, so the results can be checked
// against figures that do not come from the program.
TEST(Analyse, HandWorkedCircuitsWithoutPotOrDiode) {
  // f = 1 / (ln 2 (R1 + 2 R2) C) = 480.9 Hz, high for (R1 + R2) C ln 2, low
  // for R2 C ln 2: duty 2/3. T = 1.1 R1 C = 1.1 ms.
  const CliRun astable = RunCli("analyse astable --r1 10k --r2 10k --c 100n --diode none --format csv");
  ASSERT_EQ(astable.status, 0) << astable.err;
  // No --r3 is given, so turning it changes nothing and the three settings must agree with the
  // same hand-worked frequency and duty.
  for (const char* pot : {"0", "0.5", "1"}) {
    EXPECT_NEAR(CsvValue(astable.out, "delivered frequency at pot " + std::string(pot)), 480.9, 480.9 * 0.02);
    EXPECT_NEAR(CsvValue(astable.out, "delivered duty at pot " + std::string(pot)), 2.0 / 3, 0.02);
  }
  // analyse starts from parts and has no requested value, so a ratio to one would have no meaning
  // and the rows are left out.
  EXPECT_EQ(astable.out.find("ratio to asked"), std::string::npos) << "nothing was asked";
  const CliRun monostable = RunCli("analyse monostable --r1 10k --c 100n --supply 9 --format csv --pot 0");
  ASSERT_EQ(monostable.status, 0) << monostable.err;
  EXPECT_NEAR(CsvValue(monostable.out, "delivered pulse at pot 0"), 1.1e-3, 1.1e-3 * 0.02);
  EXPECT_EQ(monostable.out.find("at pot 0.5"), std::string::npos) << "--pot gives that one setting";
}

// Ties the two directions together: the parts that design picks, typed in by hand, must deliver
// the same figures. It also holds the defaults equal, since neither command here names a supply,
// timer or diode.
TEST(Analyse, TheWorkedExamplesPartsDeliverWhatTheDesignSays) {
  const CliRun design = RunCli("design astable --frequency 1000 --tolerance 5 --format csv" + kDrive);
  // Runs without --drive-c: the parts are given, so there is nothing to look up in a value file.
  const CliRun given = RunCli("analyse astable --r1 13k --r2 13k --r3 2k --c 100n --format csv");
  ASSERT_EQ(given.status, 0) << given.err;
  for (const char* pot : {"0", "0.5", "1"}) {
    const std::string row = "delivered frequency at pot " + std::string(pot);
    // Compared exactly and not within a margin, because both commands should go through the same
    // calculation and print the same digits.
    EXPECT_EQ(CsvValue(given.out, row), CsvValue(design.out, row)) << pot;
  }
  const CliRun json = RunCli("analyse astable --r1 13k --r2 13k --r3 2k --c 100n --format json");
  // With nothing asked and nothing looked up, the calculation's block, the asked value and the
  // ratio are present as null instead of being dropped, so a reader of the JSON finds the same
  // keys for both commands.
  for (const char* key : {"\"schema\": 3", "\"design\": null", "\"asked\": null", "\"ratio\": null",
                          "{\"part\": \"R3\", \"value\": 2000, \"unit\": \"ohm\", \"text\": \"2 k\u03a9\", "
                          "\"shown\": \"2 K\u03a9\"}",
                          "{\"part\": \"C1\", \"value\": 1e-07, \"unit\": \"F\", \"text\": \"100 nF\""})
    EXPECT_NE(json.out.find(key), std::string::npos) << key << "\n" << json.out;
}

// A required part that is left out is named by its option. In the third case -13k is taken as the
// value of --r1 and refused for its sign; one dash does not make it an option.
TEST(Analyse, MissingAndRefusedParts) {
  const struct {
    const char* arguments;
    const char* line;
  } cases[] = {
      {"analyse astable --r1 13k --c 100n", "trilloben analyse: analyse needs --r2 (see trilloben analyse --help)\n"},
      {"analyse monostable --r1 13k --c 100n", "trilloben analyse: analyse needs --supply (see trilloben analyse --help)\n"},
      {"analyse astable --r1 -13k --r2 1k --c 100n",
       "trilloben analyse: --r1 must be greater than zero (see trilloben analyse --help)\n"},
      {"analyse astable --r1 13k --r2 1k --c 100n --pot 2",
       "trilloben analyse: --pot must be from 0 to 1 (see trilloben analyse --help)\n"},
      {"analyse triangle", "trilloben analyse: unknown circuit triangle (astable, monostable, datasheet-astable, cmos-astable, pwm or "
       "datasheet-monostable) (see trilloben "
                           "analyse --help)\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "");
  }
}

// A fitted design delivers what was asked at half track, within 2 %, and R3
// trims across it, for each class across the ranges.
TEST(DesignFit, DeliversTheAskedValueAtHalfTrack) {
  // The asks run from a slow to a fast astable and from a short to a long pulse. The 50 kHz one
  // names the 1N4148, because the fit refuses the 1N4001 where its recovery takes too much of the
  // output's high time, as the tests further down show.
  const char* asks[] = {"astable --frequency 1", "astable --frequency 1k", "astable --frequency 50k --diode 1N4148",
                        "monostable --pulse 100us --supply 9", "monostable --pulse 100 --supply 12"};
  for (const char* ask : asks) {
    for (const char* tolerance : {"1", "5", "10"}) {
      const std::string args = "design " + std::string(ask) + " --tolerance " + tolerance + " --fit --format csv";
      const CliRun run = RunCli(args + kDrive);
      ASSERT_EQ(run.status, 0) << args << ": " << run.err;
      EXPECT_NE(run.out.find("\nfitted,true,,\n"), std::string::npos) << args;
      EXPECT_NEAR(CsvValue(run.out, "delivered ratio to asked at pot 0.5"), 1, 0.02) << args;
      // Turning R3 up raises the astable's frequency but lengthens the monostable's pulse, so
      // neither end is assumed to be the lower one. The smaller ratio at or below 1 and the larger
      // at or above it mean that the asked value lies within the track.
      const double lo = CsvValue(run.out, "delivered ratio to asked at pot 0");
      const double hi = CsvValue(run.out, "delivered ratio to asked at pot 1");
      EXPECT_LE(std::min(lo, hi), 1) << args;
      EXPECT_GE(std::max(lo, hi), 1) << args;
    }
  }
}

// A CMOS timer allows the large resistors a long delay needs; an ask no
// standard values can meet within the timer's limits is refused.
TEST(DesignFit, ACmosLongDelayAndAnAskBeyondReach) {
  // 10 000 s from 5 V: the NE555's threshold current caps the chain at a few
  // megohms, too little for 1000 uF; the TLC555's picoamps do not.
  const std::string ask = "design monostable --pulse 10000 --supply 5 --fit --format csv";
  // The command is the same as the refused one below except for --timer, so the timer alone makes
  // the difference.
  const CliRun cmos = RunCli(ask + " --timer TLC555" + kDrive);
  ASSERT_EQ(cmos.status, 0) << cmos.err;
  EXPECT_NEAR(CsvValue(cmos.out, "delivered ratio to asked at pot 0.5"), 1, 0.02);
  // Without --timer the NE555 is used and the same pulse ends as a refusal with status 2, not as a
  // design that misses its target.
  EXPECT_EQ(RunCli(ask + kDrive).status, 2);
  // 108 MHz is a frequency the design command accepts without --fit. The fit is stricter because
  // it promises that the parts deliver what was asked.
  const CliRun beyond = RunCli("design astable --frequency 108M --fit" + kDrive);
  EXPECT_EQ(beyond.status, 2);
  // one limit per timer, the one design and analyse warn at
  EXPECT_EQ(beyond.err,
            "trilloben design: --fit: the NE555 is good for 100 kHz at most, so no values can deliver "
            "108 MHz; a CMOS timer such as the TLC555 (--timer TLC555) goes faster\n");
  EXPECT_EQ(beyond.out, "");
}

// Where the drawn 1N4001 is too slow for the ask, the fit chooses the 1N4148
// and says why; a 1N4001 that was asked for is refused in every format, with
// the remedy.
TEST(DesignFit, ADiodeTooSlowForTheAskIsReplacedOrRefused) {
  // No diode is named, so the fit is free to change it. The report must give the reason, and the
  // parts list must show the 1N4148, since that is the part to be bought.
  const CliRun chosen = RunCli("design astable --frequency 20k --tolerance 5 --fit" + kDrive);
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_NE(chosen.out.find("- The fit uses a 1N4148 across R2: the drawn 1N4001 recovers too slowly for\n"
                            "  20 kHz (its recovery would take 23 % of the output's high time; a fit trusts\n"
                            "  up to 2 %)."),
            std::string::npos)
      << chosen.out;
  EXPECT_NE(chosen.out.find("\nD1     1N4148\n"), std::string::npos) << chosen.out;
  // A refusal is worded the same and goes to standard error whatever output format was chosen; no
  // empty JSON object or CSV header is printed for it.
  for (const char* format : {"text", "json", "csv"}) {
    const CliRun slow = RunCli(std::string("design astable --frequency 20k --tolerance 5 --fit --diode 1N4001 --format ") +
                               format + kDrive);
    EXPECT_EQ(slow.status, 2) << format;
    EXPECT_EQ(slow.err,
              "trilloben design: --fit: the 1N4001 across R2 recovers too slowly (about 2 us) for 20 kHz: "
              "its stored charge takes 23 % of the output's high time, and a fit is trusted up to 2 %, "
              "so no values can be trusted to deliver it; use --diode 1N4148 or --diode none\n")
        << format;
    EXPECT_EQ(slow.out, "") << format;
  }
  // The limit is on the share of the high time and not on the frequency. At 1 kHz and 10 % duty
  // the output is high for 100 us, so the 5.7 % reported is about 5.7 us and is over the 2 % a fit
  // accepts, even though 1 kHz is a slow ask.
  const CliRun shortHigh = RunCli("design astable --frequency 1k --duty 10 --fit --diode 1N4001" + kDrive);
  EXPECT_EQ(shortHigh.status, 2);
  EXPECT_NE(shortHigh.err.find("for 1 kHz at 10 % duty: its stored charge takes 5.7 %"), std::string::npos)
      << shortHigh.err;
  // Slow enough for the 1N4001's recovery, but its stored charge spikes the
  // timer through more than R3's first few ohms (TT ln(1 + IF / IR) past
  // half the fastest comparator's 50 ns), so its fits cannot trim across the
  // tolerance: the fit takes the 1N4148 and says why. Asked for, the 1N4001
  // is fitted with a tiny R3, and the fit says its trim falls short.
  const CliRun slowAsk = RunCli("design astable --frequency 100 --tolerance 5 --fit" + kDrive);
  EXPECT_NE(slowAsk.out.find("\nD1     1N4148\n"), std::string::npos) << slowAsk.out;
  EXPECT_NE(slowAsk.out.find("The fit uses a 1N4148 across R2: with the drawn 1N4001 no values leave R3\n"
                             "  room to trim across the resistors' tolerance for 100 Hz"),
            std::string::npos)
      << slowAsk.out;
  // With the diode named by the user the fit goes ahead, but the JSON has to admit through
  // "covers_spread" that R3 cannot trim across the tolerance.
  const CliRun drawn = RunCli("design astable --frequency 100 --tolerance 5 --fit --diode 1N4001 --format json" + kDrive);
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_NE(drawn.out.find("\"covers_spread\": false"), std::string::npos) << drawn.out;
  EXPECT_EQ(drawn.out.find("unstable"), std::string::npos) << drawn.out;
  // without --fit the design is made and the slow diode is warned about
  const CliRun unfitted = RunCli("design astable --frequency 20k --tolerance 5" + kDrive);
  EXPECT_EQ(unfitted.status, 0);
  // The same ask that the fit refuses with a 1N4001 only raises the slow-diode warning here: a
  // plain design makes no promise about what is delivered.
  EXPECT_NE(unfitted.out.find("[slow-diode]"), std::string::npos);
}

// The exports of a fitted design carry the fitted values: the tool's own
// schematic labels them as the parts list writes them, the netlist uses them.
TEST(DesignFit, TheExportsUseTheFittedParts) {
  TempDir dir;
  const auto svg = dir.path / "a.svg", cir = dir.path / "a.cir";
  // JSON is chosen because each of its part rows has both the plain number, which the netlist
  // uses, and the readable text, which labels the schematic.
  const CliRun run = RunCli("design astable --frequency 1k --tolerance 5 --fit --format json --schematic " +
                            svg.string() + " --spice " + cir.string() + kDrive);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string head = "{\"part\": \"R1\", \"value\": ";
  // The first match is the fitted R1: "parts" is printed before "faithful_parts", which repeats
  // the row for the unfitted design.
  const std::size_t r1 = run.out.find(head);
  ASSERT_NE(r1, std::string::npos);
  // Takes the rest of that row, from behind the head to the end of the line. The number runs up to
  // the first comma, and the readable text is cut out between the quotes after its key.
  const std::string row = run.out.substr(r1 + head.size(), run.out.find('\n', r1) - r1 - head.size());
  const std::string value = row.substr(0, row.find(','));
  const std::string textKey = "\"text\": \"";
  const std::size_t at = row.find(textKey) + textKey.size();
  const std::string text = row.substr(at, row.find('"', at) - at);
  // If the fit happened to choose 13000, the checks below could not tell whether the exports use
  // the fitted parts or the unfitted ones.
  EXPECT_NE(value, "13000") << "the faithful design's R1";
  // The angle brackets make the label match as a whole text element, so a value that merely
  // contains it does not count.
  EXPECT_NE(ReadText(svg).find(">" + text + "<"), std::string::npos) << text;
  // The trailing blank closes the number; without it a value such as 1300 would also be found in
  // 13000.
  EXPECT_NE(ReadText(cir).find("\nR1 vcc dis " + value + " "), std::string::npos) << value;
}

// --duty is given without --fit and still has to be met: the design's own parts are not accepted
// if they miss it. The margin is two points of duty, so 30 % may come out between 28 and 32 %.
TEST(DesignFit, DutyAtHalfTrack) {
  for (const char* duty : {"30", "50", "75"}) {
    const CliRun run = RunCli("design astable --frequency 1k --duty " + std::string(duty) + " --format csv" + kDrive);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(CsvValue(run.out, "delivered duty at pot 0.5"), std::stod(duty) / 100, 0.02) << duty;
  }
}

TEST(DesignFit, AlternativesAreRankedAndTheFaithfulPartsKept) {
  const CliRun run = RunCli("design astable --frequency 1k --tolerance 5 --fit --alternatives 5 --format json" + kDrive);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"fitted\": true"), std::string::npos);
  EXPECT_NE(run.out.find("\"faithful_parts\": [\n    {\"part\": \"R1\", \"value\": 13000"), std::string::npos)
      << run.out;
  // Collects each "error" figure in the order printed, so the chosen design comes first and the
  // alternatives follow. No simulation is asked for here, which keeps the key free for numbers
  // that stod can read.
  std::vector<double> errors;
  const std::string key = "\"error\": ";
  for (std::size_t at = run.out.find(key); at != std::string::npos; at = run.out.find(key, at + 1))
    errors.push_back(std::stod(run.out.substr(at + key.size())));
  // Fatal, because errors[0] is read below. The count is the chosen design and the five
  // alternatives asked for.
  ASSERT_EQ(errors.size(), 6u) << "the chosen design's and five alternatives'\n" << run.out;
  // the chosen design's error is its delivered ratio at the aimed setting
  const std::string aim = "{\"pot\": 0.5, \"frequency\": ";
  const std::size_t half = run.out.find(aim);
  ASSERT_NE(half, std::string::npos);
  const std::string ratio = "\"ratio\": ";
  EXPECT_NEAR(errors[0], std::stod(run.out.substr(run.out.find(ratio, half) + ratio.size())) - 1, 1e-5);
  EXPECT_NE(run.out.find("\"aim_pot\": 0.5, \"error\": "), std::string::npos);
  EXPECT_NE(run.out.find("\"rule\": \"Ranked first by what R3's trim can do"), std::string::npos);
  // These options only steer the fit's search. Given without --fit they are refused instead of
  // ignored, so that nobody takes an unfitted design for a fitted one.
  for (const char* alone : {"--alternatives 2", "--series E24", "--cap-series E3"}) {
    const CliRun refused = RunCli("design astable --frequency 1k " + std::string(alone) + kDrive);
    EXPECT_EQ(refused.status, 2) << alone;
    EXPECT_NE(refused.err.find("goes with --fit"), std::string::npos) << refused.err;
  }
}

// An export never replaces a value file or another export.
TEST(DesignExports, RefusedBeforeAnythingIsWrittenWhenTheyWouldOverwrite) {
  // Works on a copy of the drive, because a failure of the rule under test would overwrite a value
  // file.
  TempDir dir;
  std::filesystem::copy(kShippedDriveC, dir.path / "c", std::filesystem::copy_options::recursive);
  const auto valueFile = dir.path / "c" / "quorvelt" / "5RESARY.DAT";
  const std::string before = ReadText(valueFile);
  const std::string drive = " --drive-c " + (dir.path / "c").string();
  const std::string a = (dir.path / "a.png").string();
  // The first path is an existing value file. The second does not exist yet and goes through "..",
  // so the check has to look at the folder the path resolves to and not at its spelling. The third
  // gives two exports the same target, where the later one would replace the earlier.
  const struct {
    std::string arguments;
    const char* mentions;
  } cases[] = {
      {"design astable --frequency 1k --spice " + valueFile.string() + drive, "inside drive C:"},
      {"design astable --frequency 1k --spice " + (dir.path / "c" / "quorvelt" / ".." / "quorvelt" / "x.cir").string() + drive,
       "inside drive C:"},
      {"design astable --frequency 1k --schematic " + a + " --plot " + a + drive, "is the same file as --schematic"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
  }
  // The refusal has to come before any writing: the value file keeps its content, no new file
  // appears beside it, and neither of the two clashing exports was started.
  EXPECT_EQ(ReadText(valueFile), before);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "c" / "quorvelt" / "x.cir"));
  EXPECT_FALSE(std::filesystem::exists(a));
}

// Every top-level key is there, null where it does not apply.
TEST(DesignJson, SchemaThreeHasEveryKey) {
  // The keys are searched one by one, so their order is not checked. The values follow from the
  // ask: 8.1 to 9.9 V is 9 V plus and minus 10 %, the diode is "none" because the monostable has
  // none, and the held-trigger warning comes because 1 ms is far shorter than the roughly 37 ms
  // for which the trigger network can hold pin 2 low.
  const CliRun run = RunCli("design monostable --pulse 1ms --supply 9 --format json" + kDrive);
  for (const char* key : {"\"schema\": 3", "\"circuit\": \"monostable\"", "\"fitted\": false",
                          "\"parts\": [", "\"faithful_parts\": null", "\"bom\": [", "\"design\": {",
                          "\"delivered\": {\"method\": \"analytic\", \"supply\": 9, \"asked\": 0.001",
                          "\"status\": \"clean\"", "\"spread\": {\"supply_range\": [8.1, 9.9], \"temperature_range\": [0, 70]",
                          "\"warnings\": [", "\"code\": \"held-trigger\"", "\"simulation\": null",
                          "\"fit\": null", "\"timer\": \"NE555\"", "\"diode\": \"none\""})
    EXPECT_NE(run.out.find(key), std::string::npos) << key << "\n" << run.out;
}

// A warning never changes the status; each has a code and a sentence.
TEST(DesignWarnings, InEveryFormatAndTheStatusStaysZero) {
  // 108 MHz is the highest frequency accepted, far past what the timer can do, so it raises
  // several warnings at once. Each format is searched for a different code.
  const std::string args = "design astable --frequency 108M" + kDrive;
  const CliRun text = RunCli(args), json = RunCli(args + " --format json"), csv = RunCli(args + " --format csv");
  // The status is zero in all three formats: a script has to read the warnings, it cannot learn of
  // them from the exit status.
  for (const CliRun* run : {&text, &json, &csv}) EXPECT_EQ(run->status, 0) << run->err;
  EXPECT_NE(text.out.find("\nWarnings\n- "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("[above-100khz]"), std::string::npos);
  EXPECT_NE(json.out.find("{\"code\": \"resistor-below-1k\", \"text\": \""), std::string::npos);
  EXPECT_NE(csv.out.find("\nwarning,frequency-above-limit,,"), std::string::npos);
  // The worked example's 1N4001 recovers slowly enough to spike the output
  // with R3 at 0.5 and 1 (ngspice shows it); with a 1N4148 nothing is amiss.
  const CliRun worked = RunCli("design astable --frequency 1000 --tolerance 5 --format json" + kDrive);
  EXPECT_NE(worked.out.find("\"warnings\": [\n    {\"code\": \"slow-diode\""), std::string::npos)
      << worked.out;
  // The one change from the run above is the diode, so the empty list shows that the slow-diode
  // warning was the only one and that an empty list is printed as [] and not as null.
  const CliRun calm =
      RunCli("design astable --frequency 1000 --tolerance 5 --diode 1N4148 --format json" + kDrive);
  EXPECT_NE(calm.out.find("\"warnings\": []"), std::string::npos) << calm.out;
}

// The bounds themselves must pass; the values just outside them are refused in the entry checks.
// The lower pulse is paired with the lower supply and the upper with the upper, so four runs cover
// all six bounds.
TEST(DesignBounds, TheFormsOwnBoundsAreAccepted) {
  for (const char* arguments : {"design astable --frequency 0.09", "design astable --frequency 108000000",
                                "design monostable --pulse 0.000001 --supply 5",
                                "design monostable --pulse 90000 --supply 15"}) {
    const CliRun run = RunCli(std::string(arguments) + kDrive);
    EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
  }
}

// A drive for a stop: the shipped files, then each entry of `changes` put in
// quorvelt/ (a list of values), or, with no values, that file taken away.
struct StopCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and has
  // to be unique in the list.
  const char* name;
  const char* arguments;
  // The file name "*" with no values takes away the whole folder instead of one file.
  std::vector<std::pair<std::string, std::vector<double>>> changes;
  const char* message;  // DIR stands for the drive
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class DesignFatalStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(DesignFatalStops, NameTheFileAndTheFolderWithStatus255) {
  const StopCase& c = GetParam();
  TempDir drive;
  // Every case starts from a fresh copy, so what one case removes or rewrites cannot reach another
  // or the shipped files.
  std::filesystem::copy(kShippedDriveC, drive.path, std::filesystem::copy_options::recursive);
  for (const auto& [file, values] : c.changes) {
    const auto path = drive.path / "quorvelt" / file;
    if (file == "*") {
      std::filesystem::remove_all(drive.path / "quorvelt");
    } else if (values.empty()) {
      std::filesystem::remove(path);
    } else {
      // The file is emptied first, so it holds just the listed values. A value file is a plain run
      // of 8-byte doubles with no header or count, which is why raw bytes are enough.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      for (const double v : values) out.write(reinterpret_cast<const char*>(&v), sizeof v);  // little-endian host
    }
  }
  const CliRun run = RunCli(std::string(c.arguments) + " --drive-c " + drive.path.string());
  std::string expected = "trilloben design: " + std::string(c.message) + "\n";
  // Puts the temporary folder in place of the first DIR. Every expected message has to contain it:
  // without one, find would give npos and replace would throw.
  expected.replace(expected.find("DIR"), 3, drive.path.string());
  // 255 marks a stop caused by the value files, apart from 2 for a refused command line and 1 for
  // a simulator that failed.
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.err, expected);
  EXPECT_EQ(run.out, "");
}

// Being neither above nor below any target, NaN would slip through the comparisons of a lookup, so
// it needs a stop of its own.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// 1000 Hz: targets 12960 (class 5) or 14112 (class 1) and 1440.0004 ohms.
// 1 ms at 9 V, class 5: targets 8181.8184 and 90000 ohms.
INSTANTIATE_TEST_SUITE_P(
    EachStop, DesignFatalStops,
    ::testing::Values(
        StopCase{"FileMissing", "design astable --frequency 1000 --tolerance 5", {{"5RESARY.DAT", {}}},
                 "5RESARY.DAT not found in DIR/quorvelt (tolerance class 5 needs it)"},
        StopCase{"PotentiometerFileMissing", "design astable --frequency 1000", {{"POTARRAY.DAT", {}}},
                 "POTARRAY.DAT not found in DIR/quorvelt (every design needs it)"},
        StopCase{"FolderMissing", "design monostable --pulse 0.001 --supply 9 --tolerance 10", {{"*", {}}},
                 "10RESARY.DAT not found: there is no folder DIR/quorvelt (tolerance class 10 needs it)"},
        StopCase{"EveryValueAboveTheTarget", "design astable --frequency 1000 --tolerance 5",
                 {{"5RESARY.DAT", {15000, 22000}}},
                 "5RESARY.DAT in DIR/quorvelt has no value at or below the resistor target of 12960 ohms: "
                 "its first value is already above it"},
        StopCase{"NoValueAboveTheTarget", "design astable --frequency 1000", {{"1RESARY.DAT", {100, 1000}}},
                 "1RESARY.DAT in DIR/quorvelt has no value above the resistor target of 14112 ohms"},
        StopCase{"NoValueAboveThePullUp", "design monostable --pulse 0.001 --supply 9 --tolerance 5",
                 {{"5RESARY.DAT", {1000, 10000}}},
                 "5RESARY.DAT in DIR/quorvelt has no value above the pull-up target of 90000 ohms"},
        StopCase{"NoPotentiometerAboveTheTarget", "design astable --frequency 1000 --tolerance 5",
                 {{"POTARRAY.DAT", {100, 1000}}},
                 "POTARRAY.DAT in DIR/quorvelt has no value above the potentiometer target of 1440.0004 ohms"},
        StopCase{"NotANumber", "design astable --frequency 1000 --tolerance 5", {{"5RESARY.DAT", {kNan}}},
                 "5RESARY.DAT in DIR/quorvelt holds a record that is not a finite number"}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

// The line is worded from the stop's cause: the console's message for it
// plays no part, and no cause is left to the catch-all wording.
TEST(DesignFatalStops, EveryCauseHasItsOwnWording) {
  // A new cause has to be added to this list by hand; the loop then holds it to the same rules: a
  // wording of its own, begun with the file's name, and different from all the others.
  const StopCause causes[] = {StopCause::NoFile,         StopCause::NoFolder,     StopCause::PermissionDenied,
                              StopCause::TooManyOpen,    StopCause::ReadFailed,   StopCause::NotReadable,
                              StopCause::NothingAtOrBelow, StopCause::NothingAbove, StopCause::NotANumber};
  // The line given for no cause at all serves as the catch-all that no real cause may fall back
  // to.
  const std::string fallback = StopMessage({StopCause::None, {}, 0, kFivePercentFile, "/d"}, {});
  std::vector<std::string> worded;
  for (const StopCause cause : causes) {
    const DesignStop stop{cause, ConsoleMessage(cause), 0, kFivePercentFile, "/d"};
    // The same stop with the console's message taken out. An equal line shows that the wording
    // depends on the cause alone.
    DesignStop silent = stop;
    silent.message = {};
    const std::string line = StopMessage(stop, {});
    EXPECT_EQ(StopMessage(silent, {}), line);
    EXPECT_NE(line, fallback);
    EXPECT_TRUE(line.starts_with("5RESARY.DAT")) << line;
    EXPECT_EQ(std::count(worded.begin(), worded.end(), line), 0) << line;
    worded.push_back(line);
  }
}

TEST(DesignFatalStops, AFolderInPlaceOfTheFileIsNamed) {
  TempDir drive;
  std::filesystem::copy(kShippedDriveC, drive.path, std::filesystem::copy_options::recursive);
  std::filesystem::remove(drive.path / "quorvelt" / "POTARRAY.DAT");
  // The folder is created in lower case while the program asks for POTARRAY.DAT. It is reported as
  // unreadable and not as missing, so names on the drive are matched without regard to case, and
  // the message keeps the program's own spelling.
  std::filesystem::create_directory(drive.path / "quorvelt" / "potarray.dat");
  const CliRun run = RunCli("design astable --frequency 1000 --drive-c " + drive.path.string());
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.err, "trilloben design: POTARRAY.DAT in " + (drive.path / "quorvelt").string() +
                         " cannot be opened: it is not a regular file that can be read (every design needs it)\n");
}

TEST(DesignDriveC, ValueFilesAreOnlyRead) {
  TempDir drive;
  std::filesystem::copy(kShippedDriveC, drive.path / "c", std::filesystem::copy_options::recursive);
  // Lists each entry with its size, or "dir" for a folder, so a file added, removed, renamed or
  // resized by the command changes the text.
  const auto listing = [&] {
    std::string text;
    for (const auto& e : std::filesystem::recursive_directory_iterator(drive.path / "c"))
      text += e.path().string() + " " +
              (e.is_regular_file() ? std::to_string(e.file_size()) : std::string("dir")) + "\n";
    return text;
  };
  const std::string before = listing();
  const CliRun run = RunCli("design monostable --pulse 0.001 --supply 9 --tolerance 5 --drive-c " +
                            (drive.path / "c").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(listing(), before);
}

// The export is the results screen as the program shows it at its wait,
// less the key prompt: text row 30 (y = 464 to 479) lies in the black strip
// under the frame, so there the export is black.
TEST(DesignSchematic, PngIsTheResultsScreenWithoutTheKeyPrompt) {
  // Produces each picture in two ways, by running the program with keys and by the design command,
  // and compares them pixel by pixel. The key sequences give the same circuit, value and class as
  // the options beside them.
  TempDir dir;
  for (const auto& [keys, arguments] :
       {std::pair{"\n1\n1000\n5\n", "design astable --frequency 1000 --tolerance 5"},
        std::pair{"\n2\n.001\n9\n5\n", "design monostable --pulse 0.001 --supply 9 --tolerance 5"}}) {
    {
      // The inner block closes the file before the program is started; otherwise the keys might
      // still be in the stream's buffer and the program would read an empty file.
      std::ofstream file(dir.path / "keys");
      file << keys;
    }
    const CliRun shown = RunCli("--headless --keys " + (dir.path / "keys").string() + " --png " +
                                (dir.path / "program.png").string() + kDrive);
    // Status 3 says that the keys ran out while the program was waiting. Any other status would
    // mean that the picture shows some other screen.
    ASSERT_EQ(shown.status, 3) << shown.err;  // waiting at the panel's prompt
    const CliRun cli = RunCli(std::string(arguments) + " --schematic " + (dir.path / "cli.png").string() + kDrive);
    ASSERT_EQ(cli.status, 0) << cli.err;
    const Picture program = ReadPng(dir.path / "program.png"), exported = ReadPng(dir.path / "cli.png");
    ASSERT_EQ(exported.width, 640);
    ASSERT_EQ(exported.height, 480);
    ASSERT_EQ(program.height, 480);
    const auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    const Rgb black{0, 0, 0};
    int differ = 0, promptInk = 0, notBlack = 0;
    // Counts the differences and checks the totals afterwards, since an expectation for each of
    // the 307,200 pixels could bury the result under thousands of messages.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const Rgb a = RgbAt(program, x, y), b = RgbAt(exported, x, y);
        if (y < 464) {
          differ += !same(a, b);
        } else {
          // Guards the comparison itself: the program's strip must have some ink in it. If the
          // prompt were missing there too, a black strip in the export would prove nothing.
          promptInk += !same(a, black);
          notBlack += !same(b, black);
        }
      }
    EXPECT_EQ(differ, 0) << arguments << ": pixels above the prompt row differ";
    EXPECT_GT(promptInk, 0) << arguments << ": the program's screen shows its prompt";
    EXPECT_EQ(notBlack, 0) << arguments << ": the export shows the prompt row";
  }
}

// Counts occurrences from left to right, moving on by one character after each match, so
// overlapping ones are counted as well.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Counts the elements and spot-checks positions and colours, so the markup around them can change
// without touching this test.
TEST(DesignSchematic, SvgHasTheDrawingsStrokesFillsAndTexts) {
  TempDir dir;
  const auto file = dir.path / "a.svg";
  ASSERT_EQ(RunCli("design astable --frequency 1000 --tolerance 5 --schematic " + file.string() + kDrive)
                .status,
            0);
  const std::string svg = ReadText(file);
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 80);
  EXPECT_EQ(Count(svg, "<svg "), 1);
  EXPECT_NE(svg.find("viewBox=\"0 0 640 480\""), std::string::npos);
  // 71 pen-command strings of one move each, 7 circles: 2 rings, 5 dots.
  EXPECT_EQ(Count(svg, "<line "), 71);
  // The total is checked beside the two radii: 2 rings of radius 3 and 5 dots of radius 2 leave no
  // room for a circle of another size.
  EXPECT_EQ(Count(svg, "<circle "), 7);
  EXPECT_EQ(Count(svg, "r=\"3\""), 2);
  EXPECT_EQ(Count(svg, "r=\"2\""), 5);
  // The blue field inside the frame and the black panel.
  EXPECT_NE(svg.find("<rect x=\"2\" y=\"19\" width=\"636\" height=\"444\" fill=\"#0000aa\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"9\" y=\"26\" width=\"171\" height=\"154\" fill=\"#000000\"/>"),
            std::string::npos);
  // The divider x = 60 from y = 25 to 180.
  EXPECT_NE(svg.find("<line x1=\"60.5\" y1=\"25.5\" x2=\"60.5\" y2=\"180.5\"/>"), std::string::npos);
  // Labels in white, the panel in yellow, the ohm sign as Unicode.
  for (const char* label : {">D1<", ">R1<", ">R2<", ">R3<", ">C1<", ">C2<", ">IC1<", ">Out<", ">+Vcc<"})
    EXPECT_NE(svg.find(std::string("fill=\"#ffffff\"") + label), std::string::npos) << label;
  EXPECT_NE(svg.find("fill=\"#ffff55\">ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR<"), std::string::npos);
  // The unfitted design's schematic keeps the panel's notation, "13 KΩ", whereas the tool's own
  // parts list writes "13 kΩ".
  EXPECT_NE(svg.find("fill=\"#ffff55\"> 13 K\u03a9<"), std::string::npos);
  // The brackets are searched for in their escaped form, since a text in SVG cannot hold a bare <.
  EXPECT_EQ(svg.find("Press &lt;ENTER&gt;"), std::string::npos) << "the key prompt is the screen's, not the export's";
}

TEST(DesignSpice, NetlistOfTheDesignAtTheGivenPot) {
  TempDir dir;
  const auto file = dir.path / "a.cir";
  ASSERT_EQ(RunCli("design astable --frequency 1000 --tolerance 5 --pot 0.25 --spice " + file.string() + kDrive)
                .status,
            0);
  const std::string netlist = ReadText(file);
  // The blank behind each value ends the number, so 13000 cannot match a longer one. The node
  // names tie each part to its place: R1 from the supply to the discharge pin, R2 on to the
  // trigger.
  EXPECT_NE(netlist.find("\nR1 vcc dis 13000 "), std::string::npos);
  EXPECT_NE(netlist.find("\nR2 dis trig 13000 "), std::string::npos);
  EXPECT_NE(netlist.find("\n.param pot=0.25 "), std::string::npos);
  // R3 is written as an expression of the pot parameter, so the setting can be changed in the
  // netlist by editing one line. At 0.25 it is 500 ohms; at 0 the lower limit leaves 0.001 ohm
  // instead of a resistor of zero.
  EXPECT_NE(netlist.find("\nR3 trig cap {max(2000*pot, 0.001)} "), std::string::npos);
  EXPECT_NE(netlist.find("\nC1 cap 0 1e-07 "), std::string::npos);
  EXPECT_NE(netlist.find(".subckt NE555"), std::string::npos);
  EXPECT_NE(netlist.find(".model D1N4001 D("), std::string::npos);
  // The netlist has to be complete: a SPICE deck ends with .end.
  EXPECT_TRUE(netlist.ends_with(".end\n"));
}

TEST(DesignSimulate, ReportsTheAstableAsItRuns) {
  const CliRun run = RunCli("design astable --frequency 1000 --tolerance 5 --simulate --format json" + kDrive);
  ASSERT_EQ(run.status, 0) << run.err;
  // Gathers the ratio of each frequency in a stretch of the report. The unit is part of the key,
  // so ratios that belong to other quantities are passed over.
  const auto ratiosIn = [](const std::string& block) {
    std::vector<double> ratios;
    const std::string key = "\"unit\": \"Hz\", \"ratio\": ";
    for (std::size_t at = block.find(key); at != std::string::npos; at = block.find(key, at + 1))
      ratios.push_back(std::stod(block.substr(at + key.size())));
    return ratios;
  };
  // The report is split at the simulation's key: the calculated figures come before it and the
  // simulated ones after it, both under the same names.
  const std::size_t simulation = run.out.find("\"simulation\": {");
  ASSERT_NE(simulation, std::string::npos) << run.out;
  const std::vector<double> ratios = ratiosIn(run.out.substr(simulation));
  const std::vector<double> delivered = ratiosIn(run.out.substr(0, simulation));
  // One ratio for each of the settings 0, 0.5 and 1. Both counts are fatal checks because the loop
  // below indexes the two lists together.
  ASSERT_EQ(ratios.size(), 3u) << run.out;
  ASSERT_EQ(delivered.size(), 3u) << run.out;
  // The delivered relations and the simulated circuit agree within 3 %.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(delivered[i] / ratios[i], 1, 0.03) << i;
  // At 0 the calculation gives 0.519 of the asked frequency, and the limits leave room for the
  // simulation around it. The ratios must then rise with the setting, which is what the sentence
  // about turning R3 up tells the user.
  EXPECT_GT(ratios[0], 0.45);
  EXPECT_LT(ratios[0], 0.58);
  EXPECT_LT(ratios[0], ratios[1]);
  EXPECT_LT(ratios[1], ratios[2]);
  EXPECT_NE(run.out.find("runs slower than asked"), std::string::npos);
  EXPECT_NE(run.out.find("Turning R3 up makes it run faster"), std::string::npos);
}

TEST(DesignSimulate, ReportsTheMonostablePulse) {
  const CliRun run = RunCli("design monostable --pulse 0.001 --supply 9 --tolerance 5 --simulate" + kDrive);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("R3 at 0    pulse "), std::string::npos) << run.out;
  // Agrees with the calculated figure: 8200 ohms and 0.1 uF give 0.90 ms where 1 ms was asked.
  EXPECT_NE(run.out.find("0.90 x asked"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("The pulse is shorter than asked"), std::string::npos);
}

// A run the simulator cannot finish is a failure, never a fact about the
// circuit: the report gives its reason, the command fails.
TEST(DesignSimulate, ARunThatCannotFinishIsAFailure) {
  // A limit of one microsecond on the simulator cannot be met, so the run is certain to be cut off
  // whatever the speed of the machine.
  const CliRun run =
      RunCli("design monostable --pulse 10 --supply 9 --simulate --sim-timeout 1us --format json" + kDrive);
  // The command fails with status 1 but still prints its report, so the design itself is not lost
  // along with the simulation.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("trilloben design: the simulator could not finish"), std::string::npos) << run.err;
  // The pulse is null and the reason stands beside it. The check below makes sure that a run cut
  // short is not reported as a circuit that gives no pulse.
  EXPECT_NE(run.out.find("\"pulse\": null, \"unit\": \"s\", \"ratio\": null, \"glitches\": null, \"error\": \""),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("no output pulse came out"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"held_trigger\": {\"width\": 0.05, "), std::string::npos) << run.out;
}

TEST(DesignSimulate, TheHeldTriggerIsTold) {
  const CliRun run = RunCli("design monostable --pulse 1ms --supply 9 --tolerance 5 --simulate --format json" + kDrive);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t held = run.out.find("\"held_trigger\": {\"width\": 0.05, \"pulse\": ");
  ASSERT_NE(held, std::string::npos) << run.out;
  // The coupling network holds pin 2 low for R2 C1 ln(3/2), about 37 ms of the 50 ms press.
  EXPECT_NEAR(std::stod(run.out.substr(held + 42)), 0.037, 0.004) << run.out.substr(held, 80);
  // 50 ms is the length of the press, not of the pulse; the sentence has to keep the two apart.
  EXPECT_NE(run.out.find("Held for 50 ms, the trigger gives a pulse of "), std::string::npos) << run.out;
}

TEST(DesignSimulate, WithoutNgspiceSaysSo) {
  // RunCli puts the setting in front of the command, so it applies to this run alone. The shell
  // itself is started by its full path and is not affected by the empty search path.
  const CliRun run =
      RunCli("design astable --frequency 1000 --simulate" + kDrive, "PATH=/nonexistent");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("ngspice is not installed"), std::string::npos) << run.err;
}

TEST(DesignPlot, WritesAPictureOfTheTraces) {
  TempDir dir;
  const auto file = dir.path / "plot.png";
  // --plot is given without --simulate and still yields traces, so asking for a plot is enough to
  // have the circuit simulated.
  ASSERT_EQ(RunCli("design monostable --pulse 0.01 --supply 12 --plot " + file.string() + kDrive).status, 0);
  const std::string png = ReadText(file);
  // The width and height are read from bytes 16 to 23 below, behind the 8-byte signature and the
  // length and type of the first chunk, so a shorter file has to stop the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG stores numbers with the highest byte first. Each byte goes through unsigned char because a
  // plain char may be signed, and a byte of 0x80 or more would then set all the higher bits.
  const auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 800);
  EXPECT_EQ(be32(20), 500);
}

TEST(DesignPlot, ANameOtherThanPngIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  // Another format, no ending at all, and .png in the middle of the name: only the last ending
  // counts.
  for (const char* name : {"plot.svg", "plot", "plot.png.txt"}) {
    const std::string plot = (dir.path / name).string(), netlist = (dir.path / "a.cir").string();
    // The netlist's name is a good one, yet it must not be written either: the names are all
    // checked before the first export starts.
    const CliRun run = RunCli("design astable --frequency 1000 --spice " + netlist + " --plot " + plot + kDrive);
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("--plot"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(plot)) << name;
    EXPECT_FALSE(std::filesystem::exists(netlist)) << name;
  }
}

// Calls the command as a function, with the drive as an argument and both outputs as strings, and
// must match what the built program prints for the same words.
TEST(CliCommand, InProcessItsOutputsAreTexts) {
  std::string out, err;
  EXPECT_EQ(RunCliCommand({"design", "astable", "--frequency", "1000", "--tolerance", "5"}, out, err,
                          kShippedDriveC),
            0);
  EXPECT_TRUE(out.starts_with(kAstableText)) << out;
  EXPECT_EQ(err, "");
  // Emptied so that the check after the next call speaks of that call alone. err needs no
  // clearing, as the first call has just been shown to leave it empty.
  out.clear();
  EXPECT_EQ(RunCliCommand({"design", "astable", "--frequency", "0"}, out, err, kShippedDriveC), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "trilloben design: --frequency must be greater than zero\n");
}

// A value that begins with two dashes is taken for the next option, whether it stands apart or
// behind an equals sign. Otherwise --spice --simulate would write a netlist to a file named
// --simulate and skip the simulation.
TEST(DesignUsage, AValueThatLooksLikeAnOptionIsAForgottenValue) {
  const struct {
    const char* arguments;
    const char* line;
  } cases[] = {
      {"design astable --frequency 1000 --spice --simulate",
       "trilloben design: option --spice needs a value (got --simulate) (see trilloben design "
       "--help)\n"},
      {"design astable --frequency 1000 --schematic=--a.png",
       "trilloben design: option --schematic needs a value (got --a.png) (see trilloben design "
       "--help)\n"},
      {"--headless --keys --png",
       "trilloben: option --keys needs a value (got --png) (see trilloben --help)\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    // The start of the line tells which command was read: the third case has none, so it begins
    // with "trilloben:" and points to the general help.
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "");
  }
}

TEST(DesignUsage, HelpAndBadOptions) {
  // Help is answered even where required options are missing, and it goes to standard output with
  // status 0.
  for (const char* help : {"design --help", "design astable --help", "design monostable --help",
                           "values --help", "values make --help", "values show --help"}) {
    const CliRun run = RunCli(help);
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_TRUE(run.out.starts_with("Usage: trilloben")) << help;
  }
  // Covers a missing or unknown circuit, missing required options, and values outside what an
  // option takes. A --drive-c folder that does not exist is a mistake in the command and gives 2,
  // unlike a value file missing from an existing drive, which gives 255.
  for (const char* bad : {"design", "design triangle", "design astable", "design monostable --pulse 1",
                          "design astable --frequency 1000 --format xml",
                          "design astable --frequency 1000 --pot 2",
                          "design astable --frequency 1000 --schematic a.gif",
                          "design astable --frequency 1000 --drive-c /nonexistent-dir"}) {
    const CliRun run = RunCli(bad);
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_EQ(run.out, "") << bad;
    // Only the presence of a message is checked here; exact wordings are held by the tests that
    // compare whole lines.
    EXPECT_NE(run.err, "") << bad;
  }
}

}  // namespace
}  // namespace trilloben::testing
