// The window front end: the program as it looked on its monitor.
#pragma once

#include <functional>

#include "host/host.h"
#include "screen/screen.h"

namespace trilloben {

// True when a display is there (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();
// Runs `program` in a window and returns its exit status.
int RunWindow(const Screen& screen, const std::function<void(Host&)>& program);

}  // namespace trilloben
