#include "text/notation.h"

#include <gtest/gtest.h>

#include <string>

namespace trilloben {
namespace {

struct Case {
  double value;
  const char* unit;
  const char* text;
};

TEST(Notation, PartValuesAcrossDecadesAndSeries) {
  const Case cases[] = {
      {1, "ohm", "1 Ω"},          {4.7, "ohm", "4.7 Ω"},        {470, "ohm", "470 Ω"},
      {999, "ohm", "999 Ω"},      {1000, "ohm", "1 kΩ"},        {8450, "ohm", "8.45 kΩ"},
      {10200, "ohm", "10.2 kΩ"},  {82000, "ohm", "82 kΩ"},      {750000, "ohm", "750 kΩ"},
      {768000, "ohm", "768 kΩ"},  {1e6, "ohm", "1 MΩ"},         {2.2e6, "ohm", "2.2 MΩ"},
      {22.1e6, "ohm", "22.1 MΩ"}, {12345, "ohm", "12.345 kΩ"},  {100e-12, "F", "100 pF"},
      {330e-12, "F", "330 pF"},   {1e-9, "F", "1 nF"},          {4.7e-9, "F", "4.7 nF"},
      {100e-9, "F", "100 nF"},    {1e-6, "F", "1 µF"},          {4.7e-6, "F", "4.7 µF"},
      {1000e-6, "F", "1000 µF"},  {0.01, "F", "10000 µF"},      {1, "F", "1 F"},
      {9, "V", "9 V"},            {0.5, "V", "500 mV"},         {0, "ohm", "0 Ω"},
  };
  for (const Case& c : cases) EXPECT_EQ(PartValueText(c.value, c.unit), c.text) << c.value;
}

// What went through single precision prints as the float it is, never as
// the double the float widens to.
TEST(Notation, SinglePrecisionValuesCarryNoNoise) {
  EXPECT_EQ(PartValueText(8450.0f, "ohm"), "8.45 kΩ");
  EXPECT_EQ(PartValueText(4.7e-6f, "F"), "4.7 µF");
  EXPECT_EQ(PartValueText(1e-7f, "F"), "100 nF");
  EXPECT_EQ(PartValueText(0.09f, "Hz"), "0.09 Hz");
  EXPECT_EQ(PartValueText(static_cast<double>(8450.0f), "ohm"), "8.45 kΩ");
}

TEST(Notation, FiguresToFourDigits) {
  const Case cases[] = {
      {518.8834, "Hz", "518.9 Hz"}, {999.95, "Hz", "1 kHz"},      {999.4, "Hz", "999.4 Hz"},
      {1234.56, "Hz", "1.235 kHz"}, {0.0912, "Hz", "0.0912 Hz"},  {47000, "Hz", "47 kHz"},
      {1.2e6, "Hz", "1.2 MHz"},     {973.2e-6, "s", "973.2 µs"},  {0.001, "s", "1 ms"},
      {3600, "s", "3600 s"},        {1.1, "s", "1.1 s"},          {14430.12, "ohm", "14.43 kΩ"},
      {-0.5, "V", "-500 mV"},    {2e-6, "A", "2 µA"},
  };
  for (const Case& c : cases) EXPECT_EQ(FigureText(c.value, c.unit), c.text) << c.value;
  EXPECT_EQ(FigureText(973.2e-6, "s", 3), "973 µs");
}

TEST(Notation, PercentagesAndWidths) {
  EXPECT_EQ(PercentText(0.5), "50 %");
  EXPECT_EQ(PercentText(0.0512), "5.12 %");
  EXPECT_EQ(PercentText(-0.0041), "-0.41 %");
  EXPECT_EQ(PercentText(0.658), "65.8 %");
  EXPECT_EQ(DisplayWidth("8.45 kΩ"), 7u);
  EXPECT_EQ(PadRight("4.7 µF", 8), "4.7 µF  ");
}

}  // namespace
}  // namespace trilloben
