// ParseNumber on arbitrary bytes: never crashes, and gives what the number
// reader's grammar says the text's leading number is: &H hex and &O octal
// integers exactly, and a decimal form (blanks anywhere inside it, an E or D
// exponent, ended by the first character that cannot continue it) as the
// correctly rounded value of its digits, an infinity of its sign past the
// double range. The value is checked against a second, independent
// conversion of the same digits.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "screen/parse_number.h"

namespace {

using trilloben::fuzz::Check;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of the digits from `i` in `base`, when there are few enough of
// them for a 64-bit integer to hold exactly; nullopt otherwise.
std::optional<double> Integer(std::string_view t, std::size_t i, int base) {
  std::uint64_t value = 0;
  int count = 0;
  for (; i < t.size(); ++i) {
    const int d = HexDigit(t[i]);
    if (d < 0 || d >= base) break;
    if (++count > (base == 16 ? 15 : 20)) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
  }
  return static_cast<double>(value);
}

// What the decimal form at `i` reads as. Beyond the double range the second
// conversion gives no value: then only an infinity or a zero of the sign will do.
struct Expected {
  bool outOfRange = false;
  bool negative = false;
  double value = 0;
};
Expected Decimal(std::string_view t, std::size_t i) {
  auto skip = [&] {
    while (i < t.size() && IsBlank(t[i])) ++i;
  };
  Expected e;
  std::string digits;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    e.negative = t[i] == '-';
    if (e.negative) digits.push_back('-');
    ++i;
    skip();
  }
  bool anyDigit = false, point = false;
  for (; i < t.size(); ++i, skip()) {
    if (IsDigit(t[i])) anyDigit = true;
    else if (t[i] == '.' && !point) point = true;
    else break;
    digits.push_back(t[i]);
  }
  if (!anyDigit) return Expected{};
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    ++i;
    skip();
    std::string exponent = "e";
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponent.push_back(t[i++]);
    skip();
    bool any = false;
    for (; i < t.size() && IsDigit(t[i]); ++i, skip()) {
      exponent.push_back(t[i]);
      any = true;
    }
    if (any) digits += exponent;
  }
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), e.value);
  Check(end == digits.data() + digits.size(), "the oracle's own digits do not convert");
  e.outOfRange = error == std::errc::result_out_of_range;
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = trilloben::ParseNumber(text);
  Check(!std::isnan(value), "a number read as NaN");

  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  if (i < text.size() && text[i] == '&') {
    ++i;
    std::optional<double> expected = 0.0;
    if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) expected = Integer(text, i + 1, 16);
    else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) expected = Integer(text, i + 1, 8);
    else if (i < text.size() && text[i] >= '0' && text[i] <= '7') expected = Integer(text, i, 8);
    if (expected) Check(value == *expected, "&H or &O form read wrong");
    Check(value >= 0, "&H or &O form read as negative");
    return 0;
  }
  const Expected e = Decimal(text, i);
  if (e.outOfRange) {
    Check(std::isinf(value) || value == 0, "beyond the range neither infinite nor zero");
    Check(std::signbit(value) == e.negative, "beyond the range with the wrong sign");
  } else {
    Check(value == e.value, "decimal form not the correctly rounded value of its digits");
  }
  return 0;
}
