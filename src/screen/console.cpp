#include "screen/console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "screen/font.h"
#include "screen/graphics.h"
#include "screen/number_format.h"
#include "screen/program_end.h"

namespace trilloben {
namespace {

constexpr int kScrollLastTextRow = 24;
constexpr int kScrollLastGraphicsRow = 29;
constexpr int kGraphicsScrollPixelRows = kScrollLastGraphicsRow * kCellHeight;  // 0-463

bool OnGraphics(const Screen& s) { return s.console.mode == ScreenMode::Graphics; }

Cell BlankInCurrentColors(const ConsoleState& c) {
  return Cell{' ', static_cast<std::uint8_t>(c.foreground % 16),
              static_cast<std::uint8_t>(c.background % 8), c.foreground >= 16};
}

// Moves rows 2..lastRow of `rowSize` elements each up one row. A row at a
// time, so that no copy overlaps: AddressSanitizer moves overlapping memory
// a byte at a time, and the scrolls were a twentieth of a fuzz run.
template <typename T>
void MoveRowsUp(T* first, std::size_t rowSize, int lastRow) {
  static_assert(std::is_trivially_copyable_v<T>);
  for (int row = 1; row < lastRow; ++row)
    std::memcpy(first + (row - 1) * rowSize, first + row * rowSize, rowSize * sizeof(T));
}

// Every cell as `blank`: the first row a cell at a time, the others copies
// of it, which AddressSanitizer checks a row at a time rather than a cell.
void FillCells(ConsoleState& c, Cell blank) {
  Cell* first = c.cells.data();
  std::fill(first, first + kColumns, blank);
  for (int row = 1; row < kTextRows; ++row)
    std::memcpy(first + row * kColumns, first, kColumns * sizeof(Cell));
}

void ScrollTextRows(ConsoleState& c, int lastRow, Cell blank) {
  MoveRowsUp(c.cells.data(), kColumns, lastRow);
  auto first = c.cells.begin();
  std::fill(first + (lastRow - 1) * kColumns, first + lastRow * kColumns, blank);
}

// Moves graphics text rows 2..lastRow up one row, pixels and shadow alike.
void ScrollGraphicsRows(GraphicsCanvas& g, int lastRow) {
  const std::size_t rowPixels = kCellHeight * kScreenWidth;
  MoveRowsUp(g.pixels.data(), rowPixels, lastRow);
  auto first = g.pixels.begin();
  std::fill(first + (lastRow - 1) * static_cast<std::ptrdiff_t>(rowPixels),
            first + lastRow * static_cast<std::ptrdiff_t>(rowPixels), std::uint8_t{0});
  MoveRowsUp(g.text.data(), kColumns, lastRow);
  auto text = g.text.begin();
  std::fill(text + (lastRow - 1) * kColumns, text + lastRow * kColumns, TextShadowCell{});
}

static_assert(kGraphicsScrollPixelRows == 464);

// The fit check: an item that does not fit in the rest of the row starts on
// the next one, unless the cursor is already in column 1.
void FitItem(Screen& s, std::size_t length) {
  const auto left = static_cast<std::size_t>(81 - s.console.column);
  if (length > left && s.console.column != 1) LineEnd(s);
}

// Characters from the cursor on within its row, which they fit in.
void WriteInRow(Screen& s, std::string_view run) {
  ConsoleState& c = s.console;
  if (OnGraphics(s)) {
    for (std::size_t k = 0; k < run.size(); ++k)
      DrawTextCell(s.canvas, c.row, c.column + static_cast<int>(k), static_cast<std::uint8_t>(run[k]),
                   s.canvas.foreground);
  } else {
    Cell cell = BlankInCurrentColors(c);
    Cell* at = &TextCell(c, c.row, c.column);
    for (char ch : run) {
      cell.ch = static_cast<std::uint8_t>(ch);
      *at++ = cell;
    }
  }
  c.column += static_cast<int>(run.size());
}

// As WriteChar a character at a time, a row's share at once: the
// characters of the menus and forms were most of a run of the program.
void WriteText(Screen& s, std::string_view text) {
  while (!text.empty()) {
    if (s.console.column > kColumns) LineEnd(s);
    // Not substr: its bounds check is a traced comparison and a throw.
    const auto room = static_cast<std::size_t>(kColumns + 1 - s.console.column);
    const std::string_view run(text.data(), std::min(room, text.size()));
    WriteInRow(s, run);
    text.remove_prefix(run.size());
  }
}

// `count` copies of `ch` from the cursor on within its row, as WriteInRow
// writes characters.
void RepeatInRow(Screen& s, int count, std::uint8_t ch) {
  ConsoleState& c = s.console;
  if (OnGraphics(s)) {
    for (int k = 0; k < count; ++k) DrawTextCell(s.canvas, c.row, c.column + k, ch, s.canvas.foreground);
  } else {
    Cell cell = BlankInCurrentColors(c);
    cell.ch = ch;
    std::fill_n(&TextCell(c, c.row, c.column), count, cell);
  }
  c.column += count;
}

// `count` copies of `ch` as WriteText writes them.
void WriteRepeated(Screen& s, int count, std::uint8_t ch) {
  while (count > 0) {
    if (s.console.column > kColumns) LineEnd(s);
    const int run = std::min(count, kColumns + 1 - s.console.column);
    RepeatInRow(s, run, ch);
    count -= run;
  }
}

// The fatal stop's plain output: characters keep their cells' colours and a
// line break on the last row scrolls the whole screen.
void PlainLineBreak(Screen& s) {
  ConsoleState& c = s.console;
  c.column = 1;
  const int last = VisibleRows(c);
  if (c.row < last) {
    ++c.row;
    return;
  }
  if (OnGraphics(s)) {
    ScrollGraphicsRows(s.canvas, kGraphicsRows);
  } else {
    ScrollTextRows(c, kTextRows, BlankInCurrentColors(c));
  }
}

void PlainWrite(Screen& s, std::string_view text) {
  ConsoleState& c = s.console;
  for (char ch : text) {
    if (c.column > kColumns) PlainLineBreak(s);
    const auto code = static_cast<std::uint8_t>(ch);
    if (OnGraphics(s)) {
      DrawTextCell(s.canvas, c.row, c.column, code, s.canvas.foreground);
    } else {
      TextCell(c, c.row, c.column).ch = code;
    }
    ++c.column;
  }
}

}  // namespace

void SetScreenMode(Screen& s, int mode) {
  ConsoleState& c = s.console;
  if (mode != 0 && mode != 12) FatalStop(s, "Illegal function call", kAtSetScreenMode);
  const ScreenMode wanted = mode == 12 ? ScreenMode::Graphics : ScreenMode::Text;
  if (c.mode == wanted) return;
  c.mode = wanted;
  c.row = 1;
  c.column = 1;
  if (wanted == ScreenMode::Graphics) {
    // Reset in place: a fresh canvas would map and fault in its pages again.
    ClearGraphics(s.canvas);
    s.canvas.foreground = kBrightWhite;  // as a fresh canvas has it
    c.foreground = s.canvas.foreground;
    c.background = 0;
  } else {
    c.foreground = 7;
    c.background = 0;
    FillCells(c, Cell{});
  }
}

void ClearScreen(Screen& s) {
  ConsoleState& c = s.console;
  if (OnGraphics(s)) {
    ClearGraphics(s.canvas);
  } else {
    FillCells(c, BlankInCurrentColors(c));
  }
  c.row = 1;
  c.column = 1;
}

void SetColors(Screen& s, int foreground, int background) {
  if (OnGraphics(s) || foreground < 0 || foreground > 31 || background < 0 || background > 15)
    FatalStop(s, "Illegal function call", kAtSetColors);
  s.console.foreground = foreground;
  s.console.background = background;
}

void SetForeground(Screen& s, int foreground) {
  const int limit = OnGraphics(s) ? 15 : 31;
  if (foreground < 0 || foreground > limit)
    FatalStop(s, "Illegal function call", kAtSetForeground);
  s.console.foreground = foreground;
  if (OnGraphics(s)) s.canvas.foreground = foreground;
}

void MoveCursor(Screen& s, int row, int column) {
  if (row < 1 || row > VisibleRows(s.console) || column < 1 || column > kColumns)
    FatalStop(s, "Illegal function call", kAtMoveCursor);
  s.console.row = row;
  s.console.column = column;
}

void WriteChar(Screen& s, std::uint8_t ch) {
  if (s.console.column > kColumns) LineEnd(s);
  SetCellChar(s, s.console.row, s.console.column, ch);
  ++s.console.column;
}

void SetCellChar(Screen& s, int row, int column, std::uint8_t ch) {
  ConsoleState& c = s.console;
  if (OnGraphics(s)) {
    DrawTextCell(s.canvas, row, column, ch, s.canvas.foreground);
  } else {
    Cell& cell = TextCell(c, row, column);
    cell = BlankInCurrentColors(c);
    cell.ch = ch;
  }
}

bool LineEnd(Screen& s) {
  ConsoleState& c = s.console;
  c.column = 1;
  const int lastScrolling = OnGraphics(s) ? kScrollLastGraphicsRow : kScrollLastTextRow;
  if (c.row < lastScrolling) {
    ++c.row;
    return false;
  }
  if (OnGraphics(s)) {
    ScrollGraphicsRows(s.canvas, kScrollLastGraphicsRow);
  } else {
    ScrollTextRows(c, kScrollLastTextRow, BlankInCurrentColors(c));
  }
  c.row = lastScrolling;
  return true;
}

void PutText(Screen& s, std::string_view text) {
  FitItem(s, text.size());
  WriteText(s, text);
  LineEnd(s);
}

void PutText(Screen& s, const PaddedText& text) {
  FitItem(s, text.size());
  WriteRepeated(s, text.before, ' ');
  WriteText(s, text.words);
  WriteRepeated(s, text.after, ' ');
  LineEnd(s);
}

void PutRuns(Screen& s, std::span<const TextRun> runs) {
  std::size_t length = 0;
  for (const TextRun& run : runs) length += run.words.size() + static_cast<std::size_t>(std::max(run.count, 0));
  FitItem(s, length);
  for (const TextRun& run : runs) {
    WriteText(s, run.words);
    WriteRepeated(s, run.count, run.ch);
  }
  LineEnd(s);
}

void PutTextInline(Screen& s, std::string_view text) {
  FitItem(s, text.size());
  WriteText(s, text);
}

void PutNumber(Screen& s, float value) {
  const std::string item = FormatNumber(value) + " ";
  FitItem(s, item.size());
  WriteText(s, item);
}

void PutScreenTexts(Screen& s, std::span<const ScreenText> texts) {
  for (const ScreenText& t : texts) {
    SetColors(s, t.fg, t.bg);
    MoveCursor(s, t.row, t.column);
    PutText(s, t.text);
  }
}

TextRun RepeatChar(Screen& s, int count, int code) {
  if (count < 0 || code < 0 || code > 255) FatalStop(s, "Illegal function call", kAtRepeatChar);
  return {{}, count, static_cast<std::uint8_t>(code)};
}

void Beep(Screen& s) {
  if (s.host != nullptr) s.host->Bell();
}

void FatalStop(Screen& s, std::string_view message, LocationCode where) {
  const std::string location = LocationText(where);
  s.console.cursor = CursorShape::Hidden;
  PlainLineBreak(s);
  PlainWrite(s, message);
  PlainWrite(s, " in ");
  PlainWrite(s, "module ");
  PlainWrite(s, "QUORVELT");
  PlainWrite(s, " at address ");
  PlainWrite(s, location);
  PlainLineBreak(s);
  ReturnToSystem(s, 255);
}

void ReturnToSystem(Screen& s, int status) {
  s.console.cursor = CursorShape::Hidden;
  PlainLineBreak(s);
  PlainWrite(s, "Hit any key to return to system");
  if (s.host != nullptr) {
    s.host->DiscardTypedKeys();
    (void)s.host->WaitKey(s);
  }
  PlainLineBreak(s);
  if (OnGraphics(s)) SetScreenMode(s, 0);
  throw ProgramEnd{status};
}

}  // namespace trilloben
