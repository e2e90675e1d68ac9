// What the program and the separately loaded window part hand each other.
// The window part is built with the program, so both sides share these
// types; the version guards against a stale copy beside the binary.
//
// The program carries its own copy of the C++ runtime and the window part
// uses the system's, so nothing of the runtime crosses between them: no
// exception, no library object, only these plain types and calls.
#pragma once

#include <optional>

#include "host/key.h"
#include "screen/screen.h"

namespace trilloben {

inline constexpr int kWindowModuleVersion = 3;
inline constexpr const char* kWindowModuleEntry = "trilloben_window_main";
inline constexpr const char* kWindowModuleFile = "trilloben-window.so";

// The window's keyboard and bell, as the program's thread sees them. Nothing
// here throws: when the window is closed or a stop signal comes, WaitKey
// returns nothing and EndStatus says with what status the run ends; the
// program's side then ends the run itself.
class WindowKeys {
 public:
  virtual std::optional<Key> WaitKey(const Screen& screen) = 0;
  virtual int EndStatus() const = 0;
  virtual void Bell() = 0;
  virtual void DiscardTypedKeys() = 0;

 protected:
  ~WindowKeys() = default;
};

struct WindowModuleCall {
  int version = kWindowModuleVersion;
  const Screen* screen = nullptr;
  // Runs the program on the window's keys and returns its exit status; it
  // never throws. Called on a thread of the window part's.
  int (*program)(WindowKeys& keys, void* context) noexcept = nullptr;
  void* context = nullptr;
  // Called, with a sentence, when no window could be opened.
  void (*failed)(const char* reason, void* context) noexcept = nullptr;
};

// The window part's entry: returns the exit status, or kWindowNotOpened
// (after calling `failed`) when no window can be opened; the program has
// not started then.
inline constexpr int kWindowNotOpened = -1;
using WindowModuleEntry = int (*)(const WindowModuleCall*);

}  // namespace trilloben
