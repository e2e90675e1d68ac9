#include "frontends/window/sdl_process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/error_line.h"
#include "host/exit_status.h"

namespace trilloben {
namespace {

// SIGTERM and SIGHUP are noted here and acted on by the window's thread at
// the next turn of its event loop; SDL's own handlers are off.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void RememberStopSignal(int signal) { stopSignal = signal; }

// Xlib's own handlers print a report on stderr and end the process, as when
// another program destroys the window or the display goes away. The window
// counts as lost instead, and the run ends with one line of its own.
volatile std::sig_atomic_t windowLost = 0;

extern "C" int NoteXError(void*, void*) {
  if (windowLost == 0) PutErrorLine(stderr, "the window was destroyed by another program");
  windowLost = 1;
  return 0;
}

extern "C" int LeaveOnXConnectionLost(void*) {
  PutErrorLine(stderr, "the display closed its connection");
  std::fflush(stderr);
  _exit(kExitFailed);
}

template <typename Function>
Function Symbol(void* library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<std::uintptr_t>(dlsym(library, name)));
}

}  // namespace

// Through dlopen: this part does not link Xlib.
void QuietXlib() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using ErrorHandler = int (*)(void*, void*);
  using ConnectionHandler = int (*)(void*);
  if (const auto set = Symbol<ErrorHandler (*)(ErrorHandler)>(xlib, "XSetErrorHandler")) set(NoteXError);
  if (const auto set = Symbol<ConnectionHandler (*)(ConnectionHandler)>(xlib, "XSetIOErrorHandler"))
    set(LeaveOnXConnectionLost);
  dlclose(xlib);
}

void CatchStopSignals() {
  std::signal(SIGTERM, RememberStopSignal);
  std::signal(SIGHUP, RememberStopSignal);
}

int StopSignal() { return stopSignal; }
bool WindowLost() { return windowLost != 0; }

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
  if (null >= 0) ::close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

std::vector<VideoDriver> VideoDrivers() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return {{chosen, std::string("SDL_VIDEODRIVER=") + chosen}};
  std::vector<VideoDriver> drivers;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  if (wayland && *wayland) drivers.push_back({"wayland", std::string("the Wayland display ") + wayland});
  if (x11 && *x11) drivers.push_back({"x11", std::string("the X display ") + x11});
  return drivers;
}

}  // namespace trilloben
