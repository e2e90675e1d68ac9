#include "design/parts.h"

#include <array>
#include <span>

#include "screen/number_format.h"
#include "screen/single.h"

namespace trilloben {
namespace {

// The engineering factors: 0.001 and 0.000001 are single-precision values,
// the two capacitance factors double.
constexpr float kMilli = 0.001f;
constexpr float kMicro = 0.000001f;
constexpr double kToPico = 1000000000000.0;
constexpr double kToMicro = 1000000.0;

// One row of a format's band table, tried from the top: a value below the
// limit (or at it, when `inclusive`) is shown as value x factor and unit.
struct Band {
  float limit;
  bool inclusive;
  double factor;
  std::string_view unit;
};

constexpr float kAbove = 3.40282347e38f;  // the last row takes every value left

constexpr std::array<Band, 4> kResistanceBands{{
    {999.0f, false, 1.0, ""},
    {999999.0f, true, kMilli, "K"},
    {22100000.0f, false, kMicro, "M"},
    {kAbove, true, 1.0, ""},
}};

constexpr std::array<Band, 3> kCapacitanceBands{{
    {0.000000009f, true, kToPico, "pf"},
    {0.01f, true, kToMicro, "uf"},
    {kAbove, true, 1.0, "farads"},
}};

constexpr std::array<Band, 4> kFrequencyBands{{
    {1000.0f, false, 1.0, "Hz"},
    {1000000.0f, false, kMilli, "kHz"},
    {380000000.0f, false, kMicro, "MHz"},
    {kAbove, true, 1.0, "Hz"},
}};

template <std::size_t N>
EngineeringValue Scale(float value, const std::array<Band, N>& bands) {
  for (const Band& band : bands) {
    if (value < band.limit || (band.inclusive && value == band.limit))
      return {RoundToSingle(static_cast<double>(value) * band.factor), band.unit};
  }
  // Only an infinity or NaN gets here: shown as it is.
  return {value, bands.back().unit};
}

std::string Shown(const PartRow& row, float value) {
  switch (row.shows) {
    case Shows::Fixed: return std::string(row.text);
    case Shows::Plain: return FormatNumber(value) + " " + std::string(row.text);
    case Shows::Resistance: return EngineeringText(FormatResistance(value));
    case Shows::Capacitance: return EngineeringText(FormatCapacitance(value));
    case Shows::Frequency: return EngineeringText(FormatFrequency(value));
  }
  return {};
}

}  // namespace

std::vector<Part> PartsOf(std::span<const PartRow> rows, const DesignState& d) {
  std::vector<Part> parts;
  for (const PartRow& row : rows) {
    Part part{row.part, std::nullopt, row.unit, {}, row.field != nullptr};
    if (row.field != nullptr) part.value = d.*row.field;
    else if (!row.unit.empty()) part.value = row.fixedValue;
    part.shown = Shown(row, part.value.value_or(0));
    parts.push_back(std::move(part));
  }
  return parts;
}

EngineeringValue FormatResistance(float ohms) {
  EngineeringValue v = Scale(ohms, kResistanceBands);
  v.ohms = true;
  return v;
}

EngineeringValue FormatCapacitance(float farads) { return Scale(farads, kCapacitanceBands); }

EngineeringValue FormatFrequency(float hertz) { return Scale(hertz, kFrequencyBands); }

std::string EngineeringText(const EngineeringValue& value) {
  std::string text = FormatNumber(value.number) + " ";
  text += value.unit;
  if (value.ohms) text += kOhmSign;
  return text;
}

}  // namespace trilloben
