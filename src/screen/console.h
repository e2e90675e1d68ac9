// The text console: cursor, colours, printing with its fit check and line-end
// rule, scrolling, the bell and the fatal stop. On the graphics screen the
// same operations print into the 30 x 80 grid of 8 x 16 cells.
//
// Line end: column 1; on the text screen a line end on row 24 or 25 scrolls
// rows 1-24 up (row 25 never moves), on the graphics screen one on row 29 or
// 30 scrolls pixel rows 0-463 up by a cell (row 30 never moves).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/location.h"
#include "screen/layout.h"
#include "screen/screen.h"

namespace trilloben {


void SetScreenMode(Screen& s, int mode);  // 0 text, 12 graphics
void ClearScreen(Screen& s);
void SetColors(Screen& s, int foreground, int background);
void SetForeground(Screen& s, int foreground);
void MoveCursor(Screen& s, int row, int column);
void PutText(Screen& s, std::string_view text);
void PutText(Screen& s, const PaddedText& text);
void PutTextInline(Screen& s, std::string_view text);
void PutNumber(Screen& s, float value);
// A piece of one printed text: `words`, then `count` copies of `ch`.
struct TextRun {
  std::string_view words;
  int count = 0;
  std::uint8_t ch = ' ';
};
// Prints the runs as PutText prints the text they make up.
void PutRuns(Screen& s, std::span<const TextRun> runs);
// `count` copies of character `code`, checked as a repeated character is.
TextRun RepeatChar(Screen& s, int count, int code);
void Beep(Screen& s);
[[noreturn]] void FatalStop(Screen& s, std::string_view message, LocationCode where);
// The end of every stop: "Hit any key to return to system", one key, then
// the program ends with `status` (255 after a fatal stop, 0 after Ctrl+C).
[[noreturn]] void ReturnToSystem(Screen& s, int status);

// One fixed text of a screen: its colours, where the cursor goes, and what
// PutText prints there. Screens are lists of these.
struct ScreenText {
  int fg, bg;
  int row, column;
  PaddedText text;
};
void PutScreenTexts(Screen& s, std::span<const ScreenText> texts);
inline void PutScreenText(Screen& s, const ScreenText& text) { PutScreenTexts(s, {&text, 1}); }

// The building blocks the printers and the line editor share.
// Writes one character at the cursor (a line end first when the row is full)
// and moves the cursor one column on.
void WriteChar(Screen& s, std::uint8_t ch);
// Ends the line; returns true when it scrolled.
bool LineEnd(Screen& s);
// Puts a character into a cell in the current colours without moving the cursor.
void SetCellChar(Screen& s, int row, int column, std::uint8_t ch);

// The location codes of the console's own checks.
inline constexpr LocationCode kAtSetColors = 0x0510'0010;
inline constexpr LocationCode kAtSetForeground = 0x0510'0020;
inline constexpr LocationCode kAtMoveCursor = 0x0510'0030;
inline constexpr LocationCode kAtRepeatChar = 0x0510'0040;
inline constexpr LocationCode kAtSetScreenMode = 0x0510'0050;

}  // namespace trilloben
