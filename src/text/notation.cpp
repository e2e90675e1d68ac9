#include "text/notation.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace trilloben {
namespace {

// A decimal as its digits and the power of ten of the first: 8450 is
// {"845", 3}, 0.0045 is {"45", -3}.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros; empty for zero
  int exponent = 0;
};

// From a decimal in any of C's forms: "-8450", "0.0045", "8.45e+03".
Decimal FromText(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  const std::size_t e = text.find_first_of("eE");
  int point = -1;  // digits before the point, once it is seen
  for (; i < text.size() && i < e; ++i) {
    if (text[i] == '.') point = static_cast<int>(d.digits.size());
    else if (text[i] >= '0' && text[i] <= '9') d.digits += text[i];
  }
  if (point < 0) point = static_cast<int>(d.digits.size());
  int exponent = point - 1;
  if (e != std::string_view::npos) exponent += std::atoi(std::string(text.substr(e + 1)).c_str());
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  exponent -= static_cast<int>(lead);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return {};
  d.exponent = exponent;
  return d;
}

// The shortest decimal that reads back as the same value.
template <typename T>
Decimal Shortest(T value) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return FromText(std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
}

Decimal Rounded(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits < 1 ? 0 : digits - 1, value);
  return FromText(text);
}

// The digits with the point placed for a prefix of 10^power: {"845", 3}
// at power 3 is "8.45".
std::string Placed(const Decimal& d, int power) {
  if (d.digits.empty()) return "0";
  const int point = d.exponent - power + 1;  // digits before the point
  std::string text;
  if (point <= 0) {
    text = "0." + std::string(static_cast<std::size_t>(-point), '0') + d.digits;
  } else if (static_cast<std::size_t>(point) >= d.digits.size()) {
    text = d.digits + std::string(static_cast<std::size_t>(point) - d.digits.size(), '0');
  } else {
    text = d.digits.substr(0, static_cast<std::size_t>(point)) + "." +
           d.digits.substr(static_cast<std::size_t>(point));
  }
  return (d.negative ? "-" : "") + text;
}

struct Prefix {
  int power;
  std::string_view symbol;
};

constexpr Prefix kPrefixes[] = {{9, "G"}, {6, "M"}, {3, "k"}, {0, ""},
                                {-3, "m"}, {-6, "\u00b5"}, {-9, "n"}, {-12, "p"}};

// The prefixes a unit takes, from the largest. Hertz take none below the
// unit ("mHz" reads too much like "MHz"); seconds none above it (3600 s);
// farads none between µ and the unit (engineers write 10000 µF).
bool Takes(std::string_view unit, int power) {
  if (unit == "Hz") return power >= 0 && power <= 9;
  if (unit == "s") return power <= 0 && power >= -12;
  if (unit == "F") return power == 0 || (power >= -12 && power <= -6);
  if (unit == "ohm") return power >= 0 && power <= 9;
  if (unit == "%" || unit == "W" || unit == "%/V" || unit == "ppm/°C" || unit == "°C") return power == 0;
  return power >= -12 && power <= 9;
}

std::string Symbol(std::string_view unit) {
  if (unit == "ohm") return "\u03a9";
  return std::string(unit);
}

std::string WithPrefix(const Decimal& d, std::string_view unit) {
  const std::string symbol = Symbol(unit);
  const std::string gap = symbol.empty() ? "" : " ";
  if (d.digits.empty()) return "0" + gap + symbol;
  // The largest prefix the value reaches; below every prefix, the smallest.
  const Prefix* chosen = nullptr;
  for (const Prefix& p : kPrefixes) {
    if (!Takes(unit, p.power)) continue;
    chosen = &p;
    if (d.exponent >= p.power) break;
  }
  if (chosen == nullptr) return Placed(d, 0) + gap + symbol;
  if (symbol.empty() && chosen->symbol.empty()) return Placed(d, 0);
  return Placed(d, chosen->power) + " " + std::string(chosen->symbol) + symbol;
}

// Not a figure a part or a circuit can have; said, not printed as one.
std::string NotANumber(double value, std::string_view unit) {
  const std::string symbol = Symbol(unit);
  return std::string(std::isnan(value) ? "not a number" : value < 0 ? "-infinite" : "infinite") +
         (symbol.empty() ? "" : " " + symbol);
}

}  // namespace

std::string PartValueText(double value, std::string_view unit) {
  if (!std::isfinite(value)) return NotANumber(value, unit);
  return WithPrefix(Shortest(value), unit);
}

std::string PartValueText(float value, std::string_view unit) {
  if (!std::isfinite(value)) return NotANumber(value, unit);
  return WithPrefix(Shortest(value), unit);
}

std::string FigureText(double value, std::string_view unit, int digits) {
  if (!std::isfinite(value)) return NotANumber(value, unit);
  return WithPrefix(Rounded(value, digits), unit);
}

std::string PercentText(double fraction, int digits) {
  if (!std::isfinite(fraction)) return NotANumber(fraction, "%");
  // Below 1 % the digits count from the first one: 0.5 %, not 0.500 %.
  return Placed(Rounded(fraction * 100, digits), 0) + " %";
}

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  return width;
}

std::string PadRight(std::string text, std::size_t width) {
  const std::size_t has = DisplayWidth(text);
  if (has < width) text.append(width - has, ' ');
  return text;
}

}  // namespace trilloben
