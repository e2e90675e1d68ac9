// The command line inside the page: the design panel runs the same
// commands, on the same code, as `trilloben design ...` does, with the
// value files built into the page (or the user's own, in the page's memory)
// as drive C:, and its outputs as files in memory.
#include <emscripten.h>
#include <sys/stat.h>

#include <exception>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "host/exit_status.h"

namespace {

std::string out, err;

}  // namespace

extern "C" {

// argv as the command line has it, without the program's name. Returns the
// exit status; what the command printed is then trilloben_cli_out and
// trilloben_cli_err, until the next command.
EMSCRIPTEN_KEEPALIVE int trilloben_cli(int argc, char** argv) {
  // This Emscripten starts with a umask of 0777, under which every file the
  // command writes would be unreadable.
  ::umask(022);
  out.clear();
  err.clear();
  try {
    return trilloben::RunCliCommand(std::vector<std::string>(argv, argv + argc), out, err, "/drive-c");
  } catch (const std::exception& e) {
    err += std::string("trilloben: ") + e.what() + "\n";
    return trilloben::kExitFailed;
  }
}

EMSCRIPTEN_KEEPALIVE const char* trilloben_cli_out() { return out.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* trilloben_cli_err() { return err.c_str(); }

}  // extern "C"
