// The program driver: title screen once, then one menu pass after another.
#pragma once

#include <string>

#include "program/program.h"

namespace trilloben {

// Runs until the program ends; ends by throwing ProgramEnd.
[[noreturn]] void RunProgram(Program& p);

void ShowTitleScreen(Program& p);
std::string ShowMainMenu(Program& p);
void ShowInvalidSelection(Program& p);
void ResetDesignState(Program& p);

}  // namespace trilloben
