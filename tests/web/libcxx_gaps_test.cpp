// The browser build reads and prints floating point through stand-ins for
// std::from_chars and std::to_chars; natively they must agree with the real
// ones character for character, so the page's numbers are the command line's.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "frontends/web/libcxx_gaps.h"

namespace trilloben {
namespace {

template <typename T>
std::string Real(T v) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}
template <typename T>
std::string StandIn(T v, int digits) {
  char text[64];
  return std::string(text, charconv_floats::ToChars(text, text + sizeof text, v, digits).ptr);
}

TEST(LibcxxGaps, ToCharsPrintsWhatTheRealOnePrints) {
  const double doubles[] = {0.0, -0.0, 1, 100, 1e6, 1e7, 123456789012, 1e21, 1e22, 0.001, 1e-4,
                            1e-5, 4.7e-6, 8200.000000000001, 0.1 + 0.2, 5e-324, 1.7976931348623157e308,
                            -2.5, 1e300, 123.456};
  for (double v : doubles) EXPECT_EQ(StandIn(v, 17), Real(v)) << Real(v);
  const float floats[] = {0.0f, 1000.0f, 8200.001f, 0.001f, 1e-7f, 4.7e-6f, 3.4028235e38f,
                          1.0e-45f, 0.1f, 16777216.0f, 1e10f, 0.00025f};
  for (float v : floats) EXPECT_EQ(StandIn(v, 9), Real(v)) << Real(v);

  std::mt19937_64 random(20261224);
  for (int i = 0; i < 20000; ++i) {
    const double d = std::bit_cast<double>(random());
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(StandIn(d, 17), Real(d));
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(StandIn(f, 9), Real(f));
  }
}

template <typename T>
std::string Real(T v, std::chars_format format) {
  char text[400];
  return std::string(text, std::to_chars(text, text + sizeof text, v, format).ptr);
}
template <typename T>
std::string StandIn(T v, std::chars_format format, int digits) {
  char text[400];
  return std::string(text, charconv_floats::ToChars(text, text + sizeof text, v, format, digits).ptr);
}

TEST(LibcxxGaps, ToCharsInAFormatPrintsWhatTheRealOnePrints) {
  const double doubles[] = {0.0, -0.0, 1, 100, 1e6, 1e7, 123456789012, 1e21, 1e22, 0.001, 1e-4, 1e-5,
                            4.7e-6, 8450, 8200.000000000001, 0.1 + 0.2, 5e-324, -2.5, 1e300, 123.456, 1e100};
  const std::chars_format formats[] = {std::chars_format::scientific, std::chars_format::fixed,
                                       std::chars_format::general};
  for (const auto format : formats) {
    for (double v : doubles) EXPECT_EQ(StandIn(v, format, 17), Real(v, format)) << Real(v, format);
    for (float v : {0.0f, 8200.001f, 4.7e-6f, 3.4028235e38f, 0.1f, 1e10f})
      EXPECT_EQ(StandIn(v, format, 9), Real(v, format)) << Real(v, format);
  }
  std::mt19937_64 random(20261226);
  for (int i = 0; i < 20000; ++i) {
    const double d = std::bit_cast<double>(random());
    if (!std::isfinite(d)) continue;
    for (const auto format : {std::chars_format::scientific, std::chars_format::general})
      ASSERT_EQ(StandIn(d, format, 17), Real(d, format));
    // Fixed writes out every digit: numbers a person reads.
    const double person = std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80));
    ASSERT_EQ(StandIn(person, std::chars_format::fixed, 17), Real(person, std::chars_format::fixed));
  }
}

TEST(LibcxxGaps, FromCharsReadsAndStopsWhereTheRealOneDoes) {
  const std::string_view texts[] = {
      "1000", "4.7e-6", "-2.5", "1e", "1e+", "1e+5x", ".5", "5.", ".", "-", "+1", " 1", "0x10",
      "inf", "-Infinity", "nan", "1e400", "1e-400", "12abc", "1,5", "", "00012", "1.2.3", "4k7"};
  for (auto text : texts) {
    double real = -1, standIn = -1;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), real);
    const auto s = charconv_floats::FromChars(text.data(), text.data() + text.size(), standIn);
    EXPECT_EQ(s.ec, r.ec) << text;
    EXPECT_EQ(s.ptr - text.data(), r.ptr - text.data()) << text;
    if (r.ec == std::errc{} && !std::isnan(real)) {
      EXPECT_EQ(standIn, real) << text;
    }
  }
}

}  // namespace
}  // namespace trilloben
