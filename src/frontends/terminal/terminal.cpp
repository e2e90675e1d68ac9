#include "frontends/terminal/terminal.h"

#include <unistd.h>

#include <cstdio>

namespace trilloben {

bool TerminalAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// TODO(terminal)
int RunTerminal(const Screen&, const std::function<void(Host&)>&) {
  std::fputs("trilloben: the terminal front end is not built yet\n", stderr);
  return 2;
}

}  // namespace trilloben
