// Arbitrary bytes as any of the four value files: every design either lists
// its parts or ends with a fatal stop, in bounded time.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app.h"
#include "frontends/headless/headless.h"
#include "fuzz_support.h"
#include "screen/program_end.h"

namespace fs = std::filesystem;

namespace {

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

// One design per input: which, with what values, and which file is replaced.
const char* const kDesigns[] = {
    "\n1\n1000\n5\n\n3\n",      "\n1\n0.09\n1\n\n3\n",   "\n1\n108000000\n10\n\n3\n",
    "\n2\n0.001\n9\n5\n\n3\n", "\n2\n90000\n15\n\n\n3\n", "\n2\n0.000001\n5\n10\n\n3\n",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trilloben;
  if (size < 1) return 0;
  const fs::path file = Drive() / "quorvelt" / kFiles[data[0] % 4];
  const fs::path original = fs::path(TRILLOBEN_FUZZ_DRIVE_C) / "quorvelt" / kFiles[data[0] % 4];
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  ScriptedHost host(ParseKeyFile(kDesigns[(data[0] / 4) % std::size(kDesigns)]));
  Program program;
  program.driveC = Drive();
  program.screen.host = &host;
  try {
    RunProgram(program);
  } catch (const ProgramEnd& end) {
    fuzz::Check(end.status == 0 || end.status == 255, "exit status");
  } catch (const KeysExhausted&) {
    // The fatal stop took the key meant for the results panel.
  }
  fuzz::CheckScreen(program.screen);
  fs::copy_file(original, file, fs::copy_options::overwrite_existing);
  return 0;
}
