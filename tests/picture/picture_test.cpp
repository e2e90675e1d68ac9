// The picture layer: the one renderer of the screen against the font's own
// rows, text drawn into pictures, and PNG files read back through libpng.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "files/output_file.h"
#include "picture/picture.h"
#include "picture/png.h"
#include "picture_reader.h"
#include "screen/font.h"
#include "temp_dir.h"

namespace trilloben {
namespace {

namespace fs = std::filesystem;

using testing::ReadPng;
using testing::ReadPngBytes;
using testing::RgbAt;

// The letter A of the 8 x 16 font, row by row as the font draws it.
const std::vector<std::string> kLetterA = {
    "........", "........", "...#....", "..###...", ".##.##..", "##...##.", "##...##.", "#######.",
    "##...##.", "##...##.", "##...##.", "##...##.", "........", "........", "........", "........",
};


bool SameRgb(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Every pixel of a cell (row, column from 1) as the font's rows and the cell's colours say.
void ExpectCell(const Picture& p, int row, int column, std::uint8_t ch, int fg, int bg) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = (kFont8x16[ch][static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      const Rgb want = kPalette[static_cast<std::size_t>(on ? fg : bg)];
      const Rgb got = RgbAt(p, (column - 1) * 8 + x, (row - 1) * 16 + y);
      ASSERT_TRUE(SameRgb(got, want)) << "cell " << row << "," << column << " pixel " << x << "," << y;
    }
  }
}

TEST(Glyph, TheLetterAIsDrawnAsTheFontsRows) {
  std::vector<std::string> drawn(16, std::string(8, '?'));
  DrawGlyph('A', 100, 50, [&](int x, int y, bool ink) {
    ASSERT_TRUE(x >= 100 && x < 108 && y >= 50 && y < 66) << x << "," << y;
    drawn[static_cast<std::size_t>(y - 50)][static_cast<std::size_t>(x - 100)] = ink ? '#' : '.';
  });
  EXPECT_EQ(drawn, kLetterA);
}

Screen TextScreenWithCells() {
  Screen s;
  TextCell(s.console, 1, 1) = Cell{' ', 15, 4, false};
  TextCell(s.console, 2, 3) = Cell{219, 12, 1, false};  // the full block
  TextCell(s.console, 3, 1) = Cell{219, 10, 0, true};   // blinking
  TextCell(s.console, 25, 80) = Cell{'A', 14, 6, false};
  s.console.cursor = CursorShape::Underline;  // a picture shows no cursor
  s.console.row = 4;
  s.console.column = 1;
  return s;
}

TEST(RenderPicture, TextCellsAreTheirGlyphsInTheirColours) {
  const Picture p = RenderPicture(TextScreenWithCells());
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);
  ASSERT_EQ(p.rgb.size(), 640u * 400u * 3u);
  // A space is all background, the full block all foreground; blinking is steady.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_TRUE(SameRgb(RgbAt(p, x, y), Rgb{170, 0, 0}));
      EXPECT_TRUE(SameRgb(RgbAt(p, 16 + x, 16 + y), Rgb{255, 85, 85}));
      EXPECT_TRUE(SameRgb(RgbAt(p, x, 32 + y), Rgb{85, 255, 85}));
      EXPECT_TRUE(SameRgb(RgbAt(p, x, 48 + y), Rgb{0, 0, 0}));  // under the cursor
    }
  // The last cell: A in yellow on brown, as the font's rows say.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const Rgb want = kLetterA[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#'
                           ? Rgb{255, 255, 85} : Rgb{170, 85, 0};
      EXPECT_TRUE(SameRgb(RgbAt(p, 632 + x, 384 + y), want)) << x << "," << y;
    }
  ExpectCell(p, 10, 40, ' ', 7, 0);
}

TEST(RenderPicture, EveryCharacterInEveryColourPairIsItsGlyph) {
  Screen s;
  for (std::size_t i = 0; i < s.console.cells.size(); ++i)
    s.console.cells[i] = Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 16),
                              static_cast<std::uint8_t>((i / 16) % 8), false};
  const Picture p = RenderPicture(s);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const Cell& c = TextCell(s.console, row, column);
      ExpectCell(p, row, column, c.ch, c.fg, c.bg);
    }
}

