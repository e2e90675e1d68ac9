// The one UTF-8 codec: what it accepts, what it refuses and how far a
// refusal skips.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen/cp437.h"
#include "screen/utf8.h"

namespace trilloben {
namespace {

struct Case {
  std::string_view bytes;
  Utf8Status status;
  char32_t ch;  // when Ok
  std::size_t length;
  const char* why;
};

constexpr Utf8Status kOk = Utf8Status::Ok, kBad = Utf8Status::Invalid, kCut = Utf8Status::Incomplete;

TEST(Utf8, EachFormIsAcceptedOrRefusedAsTheStandardSays) {
  const Case cases[] = {
      {"A", kOk, U'A', 1, "ASCII"},
      {std::string_view("\0", 1), kOk, 0, 1, "NUL"},
      {"\x7F", kOk, 0x7F, 1, "last one-byte"},
      {"\xC2\x80", kOk, 0x80, 2, "first two-byte"},
      {"\xDF\xBF", kOk, 0x7FF, 2, "last two-byte"},
      {"\xE0\xA0\x80", kOk, 0x800, 3, "first three-byte"},
      {"\xED\x9F\xBF", kOk, 0xD7FF, 3, "just below the surrogates"},
      {"\xEE\x80\x80", kOk, 0xE000, 3, "just above the surrogates"},
      {"\xEF\xBF\xBF", kOk, 0xFFFF, 3, "last three-byte"},
      {"\xF0\x90\x80\x80", kOk, 0x10000, 4, "first four-byte"},
      {"\xF4\x8F\xBF\xBF", kOk, 0x10FFFF, 4, "the last code point"},
      {"\xE2\x82\xAC" "x", kOk, 0x20AC, 3, "only the first character"},
      {"\xC0\x80", kBad, 0, 1, "overlong NUL"},
      {"\xC1\xBF", kBad, 0, 1, "overlong two-byte"},
      {"\xE0\x80\xAF", kBad, 0, 1, "overlong three-byte"},
      {"\xE0\x9F\xBF", kBad, 0, 1, "overlong three-byte, the highest"},
      {"\xF0\x80\x80\x80", kBad, 0, 1, "overlong four-byte"},
      {"\xF0\x8F\xBF\xBF", kBad, 0, 1, "overlong four-byte, the highest"},
      {"\xED\xA0\x80", kBad, 0, 1, "the first surrogate"},
      {"\xED\xBF\xBF", kBad, 0, 1, "the last surrogate"},
      {"\xF4\x90\x80\x80", kBad, 0, 1, "U+110000"},
      {"\xF5\x80\x80\x80", kBad, 0, 1, "a lead past U+10FFFF"},
      {"\xFF", kBad, 0, 1, "never in UTF-8"},
      {"\x80", kBad, 0, 1, "a lone continuation byte"},
      {"\xE2\x28\xA1", kBad, 0, 1, "the second byte is no continuation"},
      {"\xE2\x82\x28", kBad, 0, 2, "the third byte is no continuation"},
      {"\xF0\x9F\x98" "A", kBad, 0, 3, "the fourth byte is no continuation"},
      {"\xC3", kCut, 0, 1, "cut after the lead"},
      {"\xE2\x82", kCut, 0, 2, "cut after two of three"},
      {"\xF0\x9F\x98", kCut, 0, 3, "cut after three of four"},
      {"", kBad, 0, 0, "nothing"},
  };
  for (const Case& c : cases) {
    const Utf8Char got = DecodeUtf8(c.bytes);
    EXPECT_EQ(got.status, c.status) << c.why;
    EXPECT_EQ(got.length, c.length) << c.why;
    if (c.status == kOk) {
      EXPECT_EQ(got.ch, c.ch) << c.why;
    }
  }
}

TEST(Utf8, EveryScalarValueEncodesAndDecodesToItself) {
  std::string bytes;
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    bytes.clear();
    AppendUtf8(bytes, ch);
    const std::size_t want = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
    const Utf8Char back = DecodeUtf8(bytes);
    ASSERT_EQ(bytes.size(), want) << std::hex << static_cast<unsigned>(ch);
    ASSERT_EQ(back.status, kOk) << std::hex << static_cast<unsigned>(ch);
    ASSERT_EQ(back.ch, ch);
    ASSERT_EQ(back.length, want);
  }
  for (const char32_t notScalar : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    bytes.clear();
    AppendUtf8(bytes, notScalar);
    EXPECT_EQ(bytes, "\xEF\xBF\xBD") << "U+FFFD stands in";
  }
}

}  // namespace
}  // namespace trilloben

namespace trilloben {
namespace {

// Every code but 0 goes to UTF-8 and back to itself; code 0 shows as a space.
TEST(Cp437Text, EveryCodeRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << code;
  }
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
  EXPECT_EQ(Cp437ToUtf8("13 K\xea"), "13 K\u03a9");
  EXPECT_EQ(Utf8ToCp437("4.7 \u00b5F"), "4.7 \xe6" "F");
  EXPECT_EQ(Utf8ToCp437("\u20ac \xff"), "? ?") << "no code, and not UTF-8";
}

}  // namespace
}  // namespace trilloben
