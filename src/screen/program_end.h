#pragma once

namespace trilloben {

// Thrown to end the program: selection 3, Ctrl+C, a fatal stop. main and the
// tests catch it; nothing in the core does.
struct ProgramEnd {
  int status = 0;
};

}  // namespace trilloben
