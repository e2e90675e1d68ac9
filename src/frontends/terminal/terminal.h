// The terminal front end: the program on a tty.
#pragma once

#include <functional>

#include "host/host.h"
#include "screen/screen.h"

namespace trilloben {

// True when stdin and stdout are a terminal.
bool TerminalAvailable();
// Runs `program` on the terminal and returns its exit status.
int RunTerminal(const Screen& screen, const std::function<void(Host&)>& program);

}  // namespace trilloben
