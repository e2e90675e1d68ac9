// trilloben: options, the choice of front end, and the exit status.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "cli/cli.h"
#include "files/printable.h"
#include "host/error_line.h"
#include "cli/options.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "frontends/headless/headless.h"
#include "frontends/terminal/terminal.h"
#include "frontends/window/window.h"
#include "host/exit_status.h"
#include "program/program.h"

namespace fs = std::filesystem;
using namespace trilloben;

namespace {

// The commands' lines name no circuit: each command's help lists the table's.
const char* const kUsage =
    "Usage: trilloben [--window | --terminal] [--drive-c DIR]\n"
    "       trilloben --headless --keys FILE [--snapshot OUT] [--png OUT.png] [--drive-c DIR]\n"
    "       trilloben design CIRCUIT ...              (see trilloben design --help)\n"
    "       trilloben analyse CIRCUIT ...             (see trilloben analyse --help)\n"
    "       trilloben values make|show ...            (see trilloben values --help)\n"
    "       trilloben --help | --version\n"
    "\n"
    "A design calculator for 555 timer circuits: astable from a frequency,\n"
    "monostable from a pulse time and supply voltage.";

const char* const kExitStatuses =
    "Exit status: 0 at the end of the program, 255 after a fatal stop, 3 when a\n"
    "headless run's keys ran out, 2 for a usage error, 1 when an output cannot be\n"
    "written.";

enum class FrontEnd { Default, Window, Terminal, Headless };

struct Options {
  FrontEnd frontEnd = FrontEnd::Default;
  std::optional<fs::path> driveC;
  HeadlessOptions headless;
  bool keysGiven = false;
};

// Usage errors and --help/--version leave through main, so that everything
// is unwound on the way out.
struct UsageFailure {
  std::string message;
};
struct EarlyExit {
  int status = 0;
};

[[noreturn]] void Refuse(const std::string& what) { throw UsageFailure{what}; }

// What the user typed, safe to echo on one line.
std::string Quoted(std::string_view text) { return PrintableText(text, 200); }

// An output file must be something the run can create: found out now, not
// after the keys have been played.
void CheckOutputFile(std::string_view option, const fs::path& file) {
  std::error_code ec;
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (file.empty() || !file.has_filename())
    Refuse(std::string(option) + " needs a file name");
  if (fs::is_directory(file, ec))
    Refuse(std::string(option) + " " + Quoted(file.string()) + " is a directory");
  if (const auto problem = FolderProblem(dir))
    Refuse(std::string(option) + " " + Quoted(file.string()) + ": its folder " + Quoted(dir.string()) +
           " cannot be used: " + *problem);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  const auto app = MakeCommandLine("trilloben", kUsage, kExitStatuses);
  bool window = false, terminal = false, headless = false, version = false;
  std::string keys, snapshot, png, driveC;
  app->add_flag("--window", window, "run in a window (the default when a display is available)");
  app->add_flag("--terminal", terminal, "run in this terminal (the default otherwise)");
  app->add_flag("--headless", headless, "run without a display, keys from --keys FILE");
  app->add_option("--keys", keys, "key file: characters, line feed for Enter, {NAME} keys")
      ->type_name("FILE");
  app->add_option("--snapshot", snapshot, "write the final screen as a text snapshot")
      ->type_name("OUT");
  app->add_option("--png", png, "write the final screen as a picture")->type_name("OUT.png");
  app->add_option("--drive-c", driveC, "the directory that stands for drive C:")->type_name("DIR");
  app->add_flag("--version", version, "show the version");
  std::optional<std::string> help;
  try {
    help = ParseCommandLine(*app, std::vector<std::string>(argv + 1, argv + argc));
  } catch (const trilloben::UsageError& usage) {
    Refuse(usage.what);
  }
  if (help) {
    WriteStandardOutput(*help);
    throw EarlyExit{0};
  }
  if (version) {
    WriteStandardOutput(std::string("trilloben ") + TRILLOBEN_VERSION + "\n");
    throw EarlyExit{0};
  }
  // In the order given, so the later of two front ends is the one named.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const FrontEnd f = arg == "--window"     ? FrontEnd::Window
                       : arg == "--terminal" ? FrontEnd::Terminal
                       : arg == "--headless" ? FrontEnd::Headless
                                             : FrontEnd::Default;
    if (f == FrontEnd::Default) continue;
    if (o.frontEnd != FrontEnd::Default && o.frontEnd != f)
      Refuse("option " + std::string(arg) + " conflicts with an earlier front-end option");
    o.frontEnd = f;
  }
  if (app->count("--keys") > 0) {
    o.headless.keysFile = keys;
    o.keysGiven = true;
  }
  if (app->count("--snapshot") > 0) o.headless.snapshotFile = fs::path(snapshot);
  if (app->count("--png") > 0) o.headless.pngFile = fs::path(png);
  if (app->count("--drive-c") > 0) o.driveC = fs::path(driveC);
  const bool headlessOnly = o.keysGiven || o.headless.snapshotFile || o.headless.pngFile;
  if (o.frontEnd == FrontEnd::Headless && !o.keysGiven) Refuse("--headless needs --keys FILE");
  if (o.frontEnd != FrontEnd::Headless && headlessOnly)
    Refuse("--keys, --snapshot and --png go with --headless");
  if (o.driveC)
    if (const auto problem = FolderProblem(*o.driveC))
      Refuse("--drive-c " + Quoted(o.driveC->string()) + ": " + *problem);
  if (o.headless.snapshotFile) CheckOutputFile("--snapshot", *o.headless.snapshotFile);
  if (o.headless.pngFile) CheckOutputFile("--png", *o.headless.pngFile);
  return o;
}

