// The window's picture: the screen's own pixels, the 4:3 monitor area, the
// scaling, the cursor bar and the first window size.
#include <gtest/gtest.h>

#include "frontends/window/window_picture.h"
#include "screen/font.h"

namespace trilloben {
namespace {

std::uint32_t At(const ArgbImage& image, int x, int y) {
  return image.pixels[static_cast<std::size_t>(y * image.width + x)];
}

ArgbImage Image(int width, int height, std::vector<std::uint32_t> pixels) {
  return ArgbImage{width, height, std::move(pixels)};
}

TEST(WindowPicture, TheSixteenColoursAreThoseOfTheColourTable) {
  const std::uint32_t expected[16] = {
      0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
      0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
  Screen screen;
  screen.console.mode = ScreenMode::Graphics;
  for (int c = 0; c < 16; ++c) Pixel(screen.canvas, c, 7) = static_cast<std::uint8_t>(c);
  ArgbImage image;
  RenderScreen(screen, true, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(PaletteArgb(c), expected[c]) << c;
    EXPECT_EQ(At(image, c, 7), expected[c]) << c;
  }
  EXPECT_EQ(At(image, 16, 7), expected[0]);
}

TEST(WindowPicture, TextCellsAreTheirGlyphInTheForegroundOnTheBackground) {
  Screen screen;
  TextCell(screen.console, 2, 3) = Cell{'A', 14, 1, false};
  TextCell(screen.console, 25, 80) = Cell{219, 15, 3, false};  // full block
  ArgbImage image;
  RenderScreen(screen, true, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool set = (kFont8x16['A'][static_cast<std::size_t>(line)] & (0x80 >> bit)) != 0;
      EXPECT_EQ(At(image, 16 + bit, 16 + line), set ? PaletteArgb(14) : PaletteArgb(1));
      EXPECT_EQ(At(image, 632 + bit, 384 + line), PaletteArgb(15));
    }
  }
  EXPECT_EQ(At(image, 15, 16), PaletteArgb(0));
  EXPECT_EQ(At(image, 24, 31), PaletteArgb(0));
}

TEST(WindowPicture, BlinkingCellsShowTheirBackgroundInTheOffHalf) {
  Screen screen;
  TextCell(screen.console, 1, 1) = Cell{219, 14, 1, true};
  EXPECT_TRUE(HasBlinkingCells(screen.console));
  ArgbImage on, off;
  RenderScreen(screen, true, on);
  RenderScreen(screen, false, off);
  EXPECT_EQ(At(on, 3, 3), PaletteArgb(14));
  EXPECT_EQ(At(off, 3, 3), PaletteArgb(1));
  EXPECT_FALSE(HasBlinkingCells(Screen{}.console));
}

TEST(WindowPicture, TheMonitorAreaIsTheLargestCentred4By3Area) {
  struct Case { int w, h; PixelRect area; };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},     {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}}, {800, 800, {0, 100, 800, 600}},
      {641, 480, {0, 0, 640, 480}},     {1000, 500, {166, 0, 667, 500}},
  };
  for (const auto& c : cases) EXPECT_EQ(MonitorArea(c.w, c.h), c.area) << c.w << "x" << c.h;
}

TEST(WindowPicture, WholeScalesCopyEverySourcePixelExactly) {
  const ArgbImage source = Image(2, 2, {0xFF000000, 0xFF123456, 0xFFAA5500, 0xFFFFFFFF});
  ArgbImage same, twice;
  ScaleImage(source, 2, 2, same);
  EXPECT_EQ(same, source);
  ScaleImage(source, 4, 6, twice);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(twice, x, y), At(source, x / 2, y / 3)) << x << "," << y;
}

TEST(WindowPicture, InBetweenScalesAverageTheAreaEachPixelCovers) {
  // 5 rows to 12 (the text screen's 2.4): output row 2 covers source rows
  // 0.833 to 1.25, 40 % of row 0 and 60 % of row 1.
  const ArgbImage source = Image(1, 5, {0xFF000000, 0xFFFAFAFA, 0xFFFAFAFA, 0xFFFAFAFA, 0xFFFAFAFA});
  ArgbImage out;
  ScaleImage(source, 1, 12, out);
  EXPECT_EQ(At(out, 0, 0), 0xFF000000u);
  EXPECT_EQ(At(out, 0, 1), 0xFF000000u);
  EXPECT_EQ(At(out, 0, 2), 0xFF969696u);  // 150
  EXPECT_EQ(At(out, 0, 3), 0xFFFAFAFAu);
  // Halving averages pairs, per channel.
  ArgbImage half;
  ScaleImage(Image(2, 1, {0xFF0000C8, 0xFFC80000}), 1, 1, half);
  EXPECT_EQ(At(half, 0, 0), 0xFF640064u);
  // One colour stays that colour at any scale.
  ArgbImage flat;
  ScaleImage(Image(3, 3, std::vector<std::uint32_t>(9, 0xFF55FFFF)), 7, 11, flat);
  for (const auto p : flat.pixels) EXPECT_EQ(p, 0xFF55FFFFu);
}

TEST(WindowPicture, TheCursorBarFollowsTheLineEditorsShape) {
  Screen screen;
  screen.console.mode = ScreenMode::Graphics;
  screen.console.row = 30;
  screen.console.column = 20;
  screen.canvas.foreground = 14;
  const PixelRect monitor{0, 0, 1280, 960};
  EXPECT_FALSE(TextCursor(screen, monitor).has_value());
  screen.console.cursor = CursorShape::Underline;
  auto bar = TextCursor(screen, monitor);
  ASSERT_TRUE(bar.has_value());
  EXPECT_EQ(bar->rect, (PixelRect{304, 956, 16, 4}));
  EXPECT_EQ(bar->argb, PaletteArgb(14));
  screen.console.cursor = CursorShape::HalfBlock;
  screen.console.column = 81;  // pending after a full row: stays on the row
  bar = TextCursor(screen, PixelRect{10, 20, 640, 480});
  ASSERT_TRUE(bar.has_value());
  EXPECT_EQ(bar->rect, (PixelRect{642, 492, 8, 8}));
}

TEST(WindowPicture, OnTheTextScreenTheCursorTakesTheCellsForeground) {
  Screen screen;
  screen.console.cursor = CursorShape::Underline;
  screen.console.row = 25;
  screen.console.column = 55;
  TextCell(screen.console, 25, 55).fg = 15;
  const auto bar = TextCursor(screen, PixelRect{0, 0, 1280, 960});
  ASSERT_TRUE(bar.has_value());
  // Scan lines 398 and 399 of 400, at 2.4 rows a line.
  EXPECT_EQ(bar->rect, (PixelRect{864, 955, 16, 5}));
  EXPECT_EQ(bar->argb, PaletteArgb(15));
}

TEST(WindowPicture, TheFirstWindowIsAWholeMultipleThatFitsTheDisplay) {
  struct Case { int w, h; WindowSize size; };
  const Case cases[] = {
      {1600, 1200, {1280, 960}}, {1920, 1080, {1280, 960}}, {3840, 2160, {2560, 1920}},
      {800, 600, {640, 480}},    {640, 480, {576, 432}},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstWindowSize(c.w, c.h), c.size) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace trilloben
