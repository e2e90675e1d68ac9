#include "frontends/window/window.h"

#include <cstdio>
#include <cstdlib>

namespace trilloben {

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// TODO(window)
int RunWindow(const Screen&, const std::function<void(Host&)>&) {
  std::fputs("trilloben: the window front end is not built yet\n", stderr);
  return 2;
}

}  // namespace trilloben
