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

// A letter is read without regard to case where its case means nothing
// (k, G and R, which parts lists write both ways); m and M are not the same.
struct Prefix {
  std::string_view text;
  double factor;
  bool anyCase = false;
};

// Longest first is not needed: every prefix is one character, µ excepted,
// and no prefix starts another.
constexpr std::array<Prefix, 10> kPrefixes{{{"p", 1e-12},
                                            {"n", 1e-9},
                                            {"u", 1e-6},
                                            {"\xC2\xB5", 1e-6},  // U+00B5 micro sign
                                            {"\xCE\xBC", 1e-6},  // U+03BC Greek mu
                                            {"m", 1e-3},
                                            {"k", 1e3, true},
                                            {"M", 1e6},
                                            {"G", 1e9, true},
                                            {"R", 1, true}}};  // ohms only: 470R, 1R5

// The units' names are written in any case (1KHZ, 470OHM), as the prefix
// before them is not. The ohm's spelled names may stand apart from the
// number (330 ohms), as lists write them.
struct Spelling {
  Unit unit;
  std::string_view text;
  bool anyCase;
  bool apart = false;
};

constexpr std::array<Spelling, 10> kUnitSpellings{{{Unit::Hertz, "hz", true},
                                                   {Unit::Seconds, "s", false},
                                                   {Unit::Volts, "v", true},
                                                   {Unit::Farads, "F", false},
                                                   {Unit::Ohms, "ohms", true, true},
                                                   {Unit::Ohms, "ohm", true, true},
                                                   {Unit::Ohms, "\xCE\xA9", false, true},      // U+03A9 omega
                                                   {Unit::Ohms, "\xE2\x84\xA6", false, true},  // U+2126 ohm sign
                                                   {Unit::Ohms, "R", true},
                                                   {Unit::Percent, "%", false}}};

// What a value file's list takes: the parts-list forms, with no sign, no
// exponent and no prefix below one (a list's 10m is a slip for mega more
// likely than ten milliohms).
struct Forms {
  bool signAndExponent = true;
  bool prefixesBelowOne = true;
};
constexpr Forms kCommandLine{};
constexpr Forms kPartsList{false, false};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }


bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t Digits(std::string_view s, std::size_t at) {
  while (at < s.size() && IsDigit(s[at])) ++at;
  return at;
}

std::size_t SignEnd(std::string_view s, Forms forms) {
  return forms.signAndExponent && !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
}

// The end of the decimal number at the start of `s`, or 0 when there is none.
std::size_t DecimalEnd(std::string_view s, Forms forms) {
  const std::size_t at = SignEnd(s, forms);
  const std::size_t whole = Digits(s, at);
  std::size_t end = whole;
  std::size_t fraction = whole;
  if (end < s.size() && s[end] == '.') fraction = Digits(s, end + 1);
  const bool anyDigits = whole > at || fraction > whole + 1;
  if (!anyDigits) return 0;
  end = fraction;
  // An exponent only when digits follow it: "1e" leaves "e" over.
  if (forms.signAndExponent && end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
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

const Prefix* PrefixAt(std::string_view s, Unit unit, Forms forms) {
  for (const Prefix& p : kPrefixes) {
    if (p.text == "R" && unit != Unit::Ohms) continue;
    if (p.factor < 1 && !forms.prefixesBelowOne) continue;
    const std::string_view head = s.substr(0, p.text.size());
    if (p.anyCase ? EqualsNoCase(head, p.text) : head == p.text) return &p;
  }
  return nullptr;
}

bool IsSpelledUnit(std::string_view s, Unit unit, bool spelledOnly = false) {
  for (const Spelling& u : kUnitSpellings) {
    if (u.unit != unit || (spelledOnly && !u.apart)) continue;
    std::string_view name = s;
    if (u.apart)
      while (!name.empty() && Blank(name.front())) name.remove_prefix(1);
    if (u.anyCase ? EqualsNoCase(u.text, name) : u.text == name) return true;
  }
  return false;
}

bool IsUnit(std::string_view s, Unit unit) { return s.empty() || IsSpelledUnit(s, unit); }

// The prefix standing for the decimal point: digits, prefix, digits, unit.
// A resistance may leave out the digits before it, as parts lists write
// R47 and K47.
std::optional<double> PointPrefixed(std::string_view s, Unit unit, Forms forms) {
  const std::size_t at = SignEnd(s, forms);
  const std::size_t whole = Digits(s, at);
  if (whole == at && (unit != Unit::Ohms || at != 0)) return std::nullopt;
  const Prefix* p = PrefixAt(s.substr(whole), unit, forms);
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

std::optional<double> Plain(std::string_view s, Unit unit, Forms forms) {
  const std::size_t end = DecimalEnd(s, forms);
  if (end == 0) return std::nullopt;
  const auto number = ToDouble(s.substr(0, end));
  if (!number) return std::nullopt;
  std::string_view rest = s.substr(end);
  double factor = 1;
  if (!IsUnit(rest, unit)) {
    const Prefix* p = PrefixAt(rest, unit, forms);
    if (p == nullptr) return std::nullopt;
    factor = p->factor;
    rest.remove_prefix(p->text.size());
    // R is the ohm's own letter, not a prefix, after a whole number: only a
    // spelled name may follow it (470R ohm).
    if (p->text == "R" ? !IsSpelledUnit(rest, unit, true) : !IsUnit(rest, unit)) return std::nullopt;
  }
  return *number * factor;
}

std::optional<double> Read(std::string_view text, Unit unit, Forms forms) {
  std::optional<double> value = Plain(text, unit, forms);
  if (!value) value = PointPrefixed(text, unit, forms);
  return value;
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
  const std::optional<double> value = Read(text, unit, kCommandLine);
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

std::optional<double> ParseListResistance(std::string_view text) {
  const std::optional<double> value = Read(text, Unit::Ohms, kPartsList);
  if (!value || !std::isfinite(*value) || !(*value > 0)) return std::nullopt;
  return value;
}

}  // namespace trilloben
