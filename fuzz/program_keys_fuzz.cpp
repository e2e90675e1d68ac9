// Key streams into the whole program: it never crashes or hangs, and every
// key wait finds the console's cursor, colours and cells within their ranges.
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
  } catch (const ProgramEnd& end) {
    fuzz::Check(end.status == 0 || end.status == 255, "exit status");
  } catch (const fuzz::OutOfKeys&) {
  }
  fuzz::CheckScreen(program.screen);
  return 0;
}
