// Every circuit, designed and then analysed from the parts its list gives,
// delivers the same: the parts list says all that the design is.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "circuits/circuits.h"
#include "cli/cli.h"
#include "cli_run.h"

namespace trilloben::testing {
namespace {

std::string Command(std::vector<std::string> args, bool drive) {
  if (drive) args.insert(args.end(), {"--drive-c", kShippedDriveC});
  std::string out, err;
  EXPECT_EQ(RunCliCommand(args, out, err, kShippedDriveC), 0) << err;
  return out;
}

// From a JSON parts row: the plain value, or the text of a part without one.
std::string Field(const std::string& parts, const std::string& reference) {
  const std::string head = "{\"part\": \"" + reference + "\", \"value\": ";
  const std::size_t at = parts.find(head);
  if (at == std::string::npos) return "";
  const std::string row = parts.substr(at + head.size(), parts.find('\n', at) - at - head.size());
  if (!row.starts_with("null")) return row.substr(0, row.find(','));
  const std::string key = "\"text\": \"";
  const std::size_t text = row.find(key) + key.size();
  return row.substr(text, row.find('"', text) - text);
}

std::string Delivered(const std::string& json) {
  const std::size_t from = json.find("\"delivered\": ");
  return json.substr(from, json.find("]}", from) - from);
}

TEST(RoundTrip, DesignThenAnalyseOfItsPartsDeliversTheSame) {
  for (const CircuitKind& kind : Circuits()) {
    std::vector<std::string> design{"design", std::string(kind.name)};
    for (const CircuitInput& input : kind.inputs) {
      std::ostringstream typical;
      typical << input.typical;
      design.insert(design.end(), {std::string(input.option), typical.str()});
    }
    if (kind.fit != nullptr) design.push_back("--fit");
    design.insert(design.end(), {"--tolerance", "5", "--timer", "TLC555", "--format", "json"});
    const std::string designed = Command(design, true);
    const std::string parts = designed.substr(0, designed.find("\"faithful_parts\""));
    std::vector<std::string> analyse{"analyse", std::string(kind.name), "--format", "json"};
    for (const ReferenceOption& o : kind.analyseOptions) {
      if (o.reference.empty()) continue;  // it sets no part
      const std::string value = Field(parts, std::string(o.reference));
      if (value.empty() && o.byDefault != nullptr) continue;  // a part the design left out, as analyse does
      ASSERT_FALSE(value.empty() && o.reference != "D1") << kind.name << " lists no " << o.reference;
      analyse.insert(analyse.end(), {std::string(o.option), value.empty() ? "none" : value});
    }
    const std::string analysed = Command(analyse, false);
    // the same runs, but for the ratio to an ask that analyse has not
    std::string want = Delivered(designed), got = Delivered(analysed);
    for (std::string* text : {&want, &got}) {
      for (std::size_t at; (at = text->find("\"ratio\": ")) != std::string::npos;)
        text->erase(at, text->find(',', at) + 2 - at);
      text->erase(0, text->find("\"runs\""));
    }
    EXPECT_EQ(got, want) << kind.name;
  }
}

// A circuit designed from standard values already takes --fit as its own
// design: the same parts, told as a fit that meets the ask.
TEST(RoundTrip, FitOfACircuitDesignedFromStandardValuesIsItsDesign) {
  for (const CircuitKind& kind : Circuits()) {
    if (kind.design == nullptr) continue;
    std::vector<std::string> design{"design", std::string(kind.name)};
    for (const CircuitInput& input : kind.inputs) {
      std::ostringstream typical;
      typical << input.typical;
      design.insert(design.end(), {std::string(input.option), typical.str()});
    }
    design.insert(design.end(), {"--format", "json"});
    const std::string plain = Command(design, false);
    design.push_back("--fit");
    const std::string fitted = Command(design, false);
    const auto parts = [](const std::string& json) {
      const std::size_t from = json.find("\"parts\": ");
      return json.substr(from, json.find("\"faithful_parts\"") - from);
    };
    EXPECT_EQ(parts(fitted), parts(plain)) << kind.name;
    EXPECT_NE(fitted.find("\"fitted\": true"), std::string::npos) << kind.name;
    EXPECT_NE(fitted.find("\"faithful_parts\": null"), std::string::npos) << kind.name;
    EXPECT_NE(fitted.find("\"meets_goal\": true"), std::string::npos) << kind.name;
    // a duty among the circuit's own inputs is the fit's asked duty
    for (const CircuitInput& input : kind.inputs)
      if (input.option == "--duty") {
        std::ostringstream duty;
        duty << "\"duty\": " << input.typical / 100 << ",";
        EXPECT_NE(fitted.find(duty.str()), std::string::npos) << kind.name << ": " << duty.str();
      }
    EXPECT_NE(fitted.find("\"alternatives\": []"), std::string::npos) << kind.name << ": none unless asked";
    // the runners-up when asked, the chosen design not among them
    std::vector<std::string> more = design;
    more.insert(more.end(), {"--alternatives", "3"});
    const std::string three = Command(more, false);
    const std::size_t alternatives = three.find("\"alternatives\": [");
    ASSERT_NE(alternatives, std::string::npos) << kind.name;
    std::size_t listed = 0;
    for (std::size_t at = alternatives; (at = three.find("{\"parts\": ", at + 1)) != std::string::npos;) {
      ++listed;
      EXPECT_NE(three.substr(at, three.find("\"delivered\"", at) - at).find("\"part\""), std::string::npos);
    }
    EXPECT_EQ(listed, 3u) << kind.name;
    // no trim to guarantee a bound with: refused, not ignored
    design.insert(design.end(), {"--guarantee", "3"});
    std::string out, err;
    EXPECT_EQ(RunCliCommand(design, out, err, kShippedDriveC), 2) << kind.name;
    EXPECT_NE(err.find("--guarantee"), std::string::npos) << kind.name << ": " << err;
  }
}

// The datasheet monostable's recovery after the input pulse analyse is told
// of: 100 k, 10 uF, 91 k and 1 uF, as the hand-worked recovery has them.
TEST(RoundTrip, AnalyseTakesTheTriggerPulseForTheRecovery) {
  const auto recovery = [](const std::string& width) {
    const std::string text = Command({"analyse", "datasheet-monostable", "--r1", "100k", "--c", "10u", "--r2", "91k",
                                      "--c2", "1u", "--trigger-width", width}, false);
    const std::size_t at = text.find("Recovery: ");
    return at == std::string::npos ? std::string() : text.substr(at, text.find(" (C1", at) - at);
  };
  EXPECT_NE(recovery("100m").find("63.09 ms later"), std::string::npos) << recovery("100m");
  EXPECT_NE(recovery("10m").find("411.1 µs later"), std::string::npos) << recovery("10m");
}

}  // namespace
}  // namespace trilloben::testing

namespace trilloben::testing {
namespace {

// Every row's ordinary design writes its schematic, as a picture and as a
// vector drawing: the faithful circuits their screen's, the tool's own
// circuits the tool's drawing (they have no screen to draw it from).
TEST(RoundTrip, EveryDesignWritesItsSchematic) {
  for (const CircuitKind& kind : Circuits()) {
    const TempDir dir;
    for (const char* name : {"s.svg", "s.png"}) {
      std::vector<std::string> design{"design", std::string(kind.name)};
      for (const CircuitInput& input : kind.inputs) {
        std::ostringstream typical;
        typical << input.typical;
        design.insert(design.end(), {std::string(input.option), typical.str()});
      }
      const std::string file = (dir.path / name).string();
      design.insert(design.end(), {"--schematic", file});
      Command(design, true);
      EXPECT_GT(std::filesystem::file_size(file), 100u) << kind.name << " " << name;
    }
  }
}

}  // namespace
}  // namespace trilloben::testing
