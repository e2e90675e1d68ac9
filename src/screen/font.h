#pragma once

#include <array>
#include <cstdint>

namespace trilloben {

// The 8 x 16 glyphs of code page 437, in code order: 16 rows of 8 pixels
// each, the top row first, the leftmost pixel in the high bit. Generated at
// build time from the VGA console font that Debian ships.
extern const std::array<std::array<std::uint8_t, 16>, 256> kFont8x16;

}  // namespace trilloben
