#include "screen/parse_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace trilloben {
namespace {

struct ParseCase {
  std::string text;
  double value;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseNumberTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTable, ReadsTheValue) {
  EXPECT_EQ(ParseNumber(GetParam().text), GetParam().value);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseNumberTable,
    ::testing::Values(ParseCase{"", 0}, ParseCase{"1000", 1000}, ParseCase{"1 000", 1000},
                      ParseCase{"1e3", 1000}, ParseCase{"2.5d-3", 0.0025}, ParseCase{"-5", -5},
                      ParseCase{".5", 0.5}, ParseCase{"12abc", 12}, ParseCase{"5K", 5},
                      ParseCase{"M", 0}, ParseCase{"abc", 0}, ParseCase{".", 0},
                      ParseCase{"-", 0}, ParseCase{"+7", 7}, ParseCase{"2E", 2},
                      ParseCase{"2E+", 2}, ParseCase{"2e-", 2}, ParseCase{"1D2", 100},
                      ParseCase{"1E+2", 100}, ParseCase{"5.", 5}, ParseCase{"0.1", 0.1},
                      ParseCase{"1.00000001", 1.00000001}, ParseCase{"  \t\n42", 42}));

// Blanks (space, tab, line feed, carriage return) inside the decimal form.
INSTANTIATE_TEST_SUITE_P(
    BlanksInside, ParseNumberTable,
    ::testing::Values(ParseCase{"- 5", -5}, ParseCase{"1\t2", 12}, ParseCase{"1\n2", 12},
                      ParseCase{"1\r2", 12}, ParseCase{"1 . 5", 1.5}, ParseCase{"1 E 2", 100},
                      ParseCase{"1E - 2", 0.01}, ParseCase{"1E 1 2", 1e12},
                      ParseCase{"3 ", 3}, ParseCase{"1\r", 1}));

// Where the number ends: a second point, a second exponent letter, anything
// else; a mantissa without digits gives 0 whatever follows.
INSTANTIATE_TEST_SUITE_P(
    Endings, ParseNumberTable,
    ::testing::Values(ParseCase{"1.2.3", 1.2}, ParseCase{"1E2E3", 100}, ParseCase{"1E2.5", 100},
                      ParseCase{"1E2D3", 100}, ParseCase{"1,000", 1}, ParseCase{".E5", 0},
                      ParseCase{"-E5", 0}, ParseCase{"E5", 0}, ParseCase{"+-5", 0},
                      ParseCase{"--5", 0}, ParseCase{"- .", 0},
                      // Carriage return is a blank inside the number only.
                      ParseCase{"\r5", 0}, ParseCase{" \r-5", 0}));

INSTANTIATE_TEST_SUITE_P(
    HexAndOctal, ParseNumberTable,
    ::testing::Values(ParseCase{"&H10", 16}, ParseCase{"&h1f", 31}, ParseCase{"&HFFFF", 65535},
                      ParseCase{"&H8000", 32768}, ParseCase{"&H10000", 65536},
                      ParseCase{"&O17", 15}, ParseCase{"&o777", 511}, ParseCase{"&17", 15},
                      ParseCase{"&177777", 65535}, ParseCase{"&H1G", 1}, ParseCase{"&O78", 7},
                      ParseCase{"  &H20", 32}, ParseCase{"&", 0}, ParseCase{"&H", 0},
                      ParseCase{"&O", 0}, ParseCase{"&8", 0}, ParseCase{"&X1", 0},
                      ParseCase{"& H10", 0}, ParseCase{"&H 10", 0}, ParseCase{"&1 7", 1},
                      ParseCase{"-&H10", 0}));

// Past the double range a number is an infinity of its sign, not a stop;
// below it, 0 or a denormal.
INSTANTIATE_TEST_SUITE_P(
    Range, ParseNumberTable,
    ::testing::Values(ParseCase{"1E999", kInf}, ParseCase{"-1E999", -kInf},
                      ParseCase{"1E-400", 0}, ParseCase{"1E39", 1e39},
                      ParseCase{"4.9E-324", std::numeric_limits<double>::denorm_min()},
                      ParseCase{"&H" + std::string(300, 'F'), kInf}));

TEST(ParseNumber, ReadsTheNearestDouble) {
  // Correctly rounded even with more digits than a double holds.
  EXPECT_EQ(ParseNumber("0.1000000000000000055511151231257827"), 0.1);
  EXPECT_EQ(ParseNumber("9007199254740993"), 9007199254740992.0);  // tie to even
  EXPECT_EQ(ParseNumber("&H20000000000001"), 9007199254740992.0);
  EXPECT_EQ(ParseNumber("&400000000000000001"), 9007199254740992.0);
}

}  // namespace
}  // namespace trilloben
