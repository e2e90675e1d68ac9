// Key streams into the whole program: it never crashes or hangs, every key
// wait finds the console's cursor, colours and cells within their ranges, and
// when it ends it ends one of its own ways: selection 3 on a cleared screen,
// or after "Hit any key to return to system" (Ctrl+C with 0, a fatal stop
// with 255).
#include <cstdint>

#include "app/app.h"
#include "fuzz_support.h"
#include "screen/program_end.h"

#ifndef TRILLOBEN_FUZZ_DRIVE_C
#error "TRILLOBEN_FUZZ_DRIVE_C must name the shipped value files"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trilloben;
  fuzz::BytesHost host(data, size, 4096);
  Program program;
  program.driveC = TRILLOBEN_FUZZ_DRIVE_C;
  program.screen.host = &host;
  try {
    RunProgram(program);
    fuzz::Check(false, "the program returned without ending");
  } catch (const ProgramEnd& end) {
    const Screen& s = program.screen;
    if (end.status == 255) {
      fuzz::Check(host.promptAtLastWait, "fatal stop without its prompt");
    } else {
      fuzz::Check(end.status == 0, "exit status");
      fuzz::Check(fuzz::TextScreenBlank(s) || host.promptAtLastWait,
                  "ended neither by selection 3 nor by Ctrl+C");
    }
  } catch (const fuzz::OutOfKeys&) {
  }
  fuzz::CheckScreen(program.screen);
  return 0;
}
