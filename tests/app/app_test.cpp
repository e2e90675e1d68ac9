// The driver's screens, each compared with a picture written from the
// screen tables: what is printed where, in which colours, and how the hint
// bar's line end lifts rows 2-24 by one.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace trilloben {
namespace {

using testing::ExpectedScreen;
using testing::RunKeys;

constexpr int kBlack = 0, kBlue = 1, kCyan = 3, kWhite = 7, kYellow = 14, kBright = 15;

std::string Repeat(int count, char ch) { return std::string(static_cast<std::size_t>(count), ch); }
std::string Sp(int n) { return Repeat(n, ' '); }

// A double-line frame in code page 437 with its sides in columns left and right.
void Frame(ExpectedScreen& e, int top, int bottom, int left, int right) {
  const int inside = right - left - 1;
  e.Put(top, left, "\xC9" + Repeat(inside, '\xCD') + "\xBB", kYellow, kBlue);
  for (int row = top + 1; row < bottom; ++row) {
    e.Put(row, left, "\xBA", kYellow, kBlue);
    e.Put(row, right, "\xBA", kYellow, kBlue);
  }
  e.Put(bottom, left, "\xC8" + Repeat(inside, '\xCD') + "\xBC", kYellow, kBlue);
}

ExpectedScreen TitleScreen() {
  ExpectedScreen e(kBlue, kCyan);
  e.Put(1, 1, Sp(35) + "KORVANTIS" + Sp(36), kBright, kBlue);
  e.Put(5, 21, Sp(16) + "TRILLOBEN" + Sp(16), kBright, kBlue);
  e.Put(6, 21, "Design calculator for 555 timer circuits ", kBright, kBlue);
  Frame(e, 4, 7, 20, 62);
  Frame(e, 10, 19, 20, 62);
  for (int row : {5, 6, 7}) e.Fill(row, 63, 2, kBlack, kBlack);
  e.Fill(8, 22, 43, kBlack, kBlack);
  for (int row = 12; row <= 20; ++row) e.Fill(row, 63, 2, kBlack, kBlack);
  e.Fill(20, 22, 43, kBlack, kBlack);
  const char* description[] = {
      "       This program computes the values  ", " of the components required to build a   ",
      " monostable, or astable multivibrator.   ", " The particular design used in this      ",
      " program produces a 50% duty cycle       ", " astable multivibrator.  The timing or   ",
      " frequency of the multivibrator is       ", " selected by you, the user.              "};
  for (int i = 0; i < 8; ++i) e.Put(11 + i, 21, description[i], kBright, kBlue);
  e.FillRow(24, kBright, kBlue);
  e.Put(25, 1, Sp(28) + "Press <ENTER> to continue." + Sp(26), kBright, kBlue);
  return e;
}

ExpectedScreen MainMenu() {
  ExpectedScreen e(kBlack, kCyan);
  e.Put(1, 1, Sp(32) + "ZEVA - TRILLOBEN" + Sp(32), kBright, kBlue);
  e.FillRow(24, kBright, kBlue);
  e.Put(25, 1, Sp(17) + "Make a selection from the MAIN MENU then <ENTER>." + Sp(14), kBright, kBlue);
  Frame(e, 5, 7, 20, 59);
  e.Put(6, 21, Sp(14) + "MAIN MENU" + Sp(15), kYellow, kBlue);
  for (int row = 8; row <= 16; ++row) e.Fill(row, 20, 40, kBlack, kWhite);
  for (int row = 6; row <= 17; ++row) e.Fill(row, 60, 2, kBlack, kBlack);
  e.Fill(17, 22, 40, kBlack, kBlack);
  e.Put(9, 20, Sp(6) + "(1) Astable Multivibrator." + Sp(8), kBlack, kWhite);
  e.Put(11, 20, Sp(6) + "(2) Monostable Multivibrator." + Sp(5), kBlack, kWhite);
  e.Put(13, 20, Sp(6) + "(3) End this program." + Sp(13), kBlack, kWhite);
  e.Put(15, 20, Sp(10) + "Selection is" + Sp(18), kBlack, kWhite);
  e.Fill(15, 43, 3, kBright, kBlue);
  return e;
}

ExpectedScreen InvalidSelection() {
  ExpectedScreen e(kBright, kBlue);
  e.Put(11, 15, "You must select 1, 2, or 3 from the MAIN MENU", kBright, kBlue);
  e.Put(13, 18, "Press <ENTER> to return to the MAIN MENU.", kBright, kBlue);
  return e;
}

void ExpectCursor(const testing::Run& run, int row, int column) {
  EXPECT_EQ(run.screen().console.row, row);
  EXPECT_EQ(run.screen().console.column, column);
}

TEST(Driver, TitleScreenWaitsOnTheBar) {
  auto run = RunKeys("");
  EXPECT_FALSE(run->outcome.ended);
  testing::ExpectScreen(run->screen(), TitleScreen());
  ExpectCursor(*run, 25, 55);
}

TEST(Driver, MainMenuWaitsInItsField) {
  auto run = RunKeys("anything\n");
  testing::ExpectScreen(run->screen(), MainMenu());
  ExpectCursor(*run, 15, 44);
  EXPECT_EQ(run->beeps(), 0);
}

TEST(Driver, SelectionsThatAreNotOneTwoOrThreeAreInvalid) {
  // Compared as numbers after parsing; M is an escape of the entry forms only.
  for (const char* selection : {"", "0", "4", "1.5", "-1", "M", "abc", "1.00000001", "1E999"}) {
    SCOPED_TRACE(selection);
    auto run = RunKeys(std::string("\n") + selection + "\n");
    testing::ExpectScreen(run->screen(), InvalidSelection());
    ExpectCursor(*run, 13, 59);
    EXPECT_EQ(run->beeps(), 1);
  }
}

TEST(Driver, InvalidSelectionReturnsToAFreshMenu) {
  // A 1 typed at the invalid-selection prompt selects nothing.
  auto run = RunKeys("\n7\n1\n");
  testing::ExpectScreen(run->screen(), MainMenu());
  EXPECT_EQ(run->beeps(), 1);
}

TEST(Driver, ThreeEndsWithABlueScreenAndStatusZero) {
  for (const char* selection : {"3", "3.0", "03", " 3 "}) {
    SCOPED_TRACE(selection);
    auto run = RunKeys(std::string("\n") + selection + "\n");
    EXPECT_TRUE(run->outcome.ended);
    EXPECT_EQ(run->outcome.status, 0);
    testing::ExpectScreen(run->screen(), ExpectedScreen(kBright, kBlue));
  }
}

TEST(Driver, TitleScreenIsShownOnce) {
  auto run = RunKeys("\n9\n\n");
  testing::ExpectScreen(run->screen(), MainMenu());
}

TEST(Driver, SeveralEntriesAtTheMenuAskAgainTwoRowsLower) {
  auto run = RunKeys("\n1,2\n");
  ExpectedScreen e = MainMenu();
  e.Put(15, 44, "1,2", kBright, kBlue);
  e.Put(16, 1, "Redo from start", kBright, kBlue);
  testing::ExpectScreen(run->screen(), e);
  ExpectCursor(*run, 17, 1);
}

}  // namespace
}  // namespace trilloben
