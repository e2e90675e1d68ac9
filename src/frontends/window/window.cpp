// The window front end's loader. Everything that needs SDL is in a module
// beside the program (or under its library folder once installed), loaded
// here only when a window is wanted: headless and terminal runs never pay
// for SDL.
#include "frontends/window/window.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frontends/window/display_probe.h"
#include "frontends/window/window_module.h"
#include "host/exit_status.h"
#include "screen/program_end.h"

namespace trilloben {
namespace {

std::vector<std::filesystem::path> ModuleCandidates() {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    found.push_back(exe.parent_path() / kWindowModuleFile);  // the build tree
    found.push_back(exe.parent_path().parent_path() / TRILLOBEN_WINDOW_MODULE_RELDIR / kWindowModuleFile);
  }
  found.push_back(std::filesystem::path(TRILLOBEN_WINDOW_MODULE_DIR) / kWindowModuleFile);
  return found;
}

WindowModuleEntry LoadWindowModule(std::string& error) {
  for (const auto& path : ModuleCandidates()) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    // Kept loaded for the rest of the process: SDL may leave hooks behind.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      error = dlerror();
      return nullptr;
    }
    void* symbol = dlsym(handle, kWindowModuleEntry);
    if (!symbol) {
      error = path.string() + " has no " + kWindowModuleEntry;
      return nullptr;
    }
    return reinterpret_cast<WindowModuleEntry>(reinterpret_cast<std::uintptr_t>(symbol));
  }
  error = std::string(kWindowModuleFile) + " is not beside the program nor in " + TRILLOBEN_WINDOW_MODULE_DIR;
  return nullptr;
}

// The core as Host sees it, on the window's keys. The run's end is thrown
// here, on this side, so it never passes through the window part.
class WindowKeysHost final : public Host {
 public:
  explicit WindowKeysHost(WindowKeys& keys) : keys_(keys) {}
  Key WaitKey(const Screen& screen) override {
    if (const std::optional<Key> key = keys_.WaitKey(screen)) return *key;
    throw ProgramEnd{keys_.EndStatus()};
  }
  void Bell() override { keys_.Bell(); }
  void DiscardTypedKeys() override { keys_.DiscardTypedKeys(); }

 private:
  WindowKeys& keys_;
};

struct ProgramOnWindow {
  const std::function<void(Host&)>* program;
  std::exception_ptr error;  // rethrown once the window part has returned
  std::string* failure;
};

int RunProgramOnWindow(WindowKeys& keys, void* context) noexcept {
  auto& run = *static_cast<ProgramOnWindow*>(context);
  try {
    WindowKeysHost host(keys);
    (*run.program)(host);
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (...) {
    run.error = std::current_exception();
    return kExitFailed;
  }
  return 0;
}

void NoteWindowFailure(const char* reason, void* context) noexcept {
  try {
    *static_cast<ProgramOnWindow*>(context)->failure = reason;
  } catch (...) {
    // Out of memory for a sentence: the caller says no window opened anyway.
  }
}

}  // namespace

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::optional<int> RunWindow(const Screen& screen, const std::function<void(Host&)>& program,
                             std::string& failure) {
  if (std::optional<std::string> silent = SilentDisplay()) {
    failure = "cannot open a window: " + *silent;
    return std::nullopt;
  }
  std::string error;
  const WindowModuleEntry entry = LoadWindowModule(error);
  if (!entry) {
    failure = "cannot load the window part: " + error;
    return std::nullopt;
  }
  ProgramOnWindow run{&program, {}, &failure};
  WindowModuleCall call;
  call.screen = &screen;
  call.program = RunProgramOnWindow;
  call.context = &run;
  call.failed = NoteWindowFailure;
  const int status = entry(&call);
  if (run.error) std::rethrow_exception(run.error);
  if (status == kWindowNotOpened) return std::nullopt;
  return status;
}

}  // namespace trilloben