TEST(RenderScreenPixels, BlinkingCellsShowOnlyTheirBackgroundInTheOffHalf) {
  const Screen s = TextScreenWithCells();
  for (const bool shown : {true, false}) {
    std::vector<int> colours(640 * 400, -1);
    RenderScreenPixels(s, shown, [&](int x, int y, int colour) {
      colours[static_cast<std::size_t>(y * 640 + x)] = colour;
    });
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(colours[static_cast<std::size_t>((32 + y) * 640 + x)], shown ? 10 : 0);
        EXPECT_EQ(colours[static_cast<std::size_t>((16 + y) * 640 + 16 + x)], 12);  // not blinking
      }
    EXPECT_EQ(std::count(colours.begin(), colours.end(), -1), 0) << "every pixel is stored";
  }
}

TEST(RenderPicture, TheGraphicsScreenIsItsCanvas) {
  Screen s;
  s.console.mode = ScreenMode::Graphics;
  for (int x = 0; x < 16; ++x) Pixel(s.canvas, x, 7) = static_cast<std::uint8_t>(x);
  Pixel(s.canvas, 639, 479) = 1;
  const Picture p = RenderPicture(s);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  for (int x = 0; x < 16; ++x) EXPECT_TRUE(SameRgb(RgbAt(p, x, 7), kPalette[static_cast<std::size_t>(x)]));
  EXPECT_TRUE(SameRgb(RgbAt(p, 639, 479), Rgb{0, 0, 170}));
  EXPECT_TRUE(SameRgb(RgbAt(p, 0, 0), Rgb{0, 0, 0}));
}

TEST(DrawText, OnlyTheInkIsDrawnAndWhatFallsOffIsSkipped) {
  const Rgb white{255, 255, 255}, ink{1, 2, 3};
  Picture p = FilledPicture(20, 20, white);
  DrawText(p, -4, 10, "AA", ink);  // the first A half off the left, both cut at the bottom
  // Row 7 of A is "#######.": the first A's columns 4-7 land on x 0-3, the second's on x 4-11.
  const std::string want7 = "###.#######.........";
  // Row 2 is "...#....": only the second A's ink (x 7) shows.
  const std::string want2 = ".......#............";
  for (int x = 0; x < 20; ++x) {
    EXPECT_TRUE(SameRgb(RgbAt(p, x, 17), want7[static_cast<std::size_t>(x)] == '#' ? ink : white)) << x;
    EXPECT_TRUE(SameRgb(RgbAt(p, x, 12), want2[static_cast<std::size_t>(x)] == '#' ? ink : white)) << x;
    EXPECT_TRUE(SameRgb(RgbAt(p, x, 9), white)) << x;
  }
  EXPECT_EQ(TextWidth("AA"), 16);
}

TEST(Png, PicturesComeBackPixelForPixel) {
  for (const Screen& s : {TextScreenWithCells(), [] {
         Screen g;
         g.console.mode = ScreenMode::Graphics;
         for (int i = 0; i < 640 * 480; i += 7) g.canvas.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 16);
         return g;
       }()}) {
    const Picture picture = RenderPicture(s);
    const std::string bytes = EncodePng(picture);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const Picture back = ReadPngBytes(bytes);
    EXPECT_EQ(back.width, picture.width);
    EXPECT_EQ(back.height, picture.height);
    EXPECT_TRUE(back.rgb == picture.rgb);

    const testing::TempDir dir("picture");
    const fs::path file = dir.path / "round-trip.png";
    WritePng(picture, file);
    EXPECT_TRUE(ReadPng(file).rgb == picture.rgb);
  }
}

TEST(Png, APictureThatCannotBeWrittenIsAOneLineErrorNamingTheFile) {
  Picture wrong = FilledPicture(4, 4, Rgb{0, 0, 0});
  wrong.rgb.pop_back();
  EXPECT_THROW(EncodePng(wrong), PngError);
  EXPECT_THROW(EncodePng(Picture{}), PngError);
  const fs::path unreachable = "/nonexistent-dir/x.png";
  const testing::TempDir dir("picture");
  const fs::path wrongFile = dir.path / "wrong.png";
  for (const auto& [picture, file] : {std::pair{wrong, wrongFile}, std::pair{RenderPicture(Screen{}), unreachable}}) {
    try {
      WritePng(picture, file);
      ADD_FAILURE() << "no error for " << file;
    } catch (const OutputError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
  EXPECT_FALSE(fs::exists(wrongFile)) << "nothing is written for a picture that cannot be encoded";
}

}  // namespace
}  // namespace trilloben
