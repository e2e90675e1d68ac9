// Helpers for the fixed-width texts the screens are drawn with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trilloben {

// `words` with `before` spaces in front and `after` behind.
inline std::string Padded(std::string_view words, int before, int after) {
  std::string out(static_cast<std::size_t>(before), ' ');
  out += words;
  out.append(static_cast<std::size_t>(after), ' ');
  return out;
}

// `words` centred in a line of `width` spaces; an odd spare space goes after.
inline std::string Centred(std::string_view words, int width) {
  const int spare = width - static_cast<int>(words.size());
  return Padded(words, spare / 2, spare - spare / 2);
}

inline std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

}  // namespace trilloben
