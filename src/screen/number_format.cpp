#include "screen/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace trilloben {

namespace {

constexpr int kSignificantDigits = 7;
// Past this many places the exponent form takes over on either side.
constexpr int kMostWholeDigits = 7;
constexpr int kLowestLastDigitPower = -7;

struct Digits {
  std::string digits;  // d1 ... dn, no trailing zeros
  int wholeDigits = 0;  // P: digits before the point in ordinary notation
};

// A float's exact decimal expansion has at most 112 significant digits, so
// this many places after the first are all exact and the rounding below
// sees the true value, not a value already rounded once.
constexpr int kExactPlaces = 150;

// Rounds the exact decimal value of a positive finite float to seven digits,
// a dropped part of one half or more rounding up.
Digits RoundToSevenDigits(float magnitude) {
  char buf[kExactPlaces + 16];
  std::snprintf(buf, sizeof buf, "%.*e", kExactPlaces, static_cast<double>(magnitude));
  // buf: d.ddd...e±XX
  std::string all;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') all.push_back(*p);
  int power = std::atoi(p + 1);

  std::string kept = all.substr(0, kSignificantDigits);
  if (all[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      kept = "1";
      ++power;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return {kept, power + 1};
}

std::string ExponentForm(const Digits& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int exponent = d.wholeDigits - 1;
  out += exponent >= 0 ? "E+" : "E-";
  const int size = std::abs(exponent);
  if (size < 10) out += '0';
  out += std::to_string(size);
  return out;
}

std::string OrdinaryForm(const Digits& d) {
  const int n = static_cast<int>(d.digits.size());
  const int p = d.wholeDigits;
  if (p <= 0) return "." + std::string(static_cast<std::size_t>(-p), '0') + d.digits;
  if (p >= n) return d.digits + std::string(static_cast<std::size_t>(p - n), '0');
  return d.digits.substr(0, static_cast<std::size_t>(p)) + "." + d.digits.substr(static_cast<std::size_t>(p));
}

}  // namespace

std::string FormatNumber(float value) {
  // Overflow is held as an infinity rather than stopping the program, so
  // infinities (and a NaN made from them) can reach the screen: short words
  // in the sign-and-digits layout, never a digit string that looks real.
  if (std::isnan(value)) return " NAN";
  const std::string sign = value < 0 ? "-" : " ";  // -0 is not < 0
  if (std::isinf(value)) return sign + "INF";
  if (value == 0) return " 0";

  const Digits d = RoundToSevenDigits(std::fabs(value));
  const int lastDigitPower = d.wholeDigits - static_cast<int>(d.digits.size());
  if (lastDigitPower < kLowestLastDigitPower || d.wholeDigits > kMostWholeDigits)
    return sign + ExponentForm(d);
  return sign + OrdinaryForm(d);
}

}  // namespace trilloben
