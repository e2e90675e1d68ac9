/*
 * Checks the path from a Screen through RenderPicture and WritePng to a PNG file, read back with
 * ReadPng and compared pixel by pixel. Text screens are judged against the font and palette tables
 * and against fixed RGB values, graphics screens against single canvas pixels. The last test
 * covers a path that can't be written.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "frontends/headless/headless.h"
#include "picture_reader.h"
#include "screen/font.h"

namespace trilloben {
namespace {

namespace fs = std::filesystem;

using testing::ReadPng;
using testing::RgbAt;

// The process id keeps test processes running at the same time from overwriting each other's
// files.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("trilloben-picture-" + std::to_string(getpid()) + "-" + name);
}

bool SameRgb(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Every pixel of a cell (row, column from 1) as the font and the cell's colours say.
void ExpectCell(const Picture& p, int row, int column, std::uint8_t ch, int fg, int bg) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The top bit of a font byte is the leftmost pixel, so 0x80 moves right as x grows.
      const bool on = (kFont8x16[ch][static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      const Rgb want = kPalette[static_cast<std::size_t>(on ? fg : bg)];
      // Cells count from 1 and pixels from 0: cell (25, 80) starts at x = 632, y = 384.
      const Rgb got = RgbAt(p, (column - 1) * 8 + x, (row - 1) * 16 + y);
      ASSERT_TRUE(SameRgb(got, want)) << "cell " << row << "," << column << " pixel " << x << "," << y;
    }
  }
}

TEST(Picture, TextScreenWrittenAndReadBack) {
  Screen s;
  TextCell(s.console, 1, 1) = Cell{' ', 15, 4, false};
  TextCell(s.console, 2, 3) = Cell{219, 12, 1, false};  // the full block
  TextCell(s.console, 3, 1) = Cell{219, 10, 0, true};   // blinking, shown steady
  TextCell(s.console, 25, 80) = Cell{'A', 14, 6, false};
  s.console.cursor = CursorShape::Underline;  // a picture shows no cursor
  s.console.row = 4;
  s.console.column = 1;

  const fs::path file = TempFile("text.png");
  WritePng(RenderPicture(s), file);
  const Picture p = ReadPng(file);
  // Removed before the assertions, so a wrong size doesn't leave the file behind.
  fs::remove(file);
  // 80 columns of 8 pixels by 25 rows of 16.
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);

  // A space is all background, the full block all foreground.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_TRUE(SameRgb(RgbAt(p, x, y), Rgb{170, 0, 0}));
      // Row 2, column 3 starts at pixel (16, 16).
      EXPECT_TRUE(SameRgb(RgbAt(p, 16 + x, 16 + y), Rgb{255, 85, 85}));
      EXPECT_TRUE(SameRgb(RgbAt(p, x, 32 + y), Rgb{85, 255, 85}));
      EXPECT_TRUE(SameRgb(RgbAt(p, x, 48 + y), Rgb{0, 0, 0}));  // under the cursor
    }
  ExpectCell(p, 25, 80, 'A', 14, 6);
  // A cell nobody wrote is a space in colour 7 on 0.
  ExpectCell(p, 10, 40, ' ', 7, 0);
}

// Canvas pixels map one to one onto the picture. The black neighbour at (6, 7) shows that a set
// pixel doesn't spread.
TEST(Picture, GraphicsScreenIsItsCanvas) {
  Screen s;
  s.console.mode = ScreenMode::Graphics;
  Pixel(s.canvas, 5, 7) = 14;
  Pixel(s.canvas, 639, 479) = 1;
  const fs::path file = TempFile("graphics.png");
  WritePng(RenderPicture(s), file);
  const Picture p = ReadPng(file);
  fs::remove(file);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  EXPECT_TRUE(SameRgb(RgbAt(p, 5, 7), Rgb{255, 255, 85}));
  EXPECT_TRUE(SameRgb(RgbAt(p, 639, 479), Rgb{0, 0, 170}));
  EXPECT_TRUE(SameRgb(RgbAt(p, 0, 0), Rgb{0, 0, 0}));
  EXPECT_TRUE(SameRgb(RgbAt(p, 6, 7), Rgb{0, 0, 0}));
}

// The directory is missing, so the write must throw, and the message must name the path.
TEST(Picture, UnwritableFileIsAClearError) {
  Screen s;
  try {
    WritePng(RenderPicture(s), "/nonexistent-dir/x.png");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/x.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace trilloben
