// The line editor. The text lives in a buffer of at most 255 characters; what
// the user sees is kept in step with it through the list of cells the text
// has ever occupied during this read. A character past that list is printed
// by the console's own rule (pending column 81, then a line end that may
// scroll), and its cell joins the list; every other change is written
// straight into the known cells. A scroll moves the known cells with their
// rows, so later redraws still land on the right characters.
#include "screen/line_editor.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "screen/console.h"

namespace trilloben {
namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr int kTabWidth = 8;
constexpr std::string_view kRedoMessage = "Redo from start";
constexpr std::string_view kBreakMessage = "*Break*";

struct CellPlace {
  int row = 1;
  int column = 1;
};

struct LineBuffer {
  std::string text;
  std::size_t position = 0;
  bool insert = false;
  CellPlace promptEnd;  // where the text starts; may be column 81
  // Every cell the text has occupied, in order: never more than the longest
  // text, so held in place rather than grown a step at a time.
  std::array<CellPlace, kMaxLineLength> cells;
  std::size_t cellCount = 0;
};

enum class Action : std::uint8_t {
  Type, Enter, Backspace, Delete, Left, Right, Home, End, WordLeft, WordRight,
  EraseToEnd, EraseAll, Tab, ToggleInsert, Break, IgnoreAndLeaveInsert, Ignore, Bell,
};

struct KeyAction {
  Action action = Action::Bell;
  std::uint8_t code = 0;  // the character that Type types
};

// The key table, control-key forms included.
KeyAction ActionFor(Key key) {
  if (key.name == KeyName::Char) {
    if (key.code >= 32) return {Action::Type, key.code};
    // A raw control code is the key that types it on a PC keyboard.
    if (const auto control = KeyForControlCode(key.code)) return ActionFor(*control);
    return {Action::Bell, 0};
  }
  switch (key.name) {
    case KeyName::CtrlA: return {Action::Type, 1};
    case KeyName::CtrlD: return {Action::Type, 4};
    case KeyName::CtrlO: return {Action::Type, 15};
    case KeyName::CtrlP: return {Action::Type, 16};
    case KeyName::CtrlQ: return {Action::Type, 17};
    case KeyName::CtrlS: return {Action::Type, 19};
    case KeyName::CtrlV: return {Action::Type, 22};
    case KeyName::CtrlW: return {Action::Type, 23};
    case KeyName::CtrlX: return {Action::Type, 24};
    case KeyName::CtrlY: return {Action::Type, 25};
    case KeyName::CtrlZ: return {Action::Type, 26};
    case KeyName::Enter: case KeyName::CtrlM: return {Action::Enter, 0};
    case KeyName::Backspace: case KeyName::CtrlH: return {Action::Backspace, 0};
    case KeyName::Delete: return {Action::Delete, 0};
    case KeyName::Left: case KeyName::CtrlRightBracket: return {Action::Left, 0};
    case KeyName::Right: case KeyName::CtrlBackslash: return {Action::Right, 0};
    case KeyName::Home: case KeyName::CtrlK: return {Action::Home, 0};
    case KeyName::End: case KeyName::CtrlN: return {Action::End, 0};
    case KeyName::CtrlLeft: case KeyName::CtrlB: return {Action::WordLeft, 0};
    case KeyName::CtrlRight: case KeyName::CtrlF: return {Action::WordRight, 0};
    case KeyName::CtrlEnd: case KeyName::CtrlE: return {Action::EraseToEnd, 0};
    case KeyName::Esc: case KeyName::CtrlU: return {Action::EraseAll, 0};
    case KeyName::Tab: case KeyName::CtrlI: return {Action::Tab, 0};
    case KeyName::Insert: case KeyName::CtrlR: return {Action::ToggleInsert, 0};
    case KeyName::CtrlC: case KeyName::CtrlBreak: return {Action::Break, 0};
    case KeyName::CtrlJ: return {Action::IgnoreAndLeaveInsert, 0};
    case KeyName::CtrlT:
    case KeyName::F1: case KeyName::F2: case KeyName::F3: case KeyName::F4:
    case KeyName::F5: case KeyName::F6: case KeyName::F7: case KeyName::F8:
    case KeyName::F9: case KeyName::F10: case KeyName::F11: case KeyName::F12:
      return {Action::Ignore, 0};
    default: return {Action::Bell, 0};
  }
}

bool LeavesInsertMode(Action a) {
  switch (a) {
    case Action::Enter: case Action::Left: case Action::Right: case Action::Home:
    case Action::End: case Action::WordLeft: case Action::WordRight: case Action::EraseToEnd:
    case Action::EraseAll: case Action::IgnoreAndLeaveInsert: case Action::Break:
      return true;
    default:
      return false;
  }
}

bool IsWordChar(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

void MoveConsoleTo(Screen& s, CellPlace at) {
  s.console.row = at.row < 1 ? 1 : at.row;
  s.console.column = at.column;
}

// The last row that a line end scrolls; the bottom row never moves.
int LastScrollingRow(const Screen& s) { return VisibleRows(s.console) - 1; }

void MoveWithScroll(const Screen& s, CellPlace& place) {
  if (place.row <= LastScrollingRow(s)) --place.row;
}

void FollowScroll(const Screen& s, LineBuffer& line) {
  MoveWithScroll(s, line.promptEnd);
  for (std::size_t i = 0; i < line.cellCount; ++i) MoveWithScroll(s, line.cells[i]);
}

// Where the console would print the next character past the known cells.
CellPlace EndOfCells(const LineBuffer& line) {
  if (line.cellCount == 0) return line.promptEnd;
  const CellPlace last = line.cells[line.cellCount - 1];
  return {last.row, last.column + 1};
}

void WriteKnownCell(Screen& s, CellPlace cell, std::uint8_t ch) {
  if (cell.row < 1) return;  // scrolled off the top
  SetCellChar(s, cell.row, cell.column, ch);
}

void PrintNewCell(Screen& s, LineBuffer& line, std::uint8_t ch) {
  MoveConsoleTo(s, EndOfCells(line));
  if (s.console.column > kColumns && LineEnd(s)) FollowScroll(s, line);
  line.cells[line.cellCount++] = {s.console.row, s.console.column};
  WriteChar(s, ch);
}

// Shows text[from..] and blanks the cells that the text no longer covers
// (it covered `oldLength` characters before the change).
void Redraw(Screen& s, LineBuffer& line, std::size_t from, std::size_t oldLength) {
  for (std::size_t i = from; i < line.text.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(line.text[i]);
    if (i < line.cellCount) WriteKnownCell(s, line.cells[i], ch);
    else PrintNewCell(s, line, ch);
  }
  for (std::size_t i = line.text.size(); i < oldLength && i < line.cellCount; ++i)
    WriteKnownCell(s, line.cells[i], ' ');
}

// Right after the last character's cell (column 81 when that is in column
// 80); where the prompt ended for an empty text.
CellPlace EndOfText(const LineBuffer& line) {
  if (line.text.empty()) return line.promptEnd;
  const CellPlace last = line.cells[line.text.size() - 1];
  return {last.row, last.column + 1};
}

// The cell of the edit position, or the end of the text.
CellPlace CursorPlace(const LineBuffer& line) {
  if (line.position < line.text.size()) return line.cells[line.position];
  return EndOfText(line);
}

// Returns false when the line is full and the character was refused.
bool TypeChar(Screen& s, LineBuffer& line, std::uint8_t ch) {
  const std::size_t oldLength = line.text.size();
  const std::size_t at = line.position;
  const bool grows = line.insert || at == oldLength;
  if (grows && oldLength >= kMaxLineLength) {
    Beep(s);
    return false;
  }
  line.position = at + 1;
  if (!grows) {
    line.text[at] = static_cast<char>(ch);
    WriteKnownCell(s, line.cells[at], ch);
    return true;
  }
  // One allocation for a long line, not one at each doubling.
  if (oldLength == line.text.capacity()) line.text.reserve(kMaxLineLength);
  line.text.insert(at, 1, static_cast<char>(ch));
  Redraw(s, line, at, oldLength);
  return true;
}

void DeleteAt(Screen& s, LineBuffer& line, std::size_t index) {
  const std::size_t oldLength = line.text.size();
  line.text.erase(index, 1);
  Redraw(s, line, index, oldLength);
}

void EraseFrom(Screen& s, LineBuffer& line, std::size_t index) {
  const std::size_t oldLength = line.text.size();
  line.text.erase(index);
  Redraw(s, line, index, oldLength);
}

std::size_t WordLeft(const LineBuffer& line) {
  std::size_t i = line.position;
  while (i > 0 && !IsWordChar(line.text[i - 1])) --i;
  while (i > 0 && IsWordChar(line.text[i - 1])) --i;
  return i;
}

std::size_t WordRight(const LineBuffer& line) {
  std::size_t i = line.position;
  const std::size_t n = line.text.size();
  while (i < n && IsWordChar(line.text[i])) ++i;
  while (i < n && !IsWordChar(line.text[i])) ++i;
  return i;
}

void TypeTab(Screen& s, LineBuffer& line) {
  do {
    if (!TypeChar(s, line, ' ')) return;
  } while (line.position % kTabWidth != 0);
}

[[noreturn]] void BreakOut(Screen& s, const LineBuffer& line) {
  MoveConsoleTo(s, EndOfText(line));
  for (char ch : kBreakMessage) WriteChar(s, static_cast<std::uint8_t>(ch));
  ReturnToSystem(s, 0);
}

// Applies one key; returns true when it ends the editing.
bool ApplyKey(Screen& s, LineBuffer& line, Key key) {
  const KeyAction ka = ActionFor(key);
  if (LeavesInsertMode(ka.action)) line.insert = false;
  const std::size_t n = line.text.size();
  switch (ka.action) {
    case Action::Type: TypeChar(s, line, ka.code); break;
    case Action::Enter: return true;
    case Action::Backspace:
      if (line.position > 0) {
        --line.position;
        DeleteAt(s, line, line.position);
      } else if (n > 0) {
        DeleteAt(s, line, 0);
      }
      break;
    case Action::Delete:
      if (line.position < n) DeleteAt(s, line, line.position);
      break;
    case Action::Left:
      if (line.position > 0) --line.position;
      break;
    case Action::Right:
      if (line.position < n) ++line.position;
      else TypeChar(s, line, ' ');
      break;
    case Action::Home: line.position = 0; break;
    case Action::End: line.position = n; break;
    case Action::WordLeft: line.position = WordLeft(line); break;
    case Action::WordRight: line.position = WordRight(line); break;
    case Action::EraseToEnd:
      if (line.position < n) EraseFrom(s, line, line.position);
      break;
    case Action::EraseAll:
      EraseFrom(s, line, 0);
      line.position = 0;
      break;
    case Action::Tab: TypeTab(s, line); break;
    case Action::ToggleInsert: line.insert = !line.insert; break;
    case Action::Break: BreakOut(s, line);
    case Action::IgnoreAndLeaveInsert: case Action::Ignore: break;
    case Action::Bell: Beep(s); break;
  }
  return false;
}

// Lets the user edit one line; ends with the cursor at the edit position.
std::string EditLine(Screen& s, std::string_view prompt) {
  for (char ch : prompt) WriteChar(s, static_cast<std::uint8_t>(ch));
  LineBuffer line;
  line.promptEnd = {s.console.row, s.console.column};
  for (;;) {
    MoveConsoleTo(s, CursorPlace(line));
    s.console.cursor = line.insert ? CursorShape::HalfBlock : CursorShape::Underline;
    const Key key = s.host->WaitKey(s);
    s.console.cursor = CursorShape::Hidden;
    if (ApplyKey(s, line, key)) break;
  }
  MoveConsoleTo(s, CursorPlace(line));
  return line.text;
}

// The entry the line holds, or nothing when it holds more than one.
std::optional<std::string> TakeEntry(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::string{};
  if (text[i] == '"') {
    const std::size_t close = text.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(text.substr(i + 1));
    if (text.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return std::string(text.substr(i + 1, close - i - 1));
  }
  if (text.find(',', i) != std::string_view::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(i, last - i + 1));
}

}  // namespace

std::string ReadLine(Screen& s, std::string_view prompt) {
  for (;;) {
    const std::string text = EditLine(s, prompt);
    LineEnd(s);
    if (auto entry = TakeEntry(text)) return *entry;
    for (char ch : kRedoMessage) WriteChar(s, static_cast<std::uint8_t>(ch));
    LineEnd(s);
  }
}

}  // namespace trilloben
