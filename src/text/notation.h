// The tool's notation for a number a person reads: SI, a space, the prefix
// and the unit's symbol, as engineers write it: "8.45 kΩ", "100 nF",
// "4.7 µF", "1.2 kHz", "973 µs", "9 V". The screens keep their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trilloben {

// Units by their symbols: "ohm" (printed Ω), "F", "Hz", "s", "V", "A", "W",
// "%". Any other text is printed as it is, after the prefix.
//
// A part's value: the value from a series or a value file, printed as that
// value with every digit it has and none it has not. A value that went
// through single precision is printed as the float's shortest decimal.
std::string PartValueText(double value, std::string_view unit);
std::string PartValueText(float value, std::string_view unit);

// A computed figure, to `digits` significant digits (trailing zeros go).
std::string FigureText(double value, std::string_view unit, int digits = 4);

// A fraction as a percentage: 0.0512 -> "5.12 %", to `digits` digits.
std::string PercentText(double fraction, int digits = 3);

// How many characters `text` takes on a terminal: UTF-8 code points.
std::size_t DisplayWidth(std::string_view text);
// `text` padded with spaces to `width` characters.
std::string PadRight(std::string text, std::size_t width);

}  // namespace trilloben
