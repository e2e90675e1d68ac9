// Code page 437 and Unicode: one table, shared by snapshots, the terminal,
// key files and the window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/utf8.h"

namespace trilloben {

extern const std::array<char32_t, 256> kCp437ToUnicode;

inline char32_t Cp437ToUnicode(std::uint8_t code) { return kCp437ToUnicode[code]; }
// The code that shows `ch`, if code page 437 has it (codes 1-255).
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// Code page 437 text as UTF-8, code 0 as a space.
std::string Cp437ToUtf8(std::string_view cp437);
// UTF-8 text in code page 437; a character it has no code for, or a byte
// that is not UTF-8, becomes `missing`.
std::string Utf8ToCp437(std::string_view utf8, char missing = '?');

}  // namespace trilloben
