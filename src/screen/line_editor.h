// The line editor through which every typed line is read.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen.h"

namespace trilloben {

// Prints `prompt` at the cursor, lets the user type and edit one line (at
// most 255 characters) in the current colours, ends the line on Enter and
// returns the entry the line holds. A line of several entries answers
// "Redo from start" and is read again. Ctrl+C and Ctrl+Break end the program.
std::string ReadLine(Screen& s, std::string_view prompt);

}  // namespace trilloben
