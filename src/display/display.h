// The two schematics and the results panels printed over them.
#pragma once

#include "program/program.h"

namespace trilloben {

void DrawAstableSchematic(Program& p);
void DrawMonostableSchematic(Program& p);
void ShowAstableResults(Program& p);
void ShowMonostableResults(Program& p);

}  // namespace trilloben
