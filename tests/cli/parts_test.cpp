// The tool's parts lists name the parts as built, in the notation engineers
// write, and its bill of materials rates them; the faithful panel keeps its
// own notation.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"

namespace trilloben::testing {
namespace {

struct Result {
  int status = 0;
  std::string out, err;
};

Result Cli(std::vector<std::string> args) {
  Result run;
  if (args.front() == "design") {
    args.push_back("--drive-c");
    args.push_back(kShippedDriveC);
  }
  run.status = RunCliCommand(args, run.out, run.err, kShippedDriveC);
  return run;
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

struct Built {
  std::vector<std::string> ask;
  const char* diode;  // what D1 must be, or nullptr for no D1
  const char* timer;
  const char* supply;
};

// Fitted designs on each diode and timer: every format, the alternatives and
// the schematic's panel list the parts that were designed.
TEST(PartsAsBuilt, EveryFormatNamesTheDiodeTheTimerAndTheSupplyUsed) {
  const Built cases[] = {
      {{"astable", "--frequency", "2.2k", "--diode", "1N4148", "--timer", "TLC555", "--supply", "12"}, "1N4148", "TLC555", "12 V"},
      {{"astable", "--frequency", "5k", "--diode", "none", "--timer", "ICM7555", "--supply", "5"}, nullptr, "ICM7555", "5 V"},
      {{"astable", "--frequency", "38k", "--timer", "NE555"}, "1N4148", "NE555", "9 V"},  // chosen by the fit
      // chosen by the fit too: the 1N4001 would leave R3 no room to trim
      {{"astable", "--frequency", "100", "--supply", "15"}, "1N4148", "NE555", "15 V"},
      {{"astable", "--frequency", "100", "--supply", "15", "--diode", "1N4001"}, "1N4001", "NE555", "15 V"},
      {{"monostable", "--pulse", "250u", "--supply", "15", "--timer", "ICM7555"}, nullptr, "ICM7555", "15 V"},
      {{"monostable", "--pulse", "5", "--supply", "9", "--timer", "TLC555"}, nullptr, "TLC555", "9 V"},
  };
  for (const Built& c : cases) {
    std::vector<std::string> args{"design"};
    args.insert(args.end(), c.ask.begin(), c.ask.end());
    args.insert(args.end(), {"--fit", "--alternatives", "2"});
    const std::string name = c.ask[0] + " " + c.ask[2];
    const Result text = Cli(args);
    ASSERT_EQ(text.status, 0) << name << ": " << text.err;
    EXPECT_EQ(Has(text.out, "\nD1     "), c.diode != nullptr) << name << "\n" << text.out;
    if (c.diode) {
      EXPECT_TRUE(Has(text.out, "\nD1     " + std::string(c.diode) + "\n")) << name;
    }
    EXPECT_TRUE(Has(text.out, "\nIC1    " + std::string(c.timer) + "\n")) << name;
    EXPECT_TRUE(Has(text.out, "\nVcc    " + std::string(c.supply) + "\n")) << name;

    args.insert(args.end(), {"--format", "json"});
    const Result json = Cli(args);
    ASSERT_EQ(json.status, 0) << name;
    const std::string parts = json.out.substr(0, json.out.find("\"faithful_parts\""));
    EXPECT_EQ(Has(parts, "{\"part\": \"D1\""), c.diode != nullptr) << name;
    if (c.diode) {
      EXPECT_TRUE(Has(parts, "\"text\": \"" + std::string(c.diode) + "\"")) << name;
    }
    EXPECT_TRUE(Has(parts, "{\"part\": \"IC1\", \"value\": null, \"unit\": null, \"text\": \"" + std::string(c.timer))) << name;
    EXPECT_TRUE(Has(parts, "\"text\": \"" + std::string(c.supply) + "\"")) << name;
    // each alternative is the same circuit, so it lists the same parts
    const std::string alternatives = json.out.substr(json.out.find("\"alternatives\": ["));
    EXPECT_EQ(Has(alternatives, "{\"part\": \"D1\""), c.diode != nullptr) << name;
    EXPECT_TRUE(Has(alternatives, "\"text\": \"" + std::string(c.timer) + "\"")) << name;
    const std::string bom = json.out.substr(json.out.find("\"bom\""), json.out.find("\"design\"") - json.out.find("\"bom\""));
    EXPECT_TRUE(Has(bom, "\"part_number\": \"" + std::string(c.timer) + "\"")) << name;
    EXPECT_EQ(Has(bom, "\"references\": [\"D1\"]"), c.diode != nullptr) << name;

    args.back() = "csv";
    const Result csv = Cli(args);
    EXPECT_EQ(Has(csv.out, "\nD1,"), c.diode != nullptr) << name;
    EXPECT_TRUE(Has(csv.out, "\nIC1,,," + std::string(c.timer) + "\n")) << name;
    EXPECT_TRUE(Has(csv.out, "\ntimer,,," + std::string(c.timer) + "\n")) << name;

    TempDir dir;
    const auto svg = dir.path / "s.svg";
    args.resize(args.size() - 2);
    args.insert(args.end(), {"--schematic", svg.string()});
    ASSERT_EQ(Cli(args).status, 0) << name;
    // the fitted design's schematic is the tool's own drawing of the parts built
    const std::string drawing = ReadText(svg);
    EXPECT_TRUE(Has(drawing, ">" + std::string(c.timer) + "<")) << name;
    EXPECT_EQ(Has(drawing, ">D1<"), c.diode != nullptr) << name;
    if (c.diode) {
      EXPECT_TRUE(Has(drawing, ">" + std::string(c.diode) + "<")) << name;
    }
  }
}

// The faithful design's own panel is the screen's, whatever the tool was
// told to build it with.
TEST(PartsAsBuilt, TheFaithfulDesignsSchematicKeepsThePanel) {
  TempDir dir;
  const auto svg = dir.path / "f.svg";
  ASSERT_EQ(Cli({"design", "astable", "--frequency", "1000", "--tolerance", "5", "--diode", "1N4148", "--timer",
                 "TLC555", "--schematic", svg.string()})
                .status,
            0);
  const std::string drawing = ReadText(svg);
  EXPECT_TRUE(Has(drawing, ">1N4001<"));
  EXPECT_TRUE(Has(drawing, ">555<"));
  EXPECT_TRUE(Has(drawing, ">5 to 15 Vdc<"));
}

// Significant digits of a printed number: "8.45" has 3, "100" 1, "0.022" 2.
int Digits(std::string number) {
  std::string digits;
  for (const char ch : number)
    if (ch >= '0' && ch <= '9') digits += ch;
  digits.erase(0, digits.find_first_not_of('0'));
  if (const auto last = digits.find_last_not_of('0'); last != std::string::npos) digits.erase(last + 1);
  return static_cast<int>(digits.size());
}

// Over a sweep of designs, fitted and not, every printed part value has no
// more digits than its series: 3 for E96 resistors, 2 for E24 and E12 and
// for E6 capacitors, 1 for the 1-2-5 pots; never float noise or an exponent.
TEST(PartsAsBuilt, NoValueHasMoreDigitsThanItsSeries) {
  // "R1     8.45 kΩ": the reference, the number, the prefix and unit.
  const auto split = [](const std::string& line, std::string& ref, std::string& number, std::string& unit) {
    std::istringstream words(line);
    if (!(words >> ref >> number >> unit)) return false;
    std::string more;
    if (words >> more) return false;
    for (const char ch : number)
      if (!(ch == '.' || (ch >= '0' && ch <= '9'))) return false;
    for (const std::string_view prefix : {"p", "n", "\u00b5", "k", "M", ""})
      for (const std::string_view symbol : {"\u03a9", "F"})
        if (unit == std::string(prefix) + std::string(symbol)) return true;
    return false;
  };
  int checked = 0;
  const auto check = [&](std::vector<std::string> args, int resistorDigits) {
    const Result run = Cli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      if (!(line.starts_with("R") || line.starts_with("C")) || line.size() < 7 || line[2] != ' ') continue;
      std::string ref, number, unit;
      ASSERT_TRUE(split(line, ref, number, unit)) << line;
      const bool farads = unit.ends_with("F");
      const int allowed = ref == "R3" ? 1 : farads ? 2 : resistorDigits;
      EXPECT_LE(Digits(number), allowed) << line << " in\n" << run.out;
      ++checked;
    }
  };
  for (const char* frequency : {"0.1", "1", "7.5", "33", "100", "470", "1k", "2.2k", "10k", "47k"})
    for (const auto& [tolerance, digits] : {std::pair{"1", 3}, {"5", 2}, {"10", 2}}) {
      check({"design", "astable", "--frequency", frequency, "--tolerance", tolerance}, digits);
      check({"design", "astable", "--frequency", frequency, "--tolerance", tolerance, "--fit", "--diode", "1N4148"},
            digits);
    }
  for (const char* pulse : {"20u", "250u", "1m", "47m", "1", "10", "300"})
    for (const auto& [tolerance, digits] : {std::pair{"1", 3}, {"5", 2}, {"10", 2}}) {
      check({"design", "monostable", "--pulse", pulse, "--supply", "9", "--tolerance", tolerance}, digits);
      check({"design", "monostable", "--pulse", pulse, "--supply", "12", "--tolerance", tolerance, "--fit"}, digits);
    }
  EXPECT_GT(checked, 500);
}

// The bill of materials of a 15 V build worked by hand (rated for 16.5 V):
// 1 k across 16.5 V takes 0.27 W, twice that needs 1 W; the 10 uF timing
// capacitor is an electrolytic, polarised, for 1.5 x 16.5 = 24.8 V: 25 V;
// the X7R on pin 5 also 25 V.
TEST(BillOfMaterials, WorkedByHandAt15Volts) {
  TempDir dir;
  const auto file = dir.path / "bom.csv";
  const Result run = Cli({"analyse", "astable", "--r1", "1k", "--r2", "1k", "--r3", "1k", "--c", "10u", "--supply", "15",
                       "--tolerance", "5", "--bom", file.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadText(file),
            "References,Quantity,Value,Tolerance,Rating,Type,Description,Part number\r\n"
            "\"R1, R2\",2,1 kΩ,±5 %,1 W,carbon film,\"resistor, timing\",\r\n"
            "R3,1,1 kΩ,±10 %,1 W,cermet trimmer,\"trimming potentiometer, single turn, wired as a variable "
            "resistor\",\r\n"
            "C1,1,10 µF,±20 %,25 V,aluminium electrolytic,\"capacitor, timing; polarised: + to pins 2 and 6 "
            "side, - to ground\",\r\n"
            "C2,1,100 nF,±10 %,25 V,X7R ceramic,\"capacitor, control pin 5 to ground\",\r\n"
            "D1,1,1N4001,,,diode,\"rectifier diode, across R2\",1N4001\r\n"
            "IC1,1,NE555,,,bipolar timer,\"555 timer, 8-pin\",NE555\r\n");
  // the same rows in JSON, and no BOM file without --bom
  const Result json = Cli({"analyse", "astable", "--r1", "1k", "--r2", "1k", "--r3", "1k", "--c", "10u", "--supply",
                        "15", "--tolerance", "5", "--format", "json"});
  EXPECT_TRUE(Has(json.out, "{\"references\": [\"R1\", \"R2\"], \"quantity\": 2, \"value\": 1000, \"unit\": \"ohm\", "
                            "\"text\": \"1 kΩ\", \"tolerance\": 0.05, \"rating\": {\"power_w\": 1}"))
      << json.out;
  EXPECT_TRUE(Has(json.out, "\"rating\": {\"voltage_v\": 25}, \"type\": \"aluminium electrolytic\""));
  // --diode none leaves D1 out of the list and the bill
  const Result none = Cli({"analyse", "astable", "--r1", "1k", "--r2", "1k", "--c", "10u", "--diode", "none",
                        "--format", "json"});
  EXPECT_FALSE(Has(none.out, "\"D1\"")) << none.out;
}

TEST(BillOfMaterials, NeverReplacesAValueFileOrAnotherOutput) {
  TempDir dir;
  const auto same = (dir.path / "x.csv").string();
  const Result run = Cli({"design", "astable", "--frequency", "1k", "--bom", same, "--spice", same});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Has(run.err, "--bom")) << run.err;
  EXPECT_FALSE(std::filesystem::exists(same));
}

// A design of the program's own that misses the ask by more than its class
// says what would meet it; one that R3 can trim onto it does not.
TEST(FitHint, OnlyWhereTheDesignMisses) {
  const Result misses = Cli({"design", "astable", "--frequency", "1000", "--tolerance", "5"});
  EXPECT_TRUE(misses.out.ends_with(
      "\n- This design misses what was asked by more than its 5 % class; add --fit to\n"
      "  choose standard values for the same circuit that deliver it.\n"))
      << misses.out;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"design", "astable", "--frequency", "1000", "--tolerance", "5", "--fit"},
        std::vector<std::string>{"analyse", "astable", "--r1", "13k", "--r2", "13k", "--c", "100n"}}) {
    const Result run = Cli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Has(run.out, "add --fit")) << args[0];
  }
}

}  // namespace
}  // namespace trilloben::testing
