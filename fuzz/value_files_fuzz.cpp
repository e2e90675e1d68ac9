// Arbitrary bytes as any of the four value files (any length, NaN and
// infinities, unsorted, empty): every design either lists its parts, each
// one a value of its file found the way the lookups promise, or ends with a
// fatal stop and its prompt, in bounded time.
//
// Only what the bytes can change runs for each input: the calculation, then
// the panel over the drawn schematic or the fatal stop over the notice. The
// program up to the calculation (title, menu, form and notice with the
// design's fixed keys) and the schematic are the same every time; they run
// once per design, through RunProgram itself.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/app.h"
#include "circuits/circuits.h"
#include "design/value_file.h"
#include "design/value_source.h"
#include "display/display.h"
#include "fuzz_support.h"
#include "screen/console.h"
#include "screen/program_end.h"

namespace {

using namespace trilloben;
using fuzz::Check;

// One design per input: its keys up to the results panel, the circuit, and
// the resistor file its tolerance class reads (an index into
// ShippedValueFiles(), whose first is the potentiometer file).
struct Case {
  const char* keys;
  const char* circuit;  // its name
  std::size_t resistorFile;
};
const Case kDesigns[] = {
    {"\n1\n1000\n5\n", "astable", 2},
    {"\n1\n0.09\n1\n", "astable", 1},
    {"\n1\n108000000\n10\n", "astable", 3},
    {"\n2\n0.001\n9\n5\n", "monostable", 2},
    {"\n2\n90000\n15\n\n", "monostable", 1},
    {"\n2\n0.000001\n5\n10\n", "monostable", 3},
};

// Hands on the files, keeping the program as it stands at the first open:
// the moment of the calculation.
class Recording final : public ValueSource {
 public:
  Recording(ValueSource& inner, const Program& program) : inner_(inner), program_(program) {}
  OpenedValues Open(std::string_view dosPath) override {
    if (!atCalculation) atCalculation = program_;
    return inner_.Open(dosPath);
  }
  std::string FolderOf(std::string_view dosPath) const override { return inner_.FolderOf(dosPath); }
  std::optional<Program> atCalculation;

 private:
  ValueSource& inner_;
  const Program& program_;
};

// What does not depend on the input, for one design.
struct Start {
  const CircuitKind* circuit = nullptr;
  Program atCalculation;  // the entered values, the notice on the screen
  Screen drawn;           // the schematic drawn over it, before the panel
};

const Start& StartOf(std::size_t which) {
  static const auto starts = [] {
    MemoryValues shipped;
    for (const auto& [path, bytes] : fuzz::ShippedValueFiles()) shipped.Put(path, bytes);
    std::vector<std::unique_ptr<Start>> all;
    for (const Case& d : kDesigns) {
      auto start = std::make_unique<Start>();
      for (const CircuitKind& c : Circuits())
        if (c.name == d.circuit) start->circuit = &c;
      Check(start->circuit != nullptr, "a design's circuit is missing");
      Program program;
      Recording files(shipped, program);
      ScriptedHost host(ParseKeyFile(d.keys));
      program.values = &files;
      program.screen.host = &host;
      try {
        RunProgram(program);
      } catch (const KeysExhausted&) {
      }
      Check(files.atCalculation.has_value(), "a design's keys did not reach the calculation");
      start->atCalculation = *files.atCalculation;
      start->atCalculation.values = nullptr;
      start->drawn = start->atCalculation.screen;
      DrawSchematic(start->drawn, start->circuit->schematic());
      all.push_back(std::move(start));
    }
    return all;
  }();
  return *starts[which];
}

// The file's values as the lookups read them, single precision.
std::vector<float> Values(std::span<const std::uint8_t> bytes) {
  std::vector<float> values;
  for (std::size_t at = 0; at < bytes.size(); at += kValueRecordBytes)
    values.push_back(static_cast<float>(
        DecodeValueRecord(bytes.subspan(at, std::min(kValueRecordBytes, bytes.size() - at)))));
  return values;
}

// The nearest-value lookup's answer is the first value above the target in
// file order or the value just before it.
void CheckNearest(const std::vector<float>& values, float target, float chosen) {
  const auto above = std::find_if(values.begin(), values.end(), [&](float v) { return v > target; });
  Check(above != values.end() && above != values.begin(), "a part listed without a value above");
  Check(chosen == *above || chosen == *(above - 1), "resistor not a neighbour of its target");
}

void CheckFirstAbove(const std::vector<float>& values, float target, float chosen) {
  const auto above = std::find_if(values.begin(), values.end(), [&](float v) { return v > target; });
  Check(above != values.end() && chosen == *above, "potentiometer not the first value above");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto& shipped = fuzz::ShippedValueFiles();
  // The four files in memory, one of them the input's bytes: the other
  // three are put once, for each file the input can stand for.
  static std::array<MemoryValues, 4> filesFor = [&] {
    std::array<MemoryValues, 4> all;
    for (std::size_t fuzzed = 0; fuzzed < all.size(); ++fuzzed)
      for (std::size_t i = 0; i < shipped.size(); ++i)
        if (i != fuzzed) all[fuzzed].Put(shipped[i].first, shipped[i].second);
    return all;
  }();
  const std::size_t fuzzed = data[0] % 4;
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  MemoryValues& files = filesFor[fuzzed];
  files.Put(shipped[fuzzed].first, std::vector<std::uint8_t>(input.begin(), input.end()));
  const auto bytesOf = [&](std::size_t file) {
    return file == fuzzed ? input : std::span<const std::uint8_t>(shipped[file].second);
  };
  const std::size_t which = (data[0] / 4) % std::size(kDesigns);
  const Case& design = kDesigns[which];
  const Start& start = StartOf(which);

  const Design result = start.circuit->calculate(start.atCalculation.design, files);
  // Only the screen and the values: the program's own buffers are kept.
  static Program program;
  program.screen = result.stop ? start.atCalculation.screen : start.drawn;
  program.design = result.values;
  ScriptedHost host(ParseKeyFile("\n"));
  bool promptAtLastWait = false, listed = false;
  host.onWait = [&](const Screen& screen) {
    fuzz::CheckScreen(screen, screen.console.mode == ScreenMode::Graphics);
    promptAtLastWait = fuzz::ShowsText(screen, fuzz::kHitAnyKey);
    listed = fuzz::ShowsText(screen, "R3") && fuzz::ShowsText(screen, "IC1");
  };
  program.screen.host = &host;
  if (result.stop) {
    Check(result.parts.empty(), "a stop with parts");
    try {
      FatalStop(program.screen, result.stop->message, result.stop->where);
    } catch (const ProgramEnd& end) {
      Check(end.status == 255, "a fatal stop's status");
    }
    Check(promptAtLastWait, "fatal stop without its prompt");
  } else {
    ShowResults(program.screen, start.circuit->panel(), result.parts);
    Check(listed && host.keysLeft() == 0, "the design ended without listing its parts");
    const DesignState& d = result.values;
    const std::vector<float> resistors = Values(bytesOf(design.resistorFile));
    CheckNearest(resistors, d.resistorTarget, d.chosenResistor);
    if (std::string_view(design.circuit) == "monostable") CheckNearest(resistors, d.pullUpTarget, d.chosenPullUp);
    CheckFirstAbove(Values(bytesOf(0)), d.potentiometerTarget, d.chosenPotentiometer);
  }
  fuzz::CheckScreen(program.screen);
  return 0;
}
