#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "frontends/headless/headless.h"
#include "screen/console.h"
#include "screen/program_end.h"
#include "test_support.h"

namespace trilloben {
namespace {

using testing::ExpectedScreen;

// Keys as typed text ("\n" is Enter) mixed with named keys.
using KeyPiece = std::variant<std::string_view, Key>;
std::vector<Key> Keys(std::initializer_list<KeyPiece> pieces) {
  std::vector<Key> keys;
  for (const KeyPiece& piece : pieces) {
    if (const Key* key = std::get_if<Key>(&piece)) {
      keys.push_back(*key);
      continue;
    }
    for (char ch : std::get<std::string_view>(piece))
      keys.push_back(ch == '\n' ? Key::Named(KeyName::Enter) : Key::Char(static_cast<std::uint8_t>(ch)));
  }
  return keys;
}

constexpr Key N(KeyName name) { return Key::Named(name); }
constexpr Key C(char letter) { return Key::Ctrl(letter); }
const Key kEnter = N(KeyName::Enter), kHome = N(KeyName::Home), kEnd = N(KeyName::End),
          kLeft = N(KeyName::Left), kRight = N(KeyName::Right), kInsert = N(KeyName::Insert),
          kBackspace = N(KeyName::Backspace), kDelete = N(KeyName::Delete), kEsc = N(KeyName::Esc),
          kTab = N(KeyName::Tab), kCtrlLeft = N(KeyName::CtrlLeft), kCtrlRight = N(KeyName::CtrlRight),
          kCtrlEnd = N(KeyName::CtrlEnd);

struct Wait {
  int row;
  int column;
  CursorShape shape;
};

// Plays back keys and records where and how the cursor stood at each wait.
class EditorHost : public Host {
 public:
  explicit EditorHost(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}
  Key WaitKey(const Screen& s) override {
    waits.push_back({s.console.row, s.console.column, s.console.cursor});
    if (keys_.empty()) throw KeysExhausted{};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Bell() override { ++bells; }
  void DiscardTypedKeys() override {}
  std::size_t keysLeft() const { return keys_.size(); }

  std::vector<Wait> waits;
  int bells = 0;

 private:
  std::deque<Key> keys_;
};

struct Editor {
  explicit Editor(std::vector<Key> keys) : host(std::move(keys)) { screen.host = &host; }
  // The entry, or nothing when the keys ran out first.
  std::optional<std::string> Read(std::string_view prompt = "") {
    try {
      return ReadLine(screen, prompt);
    } catch (const KeysExhausted&) {
      return std::nullopt;
    }
  }
  EditorHost host;
  Screen screen;
};

// Characters of one row, from the cells or the graphics grid.
std::string Chars(const Screen& s, int row, int column, int count) {
  std::string out;
  for (int c = column; c < column + count; ++c)
    out += static_cast<char>(s.console.mode == ScreenMode::Graphics ? ShadowCell(s.canvas, row, c).ch
                                                                    : TextCell(s.console, row, c).ch);
  return out;
}

void ExpectCursor(const Screen& s, int row, int column) {
  EXPECT_EQ(s.console.row, row);
  EXPECT_EQ(s.console.column, column);
}

// --- The key table ---------------------------------------------------------

struct KeyCase {
  const char* what;
  std::vector<Key> keys;  // Enter follows
  std::string entry;
  int bells = 0;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, EditsTheLine) {
  const KeyCase& c = GetParam();
  std::vector<Key> keys = c.keys;
  keys.push_back(kEnter);
  Editor ed(keys);
  EXPECT_EQ(ed.Read(), c.entry) << c.what;
  EXPECT_EQ(ed.host.bells, c.bells) << c.what;
}

const std::string kQ = "\"";  // an opening quote keeps spaces in the entry

INSTANTIATE_TEST_SUITE_P(
    LineEditor, KeyTable,
    ::testing::Values(
        KeyCase{"typing", Keys({"abc"}), "abc"},
        KeyCase{"overwrite replaces", Keys({"abc", kHome, "X"}), "Xbc"},
        KeyCase{"overwrite extends at the end", Keys({"abc", kLeft, "XY"}), "abXY"},
        KeyCase{"insert", Keys({"abc", kHome, kInsert, "XY"}), "XYabc"},
        KeyCase{"Ctrl+R is Ins", Keys({"abc", kHome, C('R'), "X"}), "Xabc"},
        KeyCase{"Ins twice is overwrite", Keys({"abc", kHome, kInsert, kInsert, "X"}), "Xbc"},
        KeyCase{"Ctrl+M is Enter", Keys({"ab", C('M'), "cd"}), "ab"},
        KeyCase{"Backspace", Keys({"abc", kBackspace}), "ab"},
        KeyCase{"Backspace inside", Keys({"abc", kLeft, kBackspace}), "ac"},
        KeyCase{"Backspace at 0 deletes at the position", Keys({"abc", kHome, kBackspace}), "bc"},
        KeyCase{"Ctrl+H is Backspace", Keys({"abc", C('H')}), "ab"},
        KeyCase{"Backspace on an empty line", Keys({kBackspace}), ""},
        KeyCase{"Delete", Keys({"abc", kHome, kDelete}), "bc"},
        KeyCase{"Delete at the end", Keys({"abc", kDelete}), "abc"},
        KeyCase{"Left at 0", Keys({"abc", kHome, kLeft, "X"}), "Xbc"},
        KeyCase{"Ctrl+] is Left", Keys({"abc", N(KeyName::CtrlRightBracket), "X"}), "abX"},
        KeyCase{"Right", Keys({"abc", kHome, kRight, "X"}), "aXc"},
        KeyCase{"Ctrl+\\ is Right", Keys({"abc", kHome, N(KeyName::CtrlBackslash), "X"}), "aXc"},
        KeyCase{"Right at the end types a space", Keys({"ab", kRight, "c"}), "ab c"},
        KeyCase{"Ctrl+K is Home", Keys({"abc", C('K'), "X"}), "Xbc"},
        KeyCase{"End", Keys({"abc", kHome, kEnd, "d"}), "abcd"},
        KeyCase{"Ctrl+N is End", Keys({"abc", kHome, C('N'), "d"}), "abcd"},
        KeyCase{"Ctrl+Left inside a word", Keys({"one two", kLeft, kLeft, kCtrlLeft, "X"}), "one Xwo"},
        KeyCase{"Ctrl+Left at a word's start", Keys({"one two", kLeft, kLeft, kLeft, kCtrlLeft, "X"}),
                "Xne two"},
        KeyCase{"Ctrl+Left between words", Keys({"ab  cd", kLeft, kLeft, kLeft, kCtrlLeft, "X"}),
                "Xb  cd"},
        KeyCase{"Ctrl+Left from the end", Keys({"one two", kCtrlLeft, "X"}), "one Xwo"},
        KeyCase{"Ctrl+Left, punctuation is no word", Keys({"a.b", kCtrlLeft, kCtrlLeft, "X"}), "X.b"},
        KeyCase{"Ctrl+Left without a word", Keys({"..", kCtrlLeft, "X"}), "X."},
        KeyCase{"Ctrl+B is Ctrl+Left", Keys({"one two", C('B'), "X"}), "one Xwo"},
        KeyCase{"Ctrl+Right", Keys({"one two", kHome, kCtrlRight, "X"}), "one Xwo"},
        KeyCase{"Ctrl+Right between words", Keys({"ab  cd", kHome, kRight, kRight, kCtrlRight, "X"}),
                "ab  Xd"},
        KeyCase{"Ctrl+Right without a next word", Keys({"ab cd", kHome, kCtrlRight, kCtrlRight, "X"}),
                "ab cdX"},
        KeyCase{"Ctrl+F is Ctrl+Right", Keys({"a.b", kHome, C('F'), "X"}), "a.X"},
        KeyCase{"Ctrl+End", Keys({"abcdef", kHome, kRight, kRight, kCtrlEnd}), "ab"},
        KeyCase{"Ctrl+E is Ctrl+End", Keys({"abcdef", kLeft, C('E')}), "abcde"},
        KeyCase{"Ctrl+End at the end", Keys({"ab", kCtrlEnd}), "ab"},
        KeyCase{"Esc", Keys({"abc", kEsc, "x"}), "x"},
        KeyCase{"Ctrl+U is Esc", Keys({"abc", kLeft, C('U'), "x"}), "x"},
        KeyCase{"Tab at 0 types 8 spaces", Keys({kTab, "x", kHome, kQ}), "       x"},
        KeyCase{"Tab to the next multiple of 8", Keys({kQ + "ab", kTab, "x"}), "ab     x"},
        KeyCase{"Tab at a multiple of 8", Keys({kQ + "abcdefg", kTab, "x"}), "abcdefg        x"},
        KeyCase{"Ctrl+I is Tab", Keys({kQ + "ab", C('I'), "x"}), "ab     x"},
        KeyCase{"Tab inserts in insert mode", Keys({kQ + "ab", kHome, kRight, kInsert, kTab}),
                "       ab"},
        KeyCase{"bell keys change nothing",
                Keys({"ab", N(KeyName::Up), N(KeyName::Down), C('G'), C('L'), N(KeyName::CtrlHome),
                      N(KeyName::CtrlPgDn), N(KeyName::PgUp), N(KeyName::PgDn), N(KeyName::CtrlPgUp),
                      N(KeyName::CtrlCaret), N(KeyName::CtrlUnderscore), "c"}),
                "abc", 11},
        KeyCase{"ignored keys", Keys({"ab", C('J'), N(KeyName::F1), N(KeyName::F12), C('T'), "c"}), "abc"},
        KeyCase{"control keys that type characters",
                Keys({C('A'), C('D'), C('O'), C('P'), C('Q'), C('S'), C('V'), C('W'), C('X'), C('Y'),
                      C('Z')}),
                "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"},
        KeyCase{"codes 128-255", Keys({Key::Char(128), Key::Char(234), Key::Char(255)}), "\x80\xea\xff"},
        KeyCase{"a raw control code is its key", Keys({"abc", Key::Char(8), Key::Char(1)}), "ab\x01"}));

// --- Insert mode and the cursor shape -------------------------------------

struct ModeCase {
  const char* what;
  Key key;
  CursorShape after;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.what; }

class InsertMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(InsertMode, KeysThatKeepOrLeaveIt) {
  const ModeCase& c = GetParam();
  Editor ed(Keys({"abcd", kLeft, kLeft, kInsert, c.key}));
  EXPECT_FALSE(ed.Read().has_value());
  ASSERT_GE(ed.host.waits.size(), 2u);
  EXPECT_EQ(ed.host.waits[ed.host.waits.size() - 2].shape, CursorShape::HalfBlock) << c.what;
  EXPECT_EQ(ed.host.waits.back().shape, c.after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    LineEditor, InsertMode,
    ::testing::Values(ModeCase{"Left", kLeft, CursorShape::Underline},
                      ModeCase{"Right", kRight, CursorShape::Underline},
                      ModeCase{"Home", kHome, CursorShape::Underline},
                      ModeCase{"End", kEnd, CursorShape::Underline},
                      ModeCase{"Ctrl+Left", kCtrlLeft, CursorShape::Underline},
                      ModeCase{"Ctrl+Right", kCtrlRight, CursorShape::Underline},
                      ModeCase{"Ctrl+End", kCtrlEnd, CursorShape::Underline},
                      ModeCase{"Esc", kEsc, CursorShape::Underline},
                      ModeCase{"Ctrl+J", C('J'), CursorShape::Underline},
                      ModeCase{"Ins", kInsert, CursorShape::Underline},
                      ModeCase{"typing", Key::Char('x'), CursorShape::HalfBlock},
                      ModeCase{"Backspace", kBackspace, CursorShape::HalfBlock},
                      ModeCase{"Delete", kDelete, CursorShape::HalfBlock},
                      ModeCase{"Tab", kTab, CursorShape::HalfBlock},
                      ModeCase{"F1", N(KeyName::F1), CursorShape::HalfBlock},
                      ModeCase{"Up", N(KeyName::Up), CursorShape::HalfBlock}));

TEST(LineEditor, CursorStandsOnTheEditPosition) {
  Editor ed(Keys({"abc", kHome, kInsert, kRight, kEnter}));
  MoveCursor(ed.screen, 4, 78);
  EXPECT_EQ(ed.Read(), "abc");
  const std::vector<std::tuple<int, int, CursorShape>> want{
      {4, 78, CursorShape::Underline}, {4, 79, CursorShape::Underline},
      {4, 80, CursorShape::Underline}, {4, 81, CursorShape::Underline},  // after a cell in column 80
      {4, 78, CursorShape::Underline}, {4, 78, CursorShape::HalfBlock},
      {4, 79, CursorShape::Underline}};
  ASSERT_EQ(ed.host.waits.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto [row, column, shape] = want[i];
    EXPECT_EQ(ed.host.waits[i].row, row) << "wait " << i;
    EXPECT_EQ(ed.host.waits[i].column, column) << "wait " << i;
    EXPECT_EQ(ed.host.waits[i].shape, shape) << "wait " << i;
  }
  EXPECT_EQ(ed.screen.console.cursor, CursorShape::Hidden);
}

TEST(LineEditor, EveryReadStartsInOverwriteMode) {
  Editor ed(Keys({"1,2", kInsert, kEnter, "x", kEnter}));
  EXPECT_EQ(ed.Read(), "x");
  EXPECT_EQ(ed.host.waits[5].shape, CursorShape::Underline);  // first wait of the new read
}

// --- The 255-character limit ---------------------------------------------

TEST(LineEditor, The256thCharacterIsRefusedWithTheBell) {
  const std::string full(255, 'a');
  Editor ed(Keys({full, "b", kHome, kInsert, "c", kInsert, "d", kEnd, kRight, kEnter}));
  EXPECT_EQ(ed.Read(), "d" + full.substr(1));
  EXPECT_EQ(ed.host.bells, 3);  // the b, the inserted c, Right at the end
}

TEST(LineEditor, TabStopsAtTheLimitWithOneBell) {
  Editor ed(Keys({kQ + std::string(249, 'a'), kTab, kEnter}));
  EXPECT_EQ(ed.Read(), std::string(249, 'a') + std::string(5, ' '));
  EXPECT_EQ(ed.host.bells, 1);
}

// --- The entry a line holds -----------------------------------------------

struct EntryCase {
  std::string line;
  std::optional<std::string> entry;  // nothing: more than one entry
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << '[' << c.line << ']'; }

class Entries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Entries, TakenFromTheLine) {
  const EntryCase& c = GetParam();
  Editor ed(Keys({c.line, "\nok\n"}));
  MoveCursor(ed.screen, 3, 1);
  const auto got = ed.Read();
  if (c.entry) {
    EXPECT_EQ(got, *c.entry) << c.line;
    EXPECT_EQ(ed.host.keysLeft(), 3u) << c.line;
  } else {
    EXPECT_EQ(got, "ok") << c.line;
    EXPECT_EQ(Chars(ed.screen, 4, 1, 16), "Redo from start ") << c.line;
  }
}

INSTANTIATE_TEST_SUITE_P(LineEditor, Entries,
                         ::testing::Values(EntryCase{"", ""}, EntryCase{"M", "M"},
                                           EntryCase{"  5  ", "5"}, EntryCase{"   ", ""},
                                           EntryCase{"a b", "a b"}, EntryCase{"a\"b", "a\"b"},
                                           EntryCase{"\"a,b\"", "a,b"}, EntryCase{"  \"x\"   ", "x"},
                                           EntryCase{"\"\"", ""}, EntryCase{"\"a b  ", "a b  "},
                                           EntryCase{"1,000", std::nullopt},
                                           EntryCase{",", std::nullopt}, EntryCase{"5,", std::nullopt},
                                           EntryCase{"\"a\"b", std::nullopt},
                                           EntryCase{"\"a\",b", std::nullopt},
                                           EntryCase{"\"a\" ,b", std::nullopt}));

// --- Screens ---------------------------------------------------------------

TEST(LineEditor, RedoFromStartOnTheRowAfterTheInputThenThePromptAgain) {
  Editor ed(Keys({"1,000\n7\n"}));
  MoveCursor(ed.screen, 8, 53);
  EXPECT_EQ(ed.Read("> "), "7");
  ExpectedScreen want;
  want.Put(8, 53, "> 1,000", 7, 0).Put(9, 1, "Redo from start", 7, 0).Put(10, 1, "> 7", 7, 0);
  testing::ExpectScreen(ed.screen, want);
  ExpectCursor(ed.screen, 11, 1);
}

TEST(LineEditor, PromptIsPrintedAsItIsWithoutTheFitCheck) {
  Editor ed(Keys({"x\n"}));
  MoveCursor(ed.screen, 3, 75);
  EXPECT_EQ(ed.Read("abcdefgh"), "x");
  ExpectedScreen want;
  want.Put(3, 75, "abcdef", 7, 0).Put(4, 1, "ghx", 7, 0);
  testing::ExpectScreen(ed.screen, want);
  ExpectCursor(ed.screen, 5, 1);
}

TEST(LineEditor, TextWrapsAndEnterEndsTheLineFromTheEditPosition) {
  Editor ed(Keys({"abcde", kHome, kEnter}));
  MoveCursor(ed.screen, 5, 78);
  EXPECT_EQ(ed.Read(), "abcde");
  ExpectedScreen want;
  want.Put(5, 78, "abc", 7, 0).Put(6, 1, "de", 7, 0);
  testing::ExpectScreen(ed.screen, want);
  ExpectCursor(ed.screen, 6, 1);
}

TEST(LineEditor, ChangesAreDrawnInTheCurrentColoursAndFreedCellsBlanked) {
  Editor ed(Keys({"abc", kBackspace, kHome, kDelete, kEnter}));
  MoveCursor(ed.screen, 3, 1);
  SetColors(ed.screen, 14, 9);
  EXPECT_EQ(ed.Read(), "b");
  ExpectedScreen want;
  want.Put(3, 1, "b  ", 14, 1);
  testing::ExpectScreen(ed.screen, want);
}

TEST(LineEditor, InsertAcrossTheWrapPrintsTheNewLastCell) {
  Editor ed(Keys({"abc", kHome, kInsert, "X", kEnter}));
  MoveCursor(ed.screen, 6, 79);
  EXPECT_EQ(ed.Read(), "Xabc");
  ExpectedScreen want;
  want.Put(6, 79, "Xa", 7, 0).Put(7, 1, "bc", 7, 0);
  testing::ExpectScreen(ed.screen, want);
  ExpectCursor(ed.screen, 7, 1);  // the edit position stood in row 6
}

TEST(LineEditor, DeleteAcrossTheWrapBlanksTheCellBelow) {
  Editor ed(Keys({"abc", kHome, kDelete, kEnd, kEnter}));
  MoveCursor(ed.screen, 6, 79);
  EXPECT_EQ(ed.Read(), "bc");
  ExpectedScreen want;
  want.Put(6, 79, "bc", 7, 0);
  testing::ExpectScreen(ed.screen, want);
  EXPECT_EQ(ed.host.waits.back().row, 6);
  EXPECT_EQ(ed.host.waits.back().column, 81);
  ExpectCursor(ed.screen, 7, 1);
}

TEST(LineEditor, TypingPastRow24ScrollsAndTheTextMovesWithIt) {
  Editor ed(Keys({"abcd", kHome, "X", kEnter}));
  MoveCursor(ed.screen, 2, 1);
  PutTextInline(ed.screen, "top");
  MoveCursor(ed.screen, 25, 1);
  PutTextInline(ed.screen, "bottom");
  MoveCursor(ed.screen, 24, 79);
  EXPECT_EQ(ed.Read(), "Xbcd");
  ExpectedScreen want;
  want.Put(1, 1, "top", 7, 0).Put(23, 79, "Xb", 7, 0).Put(24, 1, "cd", 7, 0).Put(25, 1, "bottom", 7, 0);
  testing::ExpectScreen(ed.screen, want);
  ExpectCursor(ed.screen, 24, 1);
}

TEST(LineEditor, EnterOnRow25ScrollsRows1To24) {
  Editor ed(Keys({"hi\n"}));
  MoveCursor(ed.screen, 24, 1);
  PutTextInline(ed.screen, "mark");
  MoveCursor(ed.screen, 25, 1);
  EXPECT_EQ(ed.Read(), "hi");
  ExpectedScreen want;
  want.Put(23, 1, "mark", 7, 0).Put(25, 1, "hi", 7, 0);
  testing::ExpectScreen(ed.screen, want);
  ExpectCursor(ed.screen, 24, 1);
}

// The bottom row of either screen never scrolls: text typed past its end
// continues on the row above it, and the cells on the bottom row stay put.
class BottomRow : public ::testing::TestWithParam<int> {};

TEST_P(BottomRow, NeverMovesWhileTheTextAboveScrolls) {
  Editor ed(Keys({"abc", kHome, "X", kEnter}));
  Screen& s = ed.screen;
  SetScreenMode(s, GetParam());
  const int bottom = VisibleRows(s.console);
  MoveCursor(s, bottom - 1, 1);
  PutTextInline(s, "mark");
  MoveCursor(s, bottom, 79);
  EXPECT_EQ(ed.Read(), "Xbc");
  // c's line end scrolled once, Enter on the bottom row once more.
  EXPECT_EQ(Chars(s, bottom - 3, 1, 5), "mark ");
  EXPECT_EQ(Chars(s, bottom - 2, 1, 2), "c ");
  EXPECT_EQ(Chars(s, bottom - 1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Chars(s, bottom, 77, 4), "  Xb");
  ExpectCursor(s, bottom - 1, 1);
}

INSTANTIATE_TEST_SUITE_P(LineEditor, BottomRow, ::testing::Values(0, 12));

TEST(LineEditor, OnTheGraphicsGridBlankedCellsCountAsPrintedSpaces) {
  Editor ed(Keys({"ab", kBackspace, kEnter}));
  Screen& s = ed.screen;
  SetScreenMode(s, 12);
  MoveCursor(s, 29, 80);
  EXPECT_EQ(ed.Read(), "a");
  // b's line end on row 29 scrolled the grid: a moved up to row 28.
  EXPECT_EQ(ShadowCell(s.canvas, 28, 80), (TextShadowCell{'a', 15}));
  EXPECT_EQ(ShadowCell(s.canvas, 29, 1), (TextShadowCell{' ', 15}));
  EXPECT_EQ(ShadowCell(s.canvas, 29, 2), (TextShadowCell{' ', 0}));
  EXPECT_EQ(ShadowCell(s.canvas, 29, 80), (TextShadowCell{' ', 0}));
  ExpectCursor(s, 29, 1);
}

// --- Ctrl+C and Ctrl+Break ------------------------------------------------

class BreakKey : public ::testing::TestWithParam<KeyName> {};

TEST_P(BreakKey, EndsWithBreakAndStatusZero) {
  Editor ed(Keys({"abcd", kHome, N(GetParam()), "z"}));
  MoveCursor(ed.screen, 3, 1);
  SetColors(ed.screen, 14, 1);
  int status = -1;
  try {
    ed.Read();
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ed.host.keysLeft(), 0u);
  ExpectedScreen want;
  want.Put(3, 1, "abcd*Break*", 14, 1).Put(4, 1, "Hit any key to return to system", 7, 0);
  testing::ExpectScreen(ed.screen, want);
}

INSTANTIATE_TEST_SUITE_P(LineEditor, BreakKey, ::testing::Values(KeyName::CtrlC, KeyName::CtrlBreak));

TEST(LineEditor, BreakOnAnEmptyLineFollowsThePrompt) {
  Editor ed(Keys({C('C'), kEnter}));
  MoveCursor(ed.screen, 10, 5);
  EXPECT_THROW(ed.Read("Go"), ProgramEnd);
  EXPECT_EQ(Chars(ed.screen, 10, 5, 10), "Go*Break* ");
  EXPECT_EQ(Chars(ed.screen, 11, 1, 31), "Hit any key to return to system");
}

}  // namespace
}  // namespace trilloben
