// The two entry forms and the helpers they share.
#pragma once

#include <string_view>

#include "program/program.h"

namespace trilloben {

void EnterAstableParameters(Program& p);
void EnterMonostableParameters(Program& p);

// True when the entry's first character, upper-cased, is M.
bool IsMenuEscape(std::string_view text);
// Beep, the message at (row, column), the try-again prompt one row below;
// the reply is thrown away.
void ShowEntryError(Program& p, int row, int column, std::string_view message,
                    std::string_view prompt);

}  // namespace trilloben
