// Reading a PNG back for the tests, through libpng's own reader.
#pragma once

#include <png.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "frontends/headless/headless.h"

namespace trilloben::testing {

// Uses libpng's simplified API: the first call fills in the size, the second decodes the pixels.
// Either failure throws with the file name and libpng's message.
inline Picture ReadPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0)
    throw std::runtime_error(std::string("cannot read ") + file.string() + ": " + image.message);
  // Set before PNG_IMAGE_SIZE, which derives three bytes per pixel from it.
  image.format = PNG_FORMAT_RGB;
  Picture p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0 means rows packed without gaps, as RgbAt expects.
  if (png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) == 0)
    throw std::runtime_error(std::string("cannot read ") + file.string() + ": " + image.message);
  return p;
}

// No bounds check. In a 640-wide picture, (5, 7) starts at byte (7 * 640 + 5) * 3 = 13455.
inline Rgb RgbAt(const Picture& p, int x, int y) {
  const auto at = static_cast<std::size_t>((y * p.width + x) * 3);
  return Rgb{p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
}

}  // namespace trilloben::testing
