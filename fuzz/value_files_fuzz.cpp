// Arbitrary bytes as any of the four value files (any length, NaN and
// infinities, unsorted, empty): every design either lists its parts, each
// one a value of its file found the way the lookups promise, or ends with a
// fatal stop and its prompt, in bounded time.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "design/value_file.h"
#include "frontends/headless/headless.h"
#include "fuzz_support.h"
#include "screen/program_end.h"

namespace fs = std::filesystem;

namespace {

using trilloben::fuzz::Check;

const char* const kFiles[] = {"POTARRAY.DAT", "1RESARY.DAT", "5RESARY.DAT", "10RESARY.DAT"};

// A private copy of the shipped files, made once per process.
const fs::path& Drive() {
  static const fs::path drive = [] {
    fs::path dir = fs::temp_directory_path() / ("trilloben-fuzz-" + std::to_string(getpid()));
    fs::create_directories(dir / "quorvelt");
    for (const char* name : kFiles)
      fs::copy_file(fs::path(TRILLOBEN_FUZZ_DRIVE_C) / "quorvelt" / name, dir / "quorvelt" / name,
                    fs::copy_options::overwrite_existing);
    return dir;
  }();
  return drive;
}

// One design per input: its keys (through the results panel, then selection
// 3) and the resistor file its tolerance class reads.
struct Design {
  const char* keys;
  const char* resistorFile;
  bool monostable;
};
const Design kDesigns[] = {
    {"\n1\n1000\n5\n\n3\n", "5RESARY.DAT", false},
    {"\n1\n0.09\n1\n\n3\n", "1RESARY.DAT", false},
    {"\n1\n108000000\n10\n\n3\n", "10RESARY.DAT", false},
    {"\n2\n0.001\n9\n5\n\n3\n", "5RESARY.DAT", true},
    {"\n2\n90000\n15\n\n\n3\n", "1RESARY.DAT", true},
    {"\n2\n0.000001\n5\n10\n\n3\n", "10RESARY.DAT", true},
};

// The file's values as the lookups read them.
std::vector<float> Values(const char* name) {
  std::vector<float> values;
  for (double v : trilloben::ReadValueFile(Drive() / "quorvelt" / name))
    values.push_back(static_cast<float>(v));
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

// Plays the design's keys and keeps the design values from the results
// panel's wait, the first wait on the graphics screen.
class ResultsHost : public trilloben::Host {
 public:
  ResultsHost(const char* keys, const trilloben::Program& program)
      : inner_(trilloben::ParseKeyFile(keys)), program_(program) {}
  trilloben::Key WaitKey(const trilloben::Screen& screen) override {
    trilloben::fuzz::CheckScreen(screen, screen.console.mode == trilloben::ScreenMode::Graphics);
    promptAtLastWait = trilloben::fuzz::ShowsText(screen, trilloben::fuzz::kHitAnyKey);
    if (screen.console.mode == trilloben::ScreenMode::Graphics && !atResults) {
      atResults = program_.design;
      listed = trilloben::fuzz::ShowsText(screen, "R3") && trilloben::fuzz::ShowsText(screen, "IC1");
    }
    return inner_.WaitKey(screen);
  }
  void Bell() override {}
  void DiscardTypedKeys() override {}

  std::optional<trilloben::DesignState> atResults;
  bool listed = false;
  bool promptAtLastWait = false;

 private:
  trilloben::ScriptedHost inner_;
  const trilloben::Program& program_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trilloben;
  if (size < 1) return 0;
  const char* name = kFiles[data[0] % 4];
  const fs::path file = Drive() / "quorvelt" / name;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const Design& design = kDesigns[(data[0] / 4) % std::size(kDesigns)];
  Program program;
  ResultsHost host(design.keys, program);
  program.driveC = Drive();
  program.screen.host = &host;
  try {
    RunProgram(program);
  } catch (const ProgramEnd& end) {
    if (end.status == 255) {
      Check(!host.atResults, "a fatal stop after the parts were listed");
      Check(host.promptAtLastWait, "fatal stop without its prompt");
    } else {
      Check(end.status == 0, "exit status");
      Check(host.atResults.has_value() && host.listed, "the design ended without listing its parts");
      const DesignState& d = *host.atResults;
      const std::vector<float> resistors = Values(design.resistorFile);
      CheckNearest(resistors, d.resistorTarget, d.chosenResistor);
      if (design.monostable) CheckNearest(resistors, d.pullUpTarget, d.chosenPullUp);
      CheckFirstAbove(Values("POTARRAY.DAT"), d.potentiometerTarget, d.chosenPotentiometer);
    }
  } catch (const KeysExhausted&) {
    Check(false, "the design did not end where its keys do");
  }
  fuzz::CheckScreen(program.screen);
  fs::copy_file(fs::path(TRILLOBEN_FUZZ_DRIVE_C) / "quorvelt" / name, file,
                fs::copy_options::overwrite_existing);
  return 0;
}
