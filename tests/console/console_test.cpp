#include "screen/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/program_end.h"
#include "test_support.h"

namespace trilloben {
namespace {

using testing::ExpectedScreen;
using testing::MakeScreen;

TEST(Console, BarOnRow25ScrollsRows1To24) {
  auto run = MakeScreen();
  Screen& s = run->screen;
  SetColors(s, 0, 3);
  ClearScreen(s);
  MoveCursor(s, 2, 1);
  PutText(s, "header");
  SetColors(s, 15, 1);
  MoveCursor(s, 25, 1);
  PutText(s, std::string(80, '='));
  EXPECT_EQ(s.console.row, 24);
  EXPECT_EQ(s.console.column, 1);
  ExpectedScreen want(0, 3);
  want.Put(1, 1, "header", 0, 3).FillRow(24, 15, 1).Put(25, 1, std::string(80, '='), 15, 1);
  testing::ExpectScreen(s, want);
}

TEST(Console, FullRowLeavesTheCursorPending) {
  auto run = MakeScreen();
  Screen& s = run->screen;
  MoveCursor(s, 3, 1);
  PutTextInline(s, std::string(80, 'a'));
  EXPECT_EQ(s.console.row, 3);
  EXPECT_EQ(s.console.column, 81);
  PutTextInline(s, "b");
  EXPECT_EQ(s.console.row, 4);
  EXPECT_EQ(s.console.column, 2);
}

TEST(Console, FitCheckMovesAnItemThatDoesNotFit) {
  auto run = MakeScreen();
  Screen& s = run->screen;
  MoveCursor(s, 5, 78);
  PutTextInline(s, "abc");
  EXPECT_EQ(s.console.row, 5);
  EXPECT_EQ(s.console.column, 81);
  MoveCursor(s, 7, 78);
  PutTextInline(s, "abcde");
  EXPECT_EQ(s.console.row, 8);
  EXPECT_EQ(s.console.column, 6);
}

// A text longer than the rest of its row goes on in column 1 of the next,
// and on the last row first scrolls the screen, in its one colour throughout.
TEST(Console, LongTextGoesOnBelowAndScrolls) {
  auto run = MakeScreen();
  Screen& s = run->screen;
  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('a' + i % 26);
  SetColors(s, 14, 2);
  MoveCursor(s, 23, 1);
  PutTextInline(s, text);
  EXPECT_EQ(s.console.row, 24);
  EXPECT_EQ(s.console.column, 41);
  ExpectedScreen want;
  want.Put(22, 1, text.substr(0, 80), 14, 2)
      .Put(23, 1, text.substr(80, 80), 14, 2)
      .Fill(24, 1, 80, 14, 2)  // the scroll's new row, blank in the current colours
      .Put(24, 1, text.substr(160), 14, 2);
  testing::ExpectScreen(s, want);

  // The graphics screen: glyphs in the pen's colour, the text grid's last row.
  SetScreenMode(s, 12);
  SetForeground(s, 10);
  MoveCursor(s, 29, 61);
  PutTextInline(s, text.substr(0, 20));
  PutTextInline(s, text.substr(20, 100));
  EXPECT_EQ(s.console.row, 29);
  EXPECT_EQ(s.console.column, 21);
  // The second item did not fit: a line end first, then one more scroll.
  const auto at = [&](int i) { return TextShadowCell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), 10}; };
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(ShadowCell(s.canvas, 27, column), column > 60 ? at(column - 61) : TextShadowCell{}) << column;
    EXPECT_EQ(ShadowCell(s.canvas, 28, column), at(column + 19)) << column;
    EXPECT_EQ(ShadowCell(s.canvas, 29, column), column <= 20 ? at(column + 99) : TextShadowCell{}) << column;
  }
}

// A text given in parts (padding, repeated characters, words) prints as the
// whole text does: the fit check, the wraps and the scrolls over its whole
// length, on either screen.
TEST(Console, TextInPartsPrintsAsTheWholeText) {
  struct Case {
    int mode, row, column;
    PaddedText padded;
    std::vector<TextRun> runs;  // printed after the padded text
  };
  const Case cases[] = {
      {0, 3, 1, Padded("MAIN MENU", 14, 15), {{"", 1, 201}, {"", 41, 205}, {"", 1, 187}}},
      {0, 5, 70, Padded("does not fit", 2, 3), {{"(", 0}, {"1", 0}, {") ", 0}, {"label", 30}}},
      {0, 24, 60, Spaces(130), {{"words", 170, '-'}, {"", 0}, {"end", 2, 'x'}}},
      {0, 25, 1, Centred("bar", 80), {{"", 81, '='}}},
      {0, 9, 1, Padded("", -4, -1), {{"", -3, '*'}, {"w", 0}}},
      {12, 29, 61, Padded("graphics", 5, 90), {{"", 3, 219}, {"glyphs", 75}}},
      {12, 1, 80, Padded("x", 0, 0), {{"", 200, 'o'}}},
  };
  for (const Case& c : cases) {
    auto inParts = MakeScreen();
    auto whole = MakeScreen();
    std::string runsText;
    for (const TextRun& run : c.runs) runsText += std::string(run.words) + std::string(std::max(run.count, 0), static_cast<char>(run.ch));
    for (Screen* s : {&inParts->screen, &whole->screen}) {
      SetScreenMode(*s, c.mode);
      if (c.mode == 0) SetColors(*s, 14, 1);
      MoveCursor(*s, c.row, c.column);
    }
    PutText(inParts->screen, c.padded);
    PutRuns(inParts->screen, c.runs);
    PutText(whole->screen, c.padded.Text());
    PutText(whole->screen, runsText);
    const std::string where = "case at row " + std::to_string(c.row) + ", column " + std::to_string(c.column);
    EXPECT_EQ(inParts->screen.console.cells, whole->screen.console.cells) << where;
    EXPECT_EQ(inParts->screen.canvas.text, whole->screen.canvas.text) << where;
    EXPECT_EQ(inParts->screen.canvas.pixels, whole->screen.canvas.pixels) << where;
    EXPECT_EQ(inParts->screen.console.row, whole->screen.console.row) << where;
    EXPECT_EQ(inParts->screen.console.column, whole->screen.console.column) << where;
  }
}

TEST(Console, BackgroundNineShowsAsBlue) {
  auto run = MakeScreen();
  Screen& s = run->screen;
  SetColors(s, 14, 9);
  PutTextInline(s, "x");
  EXPECT_EQ(TextCell(s.console, 1, 1), (Cell{'x', 14, 1, false}));
  SetColors(s, 17, 0);
  PutTextInline(s, "y");
  EXPECT_EQ(TextCell(s.console, 1, 2), (Cell{'y', 1, 0, true}));
}

TEST(Console, FatalStopReportsAndEndsWith255) {
  auto run = MakeScreen("x");
  Screen& s = run->screen;
  MoveCursor(s, 3, 1);
  try {
    FatalStop(s, "Path not found", 0x0310'0001);
    FAIL() << "FatalStop returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 255);
  }
  ExpectedScreen want;
  want.Put(4, 1, "Path not found in module QUORVELT at address 0310:0001", 7, 0)
      .Put(6, 1, "Hit any key to return to system", 7, 0);
  testing::ExpectScreen(s, want);
  EXPECT_EQ(s.console.row, 7);
  EXPECT_EQ(run->host->keysLeft(), 0u);
}

TEST(Console, IllegalArgumentsStopTheProgram) {
  auto run = MakeScreen("x");
  EXPECT_THROW(MoveCursor(run->screen, 26, 1), ProgramEnd);
}

}  // namespace
}  // namespace trilloben
