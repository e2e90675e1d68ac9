#include "analysis/quantity.h"

#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>

#include "files/printable.h"
#include "host/no_case.h"

namespace trilloben {

namespace {

struct Prefix {
  std::string_view text;
  double factor;
};

// Longest first is not needed: every prefix is one character, µ excepted,
// and no prefix starts another.
constexpr std::array<Prefix, 11> kPrefixes{{{"p", 1e-12},
                                            {"n", 1e-9},
                                            {"u", 1e-6},
                                            {"\xC2\xB5", 1e-6},  // U+00B5 micro sign
                                            {"\xCE\xBC", 1e-6},  // U+03BC Greek mu
                                            {"m", 1e-3},
                                            {"k", 1e3},
                                            {"K", 1e3},
                                            {"M", 1e6},
                                            {"G", 1e9},
                                            {"R", 1}}};  // ohms only: 470R, 1R5

// The units' names are written in any case (1KHZ, 470OHM), as the prefix
// before them is not: m and M are not the same.
struct Spelling {
  Unit unit;
  std::string_view text;
  bool anyCase;
};

constexpr std::array<Spelling, 10> kUnitSpellings{{{Unit::Hertz, "hz", true},
                                                   {Unit::Seconds, "s", false},
                                                   {Unit::Volts, "v", true},
                                                   {Unit::Farads, "F", false},
                                                   {Unit::Ohms, "ohms", true},
                                                   {Unit::Ohms, "ohm", true},
                                                   {Unit::Ohms, "\xCE\xA9", false},      // U+03A9 omega
                                                   {Unit::Ohms, "\xE2\x84\xA6", false},  // U+2126 ohm sign
                                                   {Unit::Ohms, "R", false},
                                                   {Unit::Percent, "%", false}}};


bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t Digits(std::string_view s, std::size_t at) {
  while (at < s.size() && IsDigit(s[at])) ++at;
  return at;
}

// The end of the decimal number at the start of `s`, or 0 when there is none.
std::size_t DecimalEnd(std::string_view s) {
  std::size_t at = 0;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
  const std::size_t whole = Digits(s, at);
  std::size_t end = whole;
  std::size_t fraction = whole;
  if (end < s.size() && s[end] == '.') fraction = Digits(s, end + 1);
  const bool anyDigits = whole > at || fraction > whole + 1;
  if (!anyDigits) return 0;
  end = fraction;
  // An exponent only when digits follow it: "1e" leaves "e" over.
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    std::size_t exp = end + 1;
    if (exp < s.size() && (s[exp] == '+' || s[exp] == '-')) ++exp;
    const std::size_t expEnd = Digits(s, exp);
    if (expEnd > exp) end = expEnd;
  }
  return end;
}

// Whether a number too far from 1 for a double is too small rather than too
// large: its exponent is negative.
bool Underflows(std::string_view s) {
  const std::size_t e = s.find_first_of("eE");
  return e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
}

// A value beyond what a double holds comes back as infinity, one too close
// to zero as the least above zero, so that the message can say which.
std::optional<double> ToDouble(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range)
    return Underflows(s) ? std::numeric_limits<double>::denorm_min() : HUGE_VAL;
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

const Prefix* PrefixAt(std::string_view s, Unit unit) {
  for (const Prefix& p : kPrefixes) {
    if (p.text == "R" && unit != Unit::Ohms) continue;
    if (s.substr(0, p.text.size()) == p.text) return &p;
  }
  return nullptr;
}

bool IsUnit(std::string_view s, Unit unit) {
  if (s.empty()) return true;
  for (const Spelling& u : kUnitSpellings)
    if (u.unit == unit && (u.anyCase ? EqualsNoCase(u.text, s) : u.text == s)) return true;
  return false;
}

// The prefix standing for the decimal point: digits, prefix, digits, unit.
std::optional<double> PointPrefixed(std::string_view s, Unit unit) {
  std::size_t at = 0;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
  const std::size_t whole = Digits(s, at);
  if (whole == at) return std::nullopt;
  const Prefix* p = PrefixAt(s.substr(whole), unit);
  if (p == nullptr) return std::nullopt;
  const std::size_t fractionStart = whole + p->text.size();
  const std::size_t fractionEnd = Digits(s, fractionStart);
  if (fractionEnd == fractionStart || !IsUnit(s.substr(fractionEnd), unit)) return std::nullopt;
  // Room for any sane number of digits; longer texts are refused.
  std::array<char, 64> number{};
  const std::size_t length = fractionEnd - p->text.size();
  if (length >= number.size()) return std::nullopt;
  std::size_t n = 0;
  for (std::size_t i = 0; i < whole; ++i) number[n++] = s[i];
  number[n++] = '.';
  for (std::size_t i = fractionStart; i < fractionEnd; ++i) number[n++] = s[i];
  const auto value = ToDouble(std::string_view(number.data(), n));
  if (!value) return std::nullopt;
  return *value * p->factor;
}

std::optional<double> Plain(std::string_view s, Unit unit) {
  const std::size_t end = DecimalEnd(s);
  if (end == 0) return std::nullopt;
  const auto number = ToDouble(s.substr(0, end));
  if (!number) return std::nullopt;
  std::string_view rest = s.substr(end);
  double factor = 1;
  if (!IsUnit(rest, unit)) {
    const Prefix* p = PrefixAt(rest, unit);
    // R is the ohm's own letter, not a prefix, after a whole number.
    if (p == nullptr || p->text == "R") return std::nullopt;
    factor = p->factor;
    rest.remove_prefix(p->text.size());
    if (!IsUnit(rest, unit)) return std::nullopt;
  }
  return *number * factor;
}

std::string_view Examples(Unit unit) {
  switch (unit) {
    case Unit::Hertz: return "1000, 1k or 1kHz";
    case Unit::Seconds: return "0.001, 1m or 1ms";
    case Unit::Volts: return "9 or 9V";
    case Unit::Farads: return "1e-7, 100n or 4u7";
    case Unit::Ohms: return "4700, 4.7k, 4k7 or 470R";
    case Unit::Percent: return "50 or 50%";
    case Unit::None: break;
  }
  return "12 or 0.5";
}

}  // namespace

std::string QuotedOption(std::string_view text, std::string_view option) {
  return std::string(option) + " \"" + PrintableText(text, 60) + "\": ";
}

std::string_view UnitSymbol(Unit unit) {
  switch (unit) {
    case Unit::Hertz: return "Hz";
    case Unit::Seconds: return "s";
    case Unit::Volts: return "V";
    case Unit::Farads: return "F";
    case Unit::Ohms: return "ohm";
    case Unit::Percent: return "%";
    case Unit::None: break;
  }
  return "";
}

std::string_view OutsideSingle(double value) {
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return "the number is too large (at most 3.4e38)";
  if (value != 0 && std::fabs(value) < FLT_MIN) return "the number is too small (at least 1.2e-38, or 0)";
  return {};
}

Quantity ParseQuantity(std::string_view text, Unit unit, std::string_view option) {
  std::optional<double> value = Plain(text, unit);
  if (!value) value = PointPrefixed(text, unit);
  Quantity q;
  if (value && std::isfinite(*value)) {
    q.value = *value;
    return q;
  }
  q.error = QuotedOption(text, option);
  if (value)
    q.error += "the number is out of range";
  else
    q.error += std::string(unit == Unit::None ? "not a number" : "not a number with an optional unit") +
               " (write it like " + std::string(Examples(unit)) + ")";
  return q;
}

}  // namespace trilloben
