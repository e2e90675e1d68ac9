// The parts list of a design: one row per row of the results panel, with the
// part, its plain value and unit, and the text the panel shows for it. The
// panel and every command-line output are printed from these rows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_state.h"

namespace trilloben {

struct Part {
  std::string_view part;        // "R1", "Freq", ...
  std::optional<float> value;   // a quantity's plain value; none for "555" and the like
  std::string_view unit;        // "ohm", "F", "Hz", "s", "V"; empty without a value
  std::string shown;            // code page 437, as printed from the panel's value column
  bool computed = false;        // the calculation's value, printed with a sign position
};

// How a row of a circuit's parts list shows its value.
enum class Shows { Fixed, Resistance, Capacitance, Frequency, Plain };

struct PartRow {
  std::string_view part;
  Shows shows;
  float DesignState::*field = nullptr;  // the value of a computed row
  std::string_view unit{};
  std::string_view text{};  // the fixed text, or a plain value's unit as shown
  float fixedValue = 0;     // a fixed part's value, when it has one
};

// The parts list a circuit's rows give for these values.
std::vector<Part> PartsOf(std::span<const PartRow> rows, const DesignState& d);

// --- Engineering units ------------------------------------------------------

// A value scaled for showing: the number the console prints and the text
// after it. For a resistance `unit` is the letter ("K", "M" or none) and the
// ohm sign follows it.
struct EngineeringValue {
  float number = 0;
  std::string_view unit;
  bool ohms = false;
};

EngineeringValue FormatResistance(float ohms);
EngineeringValue FormatCapacitance(float farads);
EngineeringValue FormatFrequency(float hertz);

// The cells a formatted value fills, as code page 437 bytes: the number in
// the console layout with its sign position and trailing space, then the
// unit (and the ohm sign, code 234, for a resistance).
std::string EngineeringText(const EngineeringValue& value);

inline constexpr char kOhmSign = '\xEA';

}  // namespace trilloben
