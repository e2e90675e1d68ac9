// Pen-command strings on the canvas: nothing is written outside the pixels,
// and a string the language does not know ends through the fatal stop.
#include <cstdint>
#include <string>

#include "frontends/headless/headless.h"
#include "fuzz_support.h"
#include "screen/console.h"
#include "screen/graphics.h"
#include "screen/program_end.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trilloben;
  if (size < 4) return 0;
  ScriptedHost host({Key::Char('x')});
  Screen screen;
  screen.host = &host;
  SetScreenMode(screen, 12);
  // The first four bytes place the pen anywhere, also off the screen.
  SetPenPoint(screen, (data[0] | data[1] << 8) % 2000 - 700, (data[2] | data[3] << 8) % 2000 - 700);
  const std::string commands(reinterpret_cast<const char*>(data + 4), size - 4);
  try {
    PenCommands(screen, commands);
  } catch (const ProgramEnd& end) {
    fuzz::Check(end.status == 255, "pen commands ended the program other than by a fatal stop");
  }
  fuzz::CheckScreen(screen);
  return 0;
}
