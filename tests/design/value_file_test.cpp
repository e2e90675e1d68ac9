// The value-file format and the text lists the shipped files are built from.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "design/value_file.h"
#include "stage_support.h"

namespace trilloben {
namespace {

// In hex 1.0 is 3FF0000000000000 and 100.0 is 4059000000000000; low byte first, the sign and
// exponent land in the last two bytes, F0 3F and 59 40.
TEST(ValueRecord, IsALittleEndianDouble) {
  const struct {
    double value;
    ValueRecord bytes;
  } cases[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {-2.0, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
      {100.0, {0, 0, 0, 0, 0, 0, 0x59, 0x40}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(EncodeValueRecord(c.value), c.bytes);
    EXPECT_EQ(DecodeValueRecord(c.bytes), c.value);
  }
}

// The seven bytes fill the record from its low end, so F0 stays byte 6 and the absent top byte
// reads as zero. The expected value is built from its bits because it is far too small to write
// clearly in decimal.
TEST(ValueRecord, MissingBytesCountAsZero) {
  const std::uint8_t tail[] = {0, 0, 0, 0, 0, 0, 0xF0};
  EXPECT_EQ(DecodeValueRecord(tail), std::bit_cast<double>(std::uint64_t{0x00F0'0000'0000'0000}));
  EXPECT_EQ(DecodeValueRecord(std::span<const std::uint8_t>{}), 0.0);
}

TEST(ValueList, ReadsNumbersBlanksAndComments) {
  EXPECT_EQ(ParseValueList("# heading\n1 1.5\t2.2 # note\n\n1E3\r\n4.7e6"),
            (std::vector<double>{1, 1.5, 2.2, 1000, 4.7e6}));
  EXPECT_TRUE(ParseValueList("# nothing\n").empty());
}

TEST(ValueList, RefusesWhatALookupCannotUse) {
  // The refusals cover text that is no number, a repeated value, a falling pair, zero, a negative,
  // infinity and NaN. A comma does not separate, and a number with a unit stuck to it is refused
  // whole.
  for (const char* text : {"1 x", "1 2 2", "3 2", "0 1", "-1", "1 inf", "nan", "1,2", "12ohm"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseValueList(text), ValueListError);
  }
}

TEST(ValueList, ErrorNamesTheLine) {
  try {
    // 1.5 is a valid number and fails only against the 2 before it, so the line reported must be
    // that of the later value.
    ParseValueList("1\n2\n1.5\n");
    FAIL();
  } catch (const ValueListError& error) {
    EXPECT_EQ(std::string(error.what()).substr(0, 7), "line 3:");
  }
}

TEST(ValueFile, WritesAndReadsBack) {
  testing::FixtureDrive drive;
  // 0.1 + 0.2 is not the double nearest 0.3: it needs 17 significant digits, so a shorter text
  // form would fail the comparison below.
  const std::vector<double> values{0.1 + 0.2, 1, 1.02, 9.76, 1e7};
  const auto file = drive.Write("X.DAT", values);
  EXPECT_EQ(std::filesystem::file_size(file), 8 * values.size());
  EXPECT_EQ(ReadValueFile(file), values);
  EXPECT_EQ(ParseValueList(FormatValueList(values)), values) << "the text form keeps every bit";
  EXPECT_THROW(ReadValueFile(drive.root() / "none.DAT"), ValueListError);
}

// The series the shipped files hold: every decade of the series from 1 ohm
// up to the 1 megohm decade, then 10 megohms; potentiometers 1-2-5 from 100
// ohms to 5 megohms.
std::vector<double> Series(const std::vector<int>& mantissas, double unit) {
  std::vector<double> out;
  // Powers of ten up to 1e6 are exact in a double, so the loop includes its last decade. With e12
  // and unit 10 it runs from 10 * 1 / 10 = 1 to 82 * 1e6 / 10 = 8.2e6: 84 values, 85 with the
  // closing 1e7.
  for (double decade = 1; decade <= 1e6; decade *= 10)
    for (int m : mantissas) out.push_back(m * decade / unit);
  out.push_back(1e7);
  return out;
}

// A size mismatch returns from this helper before the loop can index past the shorter list; the
// calling test goes on to its next file. Values may differ by a few units in the last place, since
// the computed series can round differently.
void ExpectSameValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "record " << i + 1;
}

TEST(ShippedValues, HoldTheStandardSeries) {
  const auto dir = testing::kShippedDriveC / "quorvelt";
  const std::vector<int> e12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
  const std::vector<int> e24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                             33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
  const std::vector<int> e96{
      100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
      147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
      215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
      316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
      464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
      681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
  ExpectSameValues(ReadValueFile(dir / "10RESARY.DAT"), Series(e12, 10));
  ExpectSameValues(ReadValueFile(dir / "5RESARY.DAT"), Series(e24, 10));
  ExpectSameValues(ReadValueFile(dir / "1RESARY.DAT"), Series(e96, 100));
  std::vector<double> pots;
  // Five decades of three values end at 5e6 with no closing 10 megohms, which is why Series is not
  // used here.
  for (double decade = 100; decade <= 1e6; decade *= 10)
    for (int m : {1, 2, 5}) pots.push_back(m * decade);
  ExpectSameValues(ReadValueFile(dir / "POTARRAY.DAT"), pots);
}

}  // namespace
}  // namespace trilloben
