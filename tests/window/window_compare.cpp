// window_compare SHOT.ppm PICTURE.ppm CURSOR_ROW CURSOR_COLUMN
//
// Checks a screenshot of the window against a headless picture: inside the
// 4:3 monitor area the screenshot must be the picture scaled to it, outside
// it black. The cursor cell may also show the blinking cursor bar there.
// Exit 0 when they match; otherwise 1 and a line saying where they differ.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "frontends/window/window_picture.h"

namespace {

using namespace trilloben;

std::optional<ArgbImage> ReadPpm(const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  if (!(in >> magic >> width >> height >> maxval) || magic != "P6" || width <= 0 || height <= 0) return std::nullopt;
  in.get();
  const int bytes = maxval > 255 ? 2 : 1;
  std::string data(static_cast<std::size_t>(width * height * 3 * bytes), '\0');
  if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) return std::nullopt;
  ArgbImage image{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    std::uint32_t rgb[3];
    for (std::size_t c = 0; c < 3; ++c) {
      const std::size_t at = (i * 3 + c) * static_cast<std::size_t>(bytes);
      std::uint32_t v = static_cast<unsigned char>(data[at]);
      if (bytes == 2) v = (v * 256 + static_cast<unsigned char>(data[at + 1])) * 255 / static_cast<std::uint32_t>(maxval);
      else if (maxval != 255) v = v * 255 / static_cast<std::uint32_t>(maxval);
      rgb[c] = v;
    }
    image.pixels[i] = 0xFF000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
  }
  return image;
}

bool IsPaletteColour(std::uint32_t argb) {
  for (int c = 0; c < 16; ++c)
    if (PaletteArgb(c) == argb) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: window_compare SHOT.ppm PICTURE.ppm CURSOR_ROW CURSOR_COLUMN\n", stderr);
    return 2;
  }
  const auto shot = ReadPpm(argv[1]);
  const auto picture = ReadPpm(argv[2]);
  if (!shot || !picture) {
    std::fputs("window_compare: cannot read the pictures\n", stderr);
    return 2;
  }
  const PixelRect area = MonitorArea(shot->width, shot->height);
  ArgbImage expected;
  ScaleImage(*picture, area.w, area.h, expected);

  Screen cursorAt;  // only for where the cursor bar may stand
  cursorAt.console.mode = picture->height == kScreenHeight ? ScreenMode::Graphics : ScreenMode::Text;
  cursorAt.console.row = std::atoi(argv[3]);
  cursorAt.console.column = std::atoi(argv[4]);
  cursorAt.console.cursor = CursorShape::HalfBlock;  // the larger bar holds the smaller
  const PixelRect bar = TextCursor(cursorAt, area)->rect;
  const auto inBar = [&](int x, int y) { return x >= bar.x && x < bar.x + bar.w && y >= bar.y && y < bar.y + bar.h; };

  long differing = 0;
  int firstX = -1, firstY = -1;
  std::uint32_t got = 0, want = 0;
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      const std::uint32_t s = shot->pixels[static_cast<std::size_t>(y * shot->width + x)];
      const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
      const std::uint32_t e =
          inside ? expected.pixels[static_cast<std::size_t>((y - area.y) * area.w + (x - area.x))] : 0xFF000000u;
      if (s == e || (inside && inBar(x, y) && IsPaletteColour(s))) continue;
      if (differing++ == 0) { firstX = x; firstY = y; got = s; want = e; }
    }
  }
  if (differing == 0) {
    std::printf("window_compare: %dx%d window matches the %dx%d picture\n", shot->width, shot->height,
                picture->width, picture->height);
    return 0;
  }
  std::printf("window_compare: %ld pixels differ; first at (%d, %d): %06x, expected %06x\n", differing, firstX,
              firstY, got & 0xFFFFFFu, want & 0xFFFFFFu);
  return 1;
}