// The shipped value files: the build tree's copy beside the binary, or the
// installed copy under the prefix's share folder.
fs::path DefaultDriveC() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path dir = exe.parent_path();
    if (fs::is_directory(dir / "drive-c", ec)) return dir / "drive-c";
    const fs::path installed = dir.parent_path() / "share" / "trilloben" / "drive-c";
    if (fs::is_directory(installed, ec)) return installed;
  }
  if (fs::is_directory(TRILLOBEN_INSTALL_DRIVE_C, ec)) return TRILLOBEN_INSTALL_DRIVE_C;
  return TRILLOBEN_BUILD_DRIVE_C;
}

int RunInteractiveOrHeadless(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  Program program;
  program.driveC = options.driveC.value_or(DefaultDriveC());
  const auto run = [&program](Host& host) {
    program.screen.host = &host;
    RunProgram(program);
  };

  switch (options.frontEnd) {
    case FrontEnd::Headless:
      try {
        HeadlessOptions headless = options.headless;
        headless.driveC = program.driveC;
        return RunHeadless(headless, program.screen, run);
      } catch (const KeyFileError& e) {
        Refuse(e.what());
      }
    case FrontEnd::Window: {
      if (!DisplayAvailable()) Refuse("--window needs a display (DISPLAY or WAYLAND_DISPLAY)");
      std::string failure;
      if (const std::optional<int> status = RunWindow(program.screen, run, failure)) return *status;
      Refuse("--window: " + failure);
    }
    case FrontEnd::Terminal:
      if (!TerminalAvailable()) Refuse("--terminal needs a terminal on stdin and stdout");
      return RunTerminal(program.screen, run);
    case FrontEnd::Default:
      // A display that is not there after all leaves the terminal.
      if (std::string failure; DisplayAvailable())
        if (const std::optional<int> status = RunWindow(program.screen, run, failure)) return *status;
      if (!TerminalAvailable())
        Refuse("no display and no terminal: use --headless --keys FILE");
      return RunTerminal(program.screen, run);
  }
  return kExitUsage;
}

// A command's result on stdout and its messages on stderr; a result that
// could not be written is a failure, whatever the command's own status.
int WriteCommandOutput(const std::string& out, const std::string& err, int status) {
  std::optional<std::string> failure;
  try {
    WriteStandardOutput(out);
  } catch (const OutputError& e) {
    failure = e.what();
  }
  std::fwrite(err.data(), 1, err.size(), stderr);
  if (!failure) return status;
  std::fputs(ErrorLine("", *failure).c_str(), stderr);
  return status == kExitUsage || status == kExitFatalStop ? status : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardDescriptors();
  // A file past `ulimit -f` is a write that fails, with its reason, and the
  // temporary removed; not the end of the process.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    if (argc >= 2 && IsCliCommand(argv[1])) {
      std::string out, err;
      const int status =
          RunCliCommand(std::vector<std::string>(argv + 1, argv + argc), out, err, DefaultDriveC());
      return WriteCommandOutput(out, err, status);
    }
    return RunInteractiveOrHeadless(argc, argv);
  } catch (const UsageFailure& e) {
    std::fputs(UsageLine("", e.message).c_str(), stderr);
    return kExitUsage;
  } catch (const EarlyExit& e) {
    return e.status;
  } catch (const OutputError& e) {
    std::fputs(ErrorLine("", e.what()).c_str(), stderr);
    return kExitFailed;
  } catch (const std::bad_alloc&) {
    // The last line of defence: one line and a status, never the runtime's abort.
    PutErrorLine(stderr, "out of memory");
    return kExitFailed;
  } catch (const std::exception& e) {
    std::fputs(ErrorLine("", FailureReason(e)).c_str(), stderr);
    return kExitFailed;
  } catch (...) {
    PutErrorLine(stderr, "stopped by an unexpected failure");
    return kExitFailed;
  }
}
