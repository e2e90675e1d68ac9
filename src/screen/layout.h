// Helpers for the fixed-width texts the screens are drawn with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trilloben {

// Words with runs of spaces before and after, kept as their parts: the
// console prints them as one text without building it, which a fuzz run of
// the menus did hundreds of times.
struct PaddedText {
  std::string_view words;
  int before = 0;  // a count below zero stands for none
  int after = 0;
  constexpr std::size_t size() const { return Blanks(before) + words.size() + Blanks(after); }
  // For the texts that are also given out as strings.
  std::string Text() const {
    std::string out(Blanks(before), ' ');
    out += words;
    out.append(Blanks(after), ' ');
    return out;
  }

 private:
  static constexpr std::size_t Blanks(int count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }
};

// `words` with `before` spaces in front and `after` behind.
constexpr PaddedText Padded(std::string_view words, int before, int after) {
  return {words, before, after};
}

// `words` centred in a line of `width` spaces; an odd spare space goes after.
constexpr PaddedText Centred(std::string_view words, int width) {
  const int spare = width - static_cast<int>(words.size());
  return Padded(words, spare / 2, spare - spare / 2);
}

constexpr PaddedText Spaces(int count) { return {{}, count, 0}; }

}  // namespace trilloben
