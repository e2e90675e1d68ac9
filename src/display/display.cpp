#include "display/display.h"

namespace trilloben {

// TODO(results display)
void DrawAstableSchematic(Program&) {}
void DrawMonostableSchematic(Program&) {}
void ShowAstableResults(Program&) {}
void ShowMonostableResults(Program&) {}

}  // namespace trilloben
