// What every entry form shares. Each value is stored in single precision the
// moment it is parsed, and the check tables compare that stored value; a
// value too large for single precision is held as an infinity of its sign,
// so the same tables reject it.
#include "entry/entry.h"

#include <cctype>
#include <span>
#include <string>

#include "host/no_case.h"
#include "screen/console.h"
#include "screen/layout.h"
#include "screen/line_editor.h"
#include "screen/parse_number.h"
#include "screen/single.h"

namespace trilloben {

bool Rejected(Program& p, std::span<const Rejection> table, float value, int row, int column) {
  for (const Rejection& rejection : table) {
    if (rejection.holds(value)) {
      ShowEntryError(p, row, column, rejection.message, rejection.prompt);
      return true;
    }
  }
  return false;
}

// The hint bar's line end lifts the header onto row 1.
void DrawFormFrame(Screen& s, const ScreenText& title) {
  SetColors(s, kBlack, kCyan);
  ClearScreen(s);
  const ScreenText bars[] = {
      {kBrightWhite, kBlue, 2, 1, Centred("ZEVA - TRILLOBEN", 80)},
      {kBrightWhite, kBlue, 25, 1,
       Padded("Provide the required parameters then <ENTER>;     <M> for MAIN MENU", 7, 6)},
  };
  PutScreenTexts(s, bars);
  PutScreenText(s, title);
}

std::string ReadField(Screen& s, int row, int column, int width) {
  const ScreenText field{kBrightWhite, kBlue, row, column, Spaces(width)};
  PutScreenText(s, field);
  MoveCursor(s, row, column + 1);
  return ReadLine(s, "");
}

float StoredNumber(const std::string& line) { return RoundToSingle(ParseNumber(line)); }

bool EscapeToMenu(Program& p, const std::string& line) {
  if (!IsMenuEscape(line)) return false;
  p.design.ReturnToMenu = "TRUE";
  return true;
}

std::string_view FirstRejection(std::span<const Rejection> table, float value) {
  for (const Rejection& rejection : table)
    if (rejection.holds(value)) return rejection.message;
  return {};
}

bool IsMenuEscape(std::string_view text) {
  return !text.empty() && UpperAscii(text.front()) == 'M';
}

void ShowEntryError(Program& p, int row, int column, std::string_view message,
                    std::string_view prompt) {
  Screen& s = p.screen;
  Beep(s);
  MoveCursor(s, row, column);
  PutText(s, message);
  MoveCursor(s, row + 1, column);
  (void)ReadLine(s, prompt);
}

}  // namespace trilloben
