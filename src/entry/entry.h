// The form engine: what every circuit's entry form is built from.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "program/program.h"
#include "screen/console.h"

namespace trilloben {

// A row of a check table: the first row whose test holds rejects the value.
struct Rejection {
  bool (*holds)(float value);
  std::string message;
  std::string prompt;
};

// Beeps and asks again through the first row that rejects `value`; false
// when no row does.
bool Rejected(Program& p, std::span<const Rejection> table, float value, int row, int column);
// The message of the first row that rejects a stored value, as the form
// prints it (with its spaces); empty when the form accepts it. For the
// command-line designs, which check without the screen.
std::string_view FirstRejection(std::span<const Rejection> table, float value);

// The fixed part every form shares: cyan screen, header bar, hint bar, then
// the form's title.
void DrawFormFrame(Screen& s, const ScreenText& title);
// Prints the 15-on-1 input field and reads a line from one column inside it.
std::string ReadField(Screen& s, int row, int column, int width);
// The entry as the form stores it.
float StoredNumber(const std::string& line);
// True, with ReturnToMenu set, when the entry asks for the menu.
bool EscapeToMenu(Program& p, const std::string& line);

// True when the entry's first character, upper-cased, is M.
bool IsMenuEscape(std::string_view text);
// Beep, the message at (row, column), the try-again prompt one row below;
// the reply is thrown away.
void ShowEntryError(Program& p, int row, int column, std::string_view message,
                    std::string_view prompt);

}  // namespace trilloben
