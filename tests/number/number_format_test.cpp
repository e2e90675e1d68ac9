#include "screen/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "screen/console.h"
#include "screen/single.h"
#include "test_support.h"

namespace trilloben {
namespace {

struct FormatCase {
  float value;
  const char* shown;  // sign position included
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.shown << '"'; }

class FormatNumberTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTable, ShowsTheLayout) {
  EXPECT_EQ(FormatNumber(GetParam().value), GetParam().shown);
}

// Single-precision stored values are formed the way the program forms them.
float Stored(double v) { return RoundToSingle(v); }

INSTANTIATE_TEST_SUITE_P(
    Examples, FormatNumberTable,
    ::testing::Values(FormatCase{14400.0f, " 14400"}, FormatCase{12.96f, " 12.96"},
                      FormatCase{0.1f, " .1"}, FormatCase{0.05f, " .05"},
                      FormatCase{0.000001f, " .000001"}, FormatCase{0.0000001f, " .0000001"},
                      FormatCase{0.00000012f, " 1.2E-07"}, FormatCase{0.00001234f, " 1.234E-05"},
                      FormatCase{Stored(1.0 / 30.0), " 3.333334E-02"},
                      FormatCase{Stored(2.0 / 3.0), " .6666667"}, FormatCase{999.999f, " 999.999"},
                      FormatCase{1000000.0f, " 1000000"}, FormatCase{10000000.0f, " 1E+07"},
                      FormatCase{12345678.0f, " 1.234568E+07"}, FormatCase{22100000.0f, " 2.21E+07"},
                      FormatCase{-5.0f, "-5"}, FormatCase{0.0f, " 0"}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FormatNumberTable,
    ::testing::Values(FormatCase{100.0f, " 100"}, FormatCase{99999.99f, " 99999.99"},
                      FormatCase{9999999.5f, " 1E+07"}, FormatCase{-0.0f, " 0"},
                      FormatCase{Stored(999 * static_cast<double>(0.001f)), " .9990001"},
                      FormatCase{Stored(8200 * static_cast<double>(0.001f)), " 8.200001"},
                      FormatCase{1.0f, " 1"}, FormatCase{-0.05f, "-.05"},
                      FormatCase{1.5f, " 1.5"}, FormatCase{9999999.0f, " 9999999"},
                      FormatCase{1e-7f * 1.5f, " 1.5E-07"}, FormatCase{1e20f, " 1E+20"},
                      FormatCase{-2.5e-12f, "-2.5E-12"},
                      // Largest float; smallest denormal (1.40129846...E-45).
                      FormatCase{std::numeric_limits<float>::max(), " 3.402823E+38"},
                      FormatCase{std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
                      FormatCase{std::numeric_limits<float>::infinity(), " INF"},
                      FormatCase{-std::numeric_limits<float>::infinity(), "-INF"},
                      FormatCase{std::numeric_limits<float>::quiet_NaN(), " NAN"}));

// Floats whose exact decimal value ends in a 5 in the eighth digit: a dropped
// half rounds the magnitude up, whatever the parity of the seventh digit.
INSTANTIATE_TEST_SUITE_P(
    ExactHalves, FormatNumberTable,
    ::testing::Values(FormatCase{12345685.0f, " 1.234569E+07"},
                      FormatCase{10000005.0f, " 1.000001E+07"},
                      FormatCase{-12345685.0f, "-1.234569E+07"},
                      FormatCase{1234.5625f, " 1234.563"},
                      FormatCase{0.00048828125f, " 4.882813E-04"},  // 2^-11
                      FormatCase{16777215.0f, " 1.677722E+07"}));

// Floats held just below a power of ten (0.01f is .0099999997...): seven
// nines and a dropped part over one half carry out to a single 1.
INSTANTIATE_TEST_SUITE_P(
    CarryOutOfTheFirstDigit, FormatNumberTable,
    ::testing::Values(FormatCase{0.01f, " .01"}, FormatCase{0.00001f, " .00001"},
                      FormatCase{1e-8f, " 1E-08"}, FormatCase{1e11f, " 1E+11"},
                      FormatCase{-1e-8f, "-1E-08"}));

TEST(PutNumber, FillsSevenCellsAndLeavesTheCursorAfterThem) {
  auto run = testing::MakeScreen();
  Screen& s = run->screen;
  ClearScreen(s);
  MoveCursor(s, 6, 10);
  PutNumber(s, 14400.0f);
  EXPECT_EQ(s.console.row, 6);
  EXPECT_EQ(s.console.column, 17);
  testing::ExpectedScreen want;
  want.Put(6, 10, " 14400 ", 7, 0);
  testing::ExpectScreen(s, want);
}

}  // namespace
}  // namespace trilloben
