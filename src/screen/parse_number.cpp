#include "screen/parse_number.h"

#include <cstdlib>
#include <string>

namespace trilloben {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// strtod is correctly rounded and gives an infinity of the right sign for a
// magnitude past the double range, so a typed 1E999 cannot stop the program.
double NearestDouble(const std::string& cleaned) { return std::strtod(cleaned.c_str(), nullptr); }

// Hex and octal read as unsigned integers of any length; octal goes through
// its bits so that strtod's hex form rounds both the same way.
double ReadHex(std::string_view text, std::size_t i) {
  std::string cleaned = "0x";
  for (; i < text.size() && IsHexDigit(text[i]); ++i) cleaned.push_back(text[i]);
  return cleaned.size() == 2 ? 0.0 : NearestDouble(cleaned);
}

double ReadOctal(std::string_view text, std::size_t i) {
  std::string bits;
  for (; i < text.size() && IsOctalDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    for (int b = 2; b >= 0; --b) bits.push_back(static_cast<char>('0' + ((digit >> b) & 1)));
  }
  if (bits.empty()) return 0.0;
  while (bits.size() % 4 != 0) bits.insert(bits.begin(), '0');
  std::string cleaned = "0x";
  for (std::size_t b = 0; b < bits.size(); b += 4) {
    int nibble = 0;
    for (std::size_t k = 0; k < 4; ++k) nibble = nibble * 2 + (bits[b + k] - '0');
    cleaned.push_back("0123456789abcdef"[nibble]);
  }
  return NearestDouble(cleaned);
}

double ReadAmpersandForm(std::string_view text, std::size_t i) {
  if (i >= text.size()) return 0.0;
  const char c = text[i];
  if (c == 'H' || c == 'h') return ReadHex(text, i + 1);
  if (c == 'O' || c == 'o') return ReadOctal(text, i + 1);
  if (IsOctalDigit(c)) return ReadOctal(text, i);
  return 0.0;
}

// Collects the decimal number into a plain string for strtod, skipping the
// blanks that may stand between any of its parts.
double ReadDecimal(std::string_view text, std::size_t i) {
  auto skipBlanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  std::string cleaned;
  // Only the leading blanks already skipped may stand before the number's
  // first part; a carriage return there is not one of them.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    cleaned.push_back(text[i++]);
    skipBlanks();
  }

  bool anyDigit = false;
  bool seenPoint = false;
  for (; i < text.size(); skipBlanks()) {
    const char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    cleaned.push_back(c);
    ++i;
  }
  if (!anyDigit) return 0.0;

  if (i < text.size() && IsExponentLetter(text[i])) {
    ++i;
    skipBlanks();
    std::string exponent = "e";
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent.push_back(text[i++]);
    bool exponentDigit = false;
    for (skipBlanks(); i < text.size() && IsDigit(text[i]); skipBlanks()) {
      exponent.push_back(text[i++]);
      exponentDigit = true;
    }
    if (exponentDigit) cleaned += exponent;
  }
  return NearestDouble(cleaned);
}

}  // namespace

double ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsLeadingBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '&') return ReadAmpersandForm(text, i + 1);
  return ReadDecimal(text, i);
}

}  // namespace trilloben
