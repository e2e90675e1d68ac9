// What the program and the separately loaded window part hand each other.
// The window part is built with the program, so both sides share these
// types; the version guards against a stale copy beside the binary.
#pragma once

#include <functional>

#include "host/host.h"
#include "screen/screen.h"

namespace trilloben {

inline constexpr int kWindowModuleVersion = 1;
inline constexpr const char* kWindowModuleEntry = "trilloben_window_main";
inline constexpr const char* kWindowModuleFile = "trilloben-window.so";

struct WindowModuleCall {
  int version = kWindowModuleVersion;
  const Screen* screen = nullptr;
  // Runs the program on a host and returns its exit status. It catches the
  // program's own end itself, so no exception type has to cross the
  // boundary; the window's own exceptions pass through it untouched.
  const std::function<int(Host&)>* program = nullptr;
};

// The window part's entry: returns the exit status, or 2 when no window can
// be opened (after one line on stderr).
using WindowModuleEntry = int (*)(const WindowModuleCall*);

}  // namespace trilloben
