// Numbers with units, as scripts write them on the command line: 1k, 1kHz,
// 4.7u, 4u7, 100n, 2M2, 470R, 1ms, 9V. The entry forms on the screens read
// numbers their own way; this is for the command line only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trilloben {

// The unit an option takes; each accepts its own unit after the prefix.
enum class Unit { Hertz, Seconds, Volts, Farads, Ohms, Percent, None };

// The unit as it is written after a number ("Hz", "ohm", ...); empty for None.
std::string_view UnitSymbol(Unit unit);

struct Quantity {
  std::optional<double> value;  // nothing when the text is refused
  std::string error;            // then one plain sentence naming the option and the text
};

// A decimal number (sign, digits, point, exponent), then optionally an SI
// prefix (p n u µ m k K M G; m is milli, M mega), then optionally the unit;
// or a prefix, or R for ohms, standing for the decimal point (4k7, 1R5,
// and for ohms R47). k, G and R are read in either case, the units' names
// in any; the ohm's spelled names may stand apart (330 ohm).
// Anything left over is refused, as is a value too large to hold.
// `option` is the option's name as the user typed it ("--frequency").
// Never throws and never allocates on success.
Quantity ParseQuantity(std::string_view text, Unit unit, std::string_view option);

// A resistance as a value file's list writes it: the same forms with no
// sign, no exponent and no prefix below one. Nothing when the text is not
// one of them or not a positive finite number.
std::optional<double> ParseListResistance(std::string_view text);

// `option "text": `, the text made printable and short, to start a refusal.
std::string QuotedOption(std::string_view text, std::string_view option);

// Why `value` is outside what the tool's single-precision calculations
// hold (zero, or 1.2e-38 to 3.4e38 in size), so that it would come out as
// infinity or zero; empty when it is inside.
std::string_view OutsideSingle(double value);

}  // namespace trilloben
