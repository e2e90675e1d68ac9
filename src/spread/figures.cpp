#include "spread/figures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "text/notation.h"

namespace trilloben {
namespace {

constexpr double kPpm = 1e-6;

struct ResistorRow {
  std::string_view type;
  TemperatureCoefficient tc;
};

constexpr std::array<ResistorRow, 2> kResistors{{
    {"metal film", {0, 50 * kPpm, "usual catalogue figure for metal film"}},
    {"carbon film", {-250 * kPpm, 250 * kPpm, "usual catalogue figure for carbon film"}},
}};

constexpr TemperatureCoefficient kCermet{0, 100 * kPpm, "usual catalogue figure for a cermet trimmer"};

struct CapacitorRow {
  CapacitorKind kind;
  std::string_view name;  // the bill of materials' type
  TemperatureCoefficient tc;
};

constexpr std::array<CapacitorRow, 4> kCapacitors{{
    {CapacitorKind::C0G, "C0G (NP0) ceramic", {0, 30 * kPpm, "the C0G class's own limits"}},
    {CapacitorKind::PolyesterFilm, "polyester film",
     {400 * kPpm, 200 * kPpm, "usual catalogue figure for polyester film"}},
    {CapacitorKind::AluminiumElectrolytic, "aluminium electrolytic",
     {2000 * kPpm, 1000 * kPpm,
      "usual catalogue curves for aluminium electrolytics"}},
    {CapacitorKind::Tantalum, "tantalum",
     {500 * kPpm, 500 * kPpm, "usual catalogue figure for tantalum"}},
}};

const CapacitorRow& Row(CapacitorKind kind) {
  for (const CapacitorRow& row : kCapacitors)
    if (row.kind == kind) return row;
  return kCapacitors[1];
}

}  // namespace

std::optional<CapacitorKind> CapacitorKindNamed(std::string_view bomType) {
  for (const CapacitorRow& row : kCapacitors)
    if (row.name == bomType) return row.kind;
  return std::nullopt;
}

std::string_view CapacitorName(CapacitorKind kind) { return Row(kind).name; }

const TemperatureCoefficient& CapacitorCoefficient(CapacitorKind kind) { return Row(kind).tc; }

const TemperatureCoefficient& ResistorCoefficient(std::string_view bomType) {
  for (const ResistorRow& row : kResistors)
    if (row.type == bomType) return row.tc;
  return kResistors[1].tc;  // the wider, where the type is not known
}

const TemperatureCoefficient& TrimmerCoefficient() { return kCermet; }

std::string CoefficientText(const TemperatureCoefficient& tc) {
  const std::string band = FigureText(tc.band / kPpm, "ppm/°C");
  if (tc.nominal == 0) return "±" + band;
  // The nominal in the band's unit, which takes no prefix, then the unit dropped.
  std::string nominal = FigureText(tc.nominal / kPpm, "ppm/°C");
  nominal.erase(nominal.find(' '));
  return (tc.nominal > 0 ? "+" : "") + nominal + " ± " + band;
}

TimerAccuracy TimerAccuracyOf(TimerFamily timer, TimerMode mode, double supply) {
  switch (timer) {
    case TimerFamily::NE555:
      if (mode == TimerMode::Oscillating)
        return {0.0225, 150 * kPpm, 0.003, "TI SLFS022, astable, typical: no maximum given",
                "TI SLFS022, astable, typical", "TI SLFS022, astable, typical"};
      return {0.03, 50 * kPpm, 0.005, "TI SLFS022, monostable, maximum", "TI SLFS022, monostable, typical",
              "TI SLFS022, monostable, maximum"};
    case TimerFamily::TLC555:
      return {0.03, 75 * kPpm, 0.005, "TI SLFS043, maximum", "TI SLFS043, typical", "TI SLFS043, maximum"};
    case TimerFamily::ICM7555: {
      // 50, 75 and 100 ppm/°C typical at 5, 10 and 15 V: a straight line.
      const double ppm = std::clamp(50 + 5 * (supply - 5), 50.0, 100.0);
      return {0.05, ppm * kPpm, 0.03, "Philips ICM7555 data sheet, 1994, astable, maximum",
              "Philips ICM7555 data sheet, 1994, astable, typical at this supply",
              "Philips ICM7555 data sheet, 1994, astable, maximum"};
    }
  }
  return {};
}

double CapacitorLeakage(CapacitorKind kind, double farads, double ratedVolts, double volts) {
  const double microfarads = farads * 1e6;
  switch (kind) {
    case CapacitorKind::AluminiumElectrolytic:
      // The usual limit after the rated voltage has stood for minutes.
      return std::max(0.01 * microfarads * ratedVolts, 3.0) * 1e-6;
    case CapacitorKind::Tantalum: return std::max(0.01 * microfarads * ratedVolts, 0.5) * 1e-6;
    case CapacitorKind::PolyesterFilm: {
      // Usual catalogue minimum insulation: 3.75 GΩ up to 0.33 µF, 1250 s above.
      const double ohms = farads <= 0.33e-6 ? 3.75e9 : 1250 / farads;
      return volts / ohms;
    }
    case CapacitorKind::C0G: {
      // Usual catalogue minimum insulation: 10 GΩ or 500 s, whichever is less.
      const double ohms = std::min(10e9, 500 / farads);
      return volts / ohms;
    }
  }
  return 0;
}

}  // namespace trilloben
