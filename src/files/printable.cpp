#include "files/printable.h"

namespace trilloben {

namespace {

// The length of the well-formed UTF-8 sequence at text[i] (no overlong
// form, no surrogate, nothing past U+10FFFF), 0 when the byte starts none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size() || at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((at(k) & 0xC0) != 0x80) return 0;
  return length;
}

// A control character (C0, DEL, or a C1 control, which some terminals obey
// as well) of the sequence at text[i].
bool IsControl(std::string_view text, std::size_t i, std::size_t length) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (length == 1) return byte < 0x20 || byte == 0x7F;
  return length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// The next character of `text` made safe: itself, or '?' for a control
// character or a byte that is not valid UTF-8. Advances `i`.
std::string_view NextShown(std::string_view text, std::size_t& i) {
  const std::size_t length = SequenceLength(text, i);
  if (length == 0 || IsControl(text, i, length)) {
    i += length == 0 ? 1 : length;
    return "?";
  }
  const std::string_view shown = text.substr(i, length);
  i += length;
  return shown;
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (out.size() >= maxBytes) {
      out += "...";
      break;
    }
    out += NextShown(text, i);
  }
  return out;
}

std::string PrintableLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      out += '\n';
      ++i;
    } else if (text[i] == '\r') {
      ++i;
    } else {
      out += NextShown(text, i);
    }
  }
  return out;
}

}  // namespace trilloben
