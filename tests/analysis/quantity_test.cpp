#include <gtest/gtest.h>

#include "analysis/quantity.h"

namespace trilloben {
namespace {

struct Accepted {
  const char* text;
  Unit unit;
  double value;
};

TEST(ParseQuantity, AcceptsNumbersWithPrefixesAndUnits) {
  const Accepted cases[] = {
      {"1000", Unit::Hertz, 1000},     {"1k", Unit::Hertz, 1000},
      {"1kHz", Unit::Hertz, 1000},     {"1K", Unit::Hertz, 1000},
      {"10MHz", Unit::Hertz, 1e7},     {"1mHz", Unit::Hertz, 1e-3},
      {"1k5", Unit::Hertz, 1500},      {"0.09", Unit::Hertz, 0.09},
      {".5", Unit::Hertz, 0.5},        {"5.", Unit::Hertz, 5},
      {"1e3", Unit::Hertz, 1000},      {"+2.5E-1Hz", Unit::Hertz, 0.25},
      {"1ms", Unit::Seconds, 1e-3},    {"1m", Unit::Seconds, 1e-3},
      {"1.5e-3s", Unit::Seconds, 1.5e-3}, {"10us", Unit::Seconds, 1e-5},
      {"9V", Unit::Volts, 9},          {"9v", Unit::Volts, 9},
      {"-12", Unit::Volts, -12},       {"4.7u", Unit::Farads, 4.7e-6},
      {"4u7", Unit::Farads, 4.7e-6},   {"100n", Unit::Farads, 1e-7},
      {"100nF", Unit::Farads, 1e-7},   {"4\xC2\xB5" "7", Unit::Farads, 4.7e-6},
      {"2.2\xCE\xBC" "F", Unit::Farads, 2.2e-6}, {"10p", Unit::Farads, 1e-11},
      {"2M2", Unit::Ohms, 2.2e6},      {"470R", Unit::Ohms, 470},
      {"1R5", Unit::Ohms, 1.5},        {"4k7", Unit::Ohms, 4700},
      {"4.7k\xCE\xA9", Unit::Ohms, 4700}, {"1M\xE2\x84\xA6", Unit::Ohms, 1e6},
      {"10kohm", Unit::Ohms, 1e4},     {"1G", Unit::Ohms, 1e9},
      {"50%", Unit::Percent, 50},      {"5", Unit::Percent, 5},
      {"0.25", Unit::None, 0.25},
  };
  for (const Accepted& k : cases) {
    const Quantity q = ParseQuantity(k.text, k.unit, "--x");
    ASSERT_TRUE(q.value.has_value()) << k.text << ": " << q.error;
    EXPECT_DOUBLE_EQ(*q.value, k.value) << k.text;
    EXPECT_TRUE(q.error.empty()) << k.text;
  }
}

struct Refused {
  const char* text;
  Unit unit;
};

TEST(ParseQuantity, RefusesAnythingLeftOver) {
  const Refused cases[] = {
      {"1,000", Unit::Hertz}, {"1 k", Unit::Hertz},   {"1 kHz", Unit::Hertz},
      {"12abc", Unit::Hertz}, {"", Unit::Hertz},      {"k", Unit::Hertz},
      {"1e", Unit::Hertz},    {"1kk", Unit::Hertz},   {"1R5", Unit::Hertz},
      {"470R", Unit::Farads}, {"1Hz", Unit::Seconds}, {"1s", Unit::Hertz},
      {"inf", Unit::Hertz},   {"nan", Unit::Hertz},   {"0x10", Unit::Hertz},
      {"4k7k", Unit::Ohms},   {"1.2.3", Unit::Hertz}, {" 1k", Unit::Hertz},
      {"1k ", Unit::Hertz},   {"4.7k7", Unit::Ohms},  {"1f", Unit::Farads},
      {"-", Unit::Volts},     {".", Unit::Volts},     {"5%", Unit::Volts},
      {"1e999", Unit::Hertz}, {"1e308k", Unit::Hertz},
  };
  for (const Refused& k : cases) {
    const Quantity q = ParseQuantity(k.text, k.unit, "--x");
    EXPECT_FALSE(q.value.has_value()) << k.text << " read as " << q.value.value_or(0);
    EXPECT_FALSE(q.error.empty()) << k.text;
  }
}

// A value file's list and the resistance options read one grammar: the
// same texts give the same ohms, case as the one compare has it.
TEST(ParseListResistance, ReadsAsTheResistanceOptionsDo) {
  struct Case {
    const char* text;
    double ohms;
  };
  const Case both[] = {
      {"470", 470},        {"470OHM", 470},     {"470Ohms", 470},  {"470r", 470},
      {"4r7", 4.7},        {"R47", 0.47},       {"K47", 470},      {"4K7", 4700},
      {"1g", 1e9},         {"2.2MR", 2.2e6},    {"470R ohm", 470}, {"330 ohms", 330},
      {"4k7\tohm", 4700},  {"47 \xCE\xA9", 47}, {".5k", 500},     {"5.k", 5000},
  };
  for (const Case& k : both) {
    EXPECT_DOUBLE_EQ(ParseListResistance(k.text).value_or(-1), k.ohms) << k.text;
    EXPECT_DOUBLE_EQ(ParseQuantity(k.text, Unit::Ohms, "--r1").value.value_or(-1), k.ohms) << k.text;
  }
  // Neither takes these.
  for (const char* text : {"470RR", "470 R", "4 k7", "1k ", "R", "k", "ohm", "4k7k"}) {
    EXPECT_FALSE(ParseListResistance(text)) << text;
    EXPECT_FALSE(ParseQuantity(text, Unit::Ohms, "--r1").value) << text;
  }
  // A list has no sign, exponent, sub-ohm prefix or value at or below zero;
  // the options take them and leave the limits to the command.
  for (const char* text : {"1e3", "10m", "100u", "+470", "-10", "0", "0R"}) {
    EXPECT_FALSE(ParseListResistance(text)) << text;
    EXPECT_TRUE(ParseQuantity(text, Unit::Ohms, "--r1").value) << text;
  }
}

TEST(ParseQuantity, TheMessageNamesTheOptionAndTheText) {
  EXPECT_EQ(ParseQuantity("1,000", Unit::Hertz, "--frequency").error,
            "--frequency \"1,000\": not a number with an optional unit (write it like 1000, 1k "
            "or 1kHz)");
  EXPECT_EQ(ParseQuantity("1e999", Unit::Seconds, "--pulse").error,
            "--pulse \"1e999\": the number is out of range");
}

}  // namespace
}  // namespace trilloben
