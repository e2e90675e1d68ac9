// Key streams into the whole program: it never crashes or hangs, every key
// wait finds the console's cursor, colours and cells within their ranges, and
// when it ends it ends one of its own ways: selection 3 on a cleared screen,
// or after "Hit any key to return to system" (Ctrl+C with 0, a fatal stop
// with 255).
#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "design/value_source.h"
#include "fuzz_support.h"
#include "screen/program_end.h"

namespace {

using namespace trilloben;

constexpr std::size_t kMaxKeys = 320;
// Every menu pass starts from the reset, so two drawn designs show whatever
// one could leave to the next; each draws a whole schematic, the costliest
// step of a run.
constexpr int kMaxDesigns = 2;

// The value files in memory: every run reads the same ones.
MemoryValues& Files() {
  static MemoryValues files = [] {
    MemoryValues shipped;
    for (const auto& [path, bytes] : fuzz::ShippedValueFiles()) shipped.Put(path, bytes);
    return shipped;
  }();
  return files;
}

}  // namespace

// Bytes past the keys are never read: libFuzzer is told not to grow inputs
// beyond them (first, so that a -max_len of the command line still wins).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::string maxLen = "-max_len=" + std::to_string(2 * kMaxKeys);
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, maxLen.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size() - 1);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One program for every run, set back to a fresh one each time: the
  // screen's buffers are allocated once. The picture is not copied back:
  // nothing reads it before the graphics screen is switched on, which
  // clears it, and copying its 300 KB cost a twentieth of every run.
  static const Program fresh = [] {
    Program p;
    p.screen.canvas.pixels.clear();
    p.screen.canvas.pixels.shrink_to_fit();
    return p;
  }();
  static Program program;
  std::vector<std::uint8_t> picture = std::move(program.screen.canvas.pixels);
  program = fresh;
  picture.resize(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  program.screen.canvas.pixels = std::move(picture);
  // More keys only repeat what these reach (the longest line the editor
  // holds is 255 characters) and slow every run down.
  ScriptedHost host(fuzz::KeysFromBytes(data, size, kMaxKeys));
  fuzz::WaitChecks checks;
  checks.Watch(host);
  int designs = 0;
  host.onWait = [&, check = host.onWait](const Screen& screen) {
    const bool drawn = screen.console.mode == ScreenMode::Graphics && !checks.onGraphics;
    check(screen);
    if (drawn && ++designs > kMaxDesigns) throw KeysExhausted{};
  };
  program.values = &Files();
  program.screen.host = &host;
  try {
    RunProgram(program);
    fuzz::Check(false, "the program returned without ending");
  } catch (const ProgramEnd& end) {
    const Screen& s = program.screen;
    if (end.status == 255) {
      fuzz::Check(checks.promptAtLastWait, "fatal stop without its prompt");
    } else {
      fuzz::Check(end.status == 0, "exit status");
      fuzz::Check(fuzz::TextScreenBlank(s) || checks.promptAtLastWait,
                  "ended neither by selection 3 nor by Ctrl+C");
    }
  } catch (const KeysExhausted&) {
  }
  fuzz::CheckScreen(program.screen);
  return 0;
}
