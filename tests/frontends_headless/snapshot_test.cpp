/*
 * Checks the text that SnapshotText makes from a Screen, a RunOutcome and a beep count. After
 * seven header lines come sections, each with a title line and one line per row: characters,
 * foreground and background for a text screen, or characters, foreground and pixels for a graphics
 * screen. One test compares a whole snapshot, the others pick lines by index.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/headless.h"

namespace trilloben {
namespace {

// getline drops the line ends, and a final "\n" adds no empty entry, so the size is the true line
// count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Rows(int count, const std::string& row) {
  std::string out;
  for (int i = 0; i < count; ++i) out += row + "\n";
  return out;
}

// Colours appear as one hex digit per cell: 14 and 10 at the top left give "ea". The header
// instead prints its numbers in decimal and unclamped, so column 81 and foreground 30 must come
// through as they are.
TEST(Snapshot, TextScreenByHand) {
  Screen s;
  TextCell(s.console, 1, 1) = Cell{'H', 14, 1, false};
  TextCell(s.console, 1, 2) = Cell{0, 10, 2, false};       // code 0 shows as a space
  TextCell(s.console, 25, 80) = Cell{1, 0, 7, true};       // ☺, blinking
  TextCell(s.console, 25, 79) = Cell{234, 15, 4, false};   // Ω
  s.console.row = 3;
  s.console.column = 81;
  s.console.foreground = 30;
  s.console.background = 9;

  const std::string blank(80, ' ');
  const std::string sevens(80, '7'), zeros(80, '0');
  const std::string header =
      "trilloben-snapshot 1\nmode text\nstate waiting\nexit 3\ncursor 3 81\ncolors 30 9\nbeeps 4\n";
  // In row 25 the last two cells give "f0" for foreground 15 and 0, and "47" for background 4 and
  // 7. The blink flag leaves no mark here.
  const std::string expected =
      header +
      "chars\n" + "H" + std::string(79, ' ') + "\n" + Rows(23, blank) + std::string(78, ' ') +
      "\u03A9\u263A\n" +
      "fg\n" + "ea" + std::string(78, '7') + "\n" + Rows(23, sevens) + std::string(78, '7') + "f0\n" +
      "bg\n" + "12" + std::string(78, '0') + "\n" + Rows(23, zeros) + std::string(78, '0') + "47\n";
  EXPECT_EQ(SnapshotText(s, RunOutcome{false, 3}, 4), expected);
}

TEST(Snapshot, HeaderOfAnEndedRun) {
  Screen s;
  const auto lines = Lines(SnapshotText(s, RunOutcome{true, 255}, 0));
  // Stops here if the text is too short, as the lines below index into it.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[2], "state ended");
  EXPECT_EQ(lines[3], "exit 255");
  EXPECT_EQ(lines[4], "cursor 1 1");
  EXPECT_EQ(lines[5], "colors 7 0");
  // Seven header lines plus three sections of a title and 25 rows, 85 in total.
  EXPECT_EQ(lines.size(), 7u + 3 * 26);
}

TEST(Snapshot, GraphicsScreenByHand) {
  Screen s;
  s.console.mode = ScreenMode::Graphics;
  s.console.row = 30;
  s.console.column = 20;
  s.console.foreground = 15;
  ShadowCell(s.canvas, 30, 1) = TextShadowCell{'Z', 12};
  ShadowCell(s.canvas, 1, 80) = TextShadowCell{219, 9};
  Pixel(s.canvas, 0, 0) = 15;
  Pixel(s.canvas, 639, 479) = 9;
  Pixel(s.canvas, 320, 240) = 10;

  const auto lines = Lines(SnapshotText(s, RunOutcome{true, 0}, 2));
  // 7 header lines, chars and 30 rows, fg and 30 rows, pixels and 480 rows.
  ASSERT_EQ(lines.size(), 7u + 31 + 31 + 481);
  EXPECT_EQ(lines[1], "mode graphics");
  EXPECT_EQ(lines[4], "cursor 30 20");
  EXPECT_EQ(lines[6], "beeps 2");
  EXPECT_EQ(lines[7], "chars");
  EXPECT_EQ(lines[8], std::string(79, ' ') + "\u2588");
  EXPECT_EQ(lines[37], "Z" + std::string(79, ' '));
  EXPECT_EQ(lines[38], "fg");
  EXPECT_EQ(lines[39], std::string(79, '0') + "9");
  EXPECT_EQ(lines[68], "c" + std::string(79, '0'));
  EXPECT_EQ(lines[69], "pixels");
  EXPECT_EQ(lines[70], "f" + std::string(639, '0'));
  EXPECT_EQ(lines[70 + 240], std::string(320, '0') + "a" + std::string(319, '0'));
  EXPECT_EQ(lines[70 + 479], std::string(639, '0') + "9");
  for (const auto& line : lines) EXPECT_NE(line, "bg");
}

}  // namespace
}  // namespace trilloben
