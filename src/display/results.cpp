#include <array>

#include "display/display.h"
#include "screen/console.h"
#include "screen/line_editor.h"
#include "screen/number_format.h"
#include "screen/single.h"

namespace trilloben {
namespace {

constexpr int kTitleRow = 1;
constexpr int kTitleColumn = 16;
constexpr int kPromptRow = 30;
constexpr int kPromptColumn = 20;
constexpr int kOhmCode = 234;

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

// What a panel row shows right of the divider.
enum class Shows { Fixed, Resistance, Capacitance, Frequency, Plain };

struct PanelRow {
  int row;
  std::string_view label;
  int labelColumn;
  int valueColumn;
  Shows shows;
  float DesignState::*field = nullptr;  // the value of a computed row
  std::string_view text{};              // the fixed text, or a plain value's unit
};

struct Panel {
  std::string_view title;
  std::span<const PanelRow> rows;
  std::string_view prompt;
};

constexpr std::array<PanelRow, 9> kAstableRows{{
    {3, "R1", 4, 10, Shows::Resistance, &DesignState::chosenResistor},
    {4, "R2", 4, 10, Shows::Resistance, &DesignState::chosenResistor},
    {5, "R3", 4, 10, Shows::Resistance, &DesignState::chosenPotentiometer},
    {6, "C1", 4, 10, Shows::Capacitance, &DesignState::astableCapacitor},
    {7, "C2", 4, 11, Shows::Fixed, nullptr, ".1uf"},
    {8, "D1", 4, 11, Shows::Fixed, nullptr, "1N4001"},
    {9, "IC1", 4, 11, Shows::Fixed, nullptr, "555"},
    {10, "Freq", 3, 10, Shows::Frequency, &DesignState::frequency},
    {11, "Vcc", 4, 11, Shows::Fixed, nullptr, "5 to 15 Vdc"},
}};

constexpr std::array<PanelRow, 9> kMonostableRows{{
    {3, "R1", 4, 10, Shows::Resistance, &DesignState::chosenResistor},
    {4, "R2", 4, 10, Shows::Resistance, &DesignState::chosenPullUp},
    {5, "R3", 4, 10, Shows::Resistance, &DesignState::chosenPotentiometer},
    {6, "C1", 4, 11, Shows::Fixed, nullptr, "1 uf"},
    {7, "C2", 4, 10, Shows::Capacitance, &DesignState::monostableCapacitor},
    {8, "C3", 4, 11, Shows::Fixed, nullptr, ".1 uf"},
    {9, "IC1", 4, 11, Shows::Fixed, nullptr, "555"},
    {10, "Time", 4, 10, Shows::Plain, &DesignState::pulseDuration, "sec"},
    {11, "Vcc", 4, 10, Shows::Plain, &DesignState::supplyVoltage, "Vdc"},
}};

const Panel kAstablePanel{"ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR", kAstableRows,
                          "Press <ENTER> to return to the MAIN MENU."};
const Panel kMonostablePanel{"ZEVA - TRILLOBEN MONOSTABLE MULTIVIBRATOR", kMonostableRows,
                             "Press <ENTER> to return to thew MAIN MENU."};

void PutValue(Screen& s, const DesignState& d, const PanelRow& row) {
  switch (row.shows) {
    case Shows::Fixed:
      PutText(s, row.text);
      return;
    case Shows::Plain:
      PutNumber(s, d.*row.field);
      PutText(s, row.text);
      return;
    case Shows::Resistance: {
      const EngineeringValue v = FormatResistance(d.*row.field);
      PutNumber(s, v.number);
      if (!v.unit.empty()) PutTextInline(s, v.unit);
      PutText(s, RepeatChar(s, 1, kOhmCode));
      return;
    }
    case Shows::Capacitance:
    case Shows::Frequency: {
      const float value = d.*row.field;
      const EngineeringValue v =
          row.shows == Shows::Capacitance ? FormatCapacitance(value) : FormatFrequency(value);
      PutNumber(s, v.number);
      PutText(s, v.unit);
      return;
    }
  }
}

void ShowResults(Program& p, const Panel& panel) {
  if (ReturnToMenuSet(p.design)) return;
  Screen& s = p.screen;
  SetForeground(s, kYellow);
  MoveCursor(s, kTitleRow, kTitleColumn);
  PutText(s, panel.title);
  for (const PanelRow& row : panel.rows) {
    MoveCursor(s, row.row, row.labelColumn);
    PutText(s, row.label);
    MoveCursor(s, row.row, row.valueColumn);
    PutValue(s, p.design, row);
  }
  MoveCursor(s, kPromptRow, kPromptColumn);
  (void)ReadLine(s, panel.prompt);
}

}  // namespace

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

void ShowAstableResults(Program& p) { ShowResults(p, kAstablePanel); }

void ShowMonostableResults(Program& p) { ShowResults(p, kMonostablePanel); }

}  // namespace trilloben
