// What the browser build's older C++ library lacks of C++20, so the core
// builds unchanged; the web build includes this ahead of every source.
//
// std::from_chars and std::to_chars for floating point have the same
// contract as the real ones (no locale, no leading blanks or '+', shortest
// round trip, fixed or scientific whichever is shorter, or the one asked
// for), built on strtod and snprintf.
#pragma once

#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace trilloben::charconv_floats {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the longest prefix that has the general format's form.
inline std::size_t GeneralFormLength(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const auto starts = [&](const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (starts("infinity")) return static_cast<std::size_t>(p + 8 - first);
  if (starts("inf") || starts("nan")) return static_cast<std::size_t>(p + 3 - first);
  const char* digitsStart = p;
  while (p != last && IsDigit(*p)) ++p;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p;
  }
  if (p - digitsStart == 0 || (p - digitsStart == 1 && *digitsStart == '.')) return 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    if (e != last && IsDigit(*e)) {
      while (e != last && IsDigit(*e)) ++e;
      p = e;
    }
  }
  return static_cast<std::size_t>(p - first);
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  const std::size_t n = GeneralFormLength(first, last);
  if (n == 0) return {first, std::errc::invalid_argument};
  const std::string text(first, n);
  errno = 0;
  T result;
  if constexpr (std::is_same_v<T, float>) result = std::strtof(text.c_str(), nullptr);
  else result = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) return {first + n, std::errc::result_out_of_range};
  value = result;
  return {first + n, std::errc{}};
}

// The shortest scientific digits that read back as `value`: "d.ddde+XX".
template <typename T>
std::string ShortestScientific(T value, int maxDigits) {
  char text[48];
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    if (static_cast<T>(std::strtod(text, nullptr)) == value) break;
  }
  return text;
}

// The same number written out without an exponent. A whole number shows all
// its digits: as short as the shortest digits padded with zeros, and exact.
inline std::string FixedFrom(const std::string& scientific, double value) {
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (IsDigit(scientific[i])) digits += scientific[i];
  const bool negative = scientific[0] == '-';
  std::string out = negative ? "-" : "";
  const int point = exponent + 1;  // digits before the point
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", value);
    return whole;
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value, int maxDigits) {
  std::string text;
  if (std::isnan(value)) text = std::signbit(value) ? "-nan" : "nan";
  else if (std::isinf(value)) text = value < 0 ? "-inf" : "inf";
  else if (value == 0) text = std::signbit(value) ? "-0" : "0";
  else {
    const std::string scientific = ShortestScientific(value, maxDigits);
    const std::string fixed = FixedFrom(scientific, static_cast<double>(value));
    text = fixed.size() <= scientific.size() ? fixed : scientific;
  }
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

// The shortest round trip in the format asked for; hex is not stood in for.
template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format format, int maxDigits) {
  std::string text;
  if (format == std::chars_format::hex) return {last, std::errc::invalid_argument};
  if (std::isnan(value) || std::isinf(value)) {
    return ToChars(first, last, value, maxDigits);
  } else if (format == std::chars_format::general) {
    // The shortest digits, written as %g writes them at its default
    // precision of 6: fixed for exponents from -4 to 5.
    if (value == 0) return ToChars(first, last, value, maxDigits);
    text = ShortestScientific(value, maxDigits);
    const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    if (exponent >= -4 && exponent < 6) text = FixedFrom(text, static_cast<double>(value));
  } else if (value == 0) {
    text = std::string(std::signbit(value) ? "-" : "") + (format == std::chars_format::scientific ? "0e+00" : "0");
  } else {
    text = ShortestScientific(value, maxDigits);
    if (format == std::chars_format::fixed) text = FixedFrom(text, static_cast<double>(value));
  }
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

}  // namespace trilloben::charconv_floats

// Natively only the helpers above are compiled, so tests can hold them
// against the real library.
#ifdef __EMSCRIPTEN__
namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
#endif

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return trilloben::charconv_floats::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return trilloben::charconv_floats::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return trilloben::charconv_floats::ToChars(first, last, value, 17);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return trilloben::charconv_floats::ToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return trilloben::charconv_floats::ToChars(first, last, value, format, 17);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return trilloben::charconv_floats::ToChars(first, last, value, format, 9);
}

}  // namespace std
#endif  // __EMSCRIPTEN__
