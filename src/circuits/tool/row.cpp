/*
 * Converts between the bill's rows, the design ask and the table's parts for the tool's circuits.
 * The lookups scan in order and return the first match, or a fallback where there is none.
 */
#include "circuits/tool/row.h"

namespace trilloben {

CircuitParts CircuitPartsOf(const std::vector<BomPart>& rows, TimerFamily timer, DiodeKind diode, double supply,
                            std::optional<ModelFigures> figures) {
  CircuitParts parts{{}, timer, diode, supply, figures};
  for (const BomPart& r : rows) parts.lines.push_back({r.reference, r.text, r.value, r.unit, r.text});
  return parts;
}

double ValueOr(const CircuitParts& parts, std::string_view reference, double otherwise) {
  // A line that names the part but has no value is passed over, and the search goes on.
  for (const PanelLine& line : parts.lines)
    if (line.part == reference && line.value) return *line.value;
  return otherwise;
}

double AskedOf(const DesignAsk& ask, std::string_view option) {
  for (const PartValue& v : ask.inputs)
    if (v.reference == option) return v.value;
  return 0;
}

std::string_view WordOf(const DesignAsk& ask, std::string_view option, std::string_view otherwise) {
  for (const auto& [given, word] : ask.words)
    if (given == option) return word;
  return otherwise;
}

ToolStock StockOf(const DesignAsk& ask) {
  // The series whose step a resistor of the tolerance fills.
  static constexpr std::pair<double, Series> kByTolerance[] = {
      {0.005, Series::E192}, {0.01, Series::E96}, {0.02, Series::E48}, {0.05, Series::E24},
      {0.1, Series::E12},    {0.2, Series::E6}};
  ToolStock stock;
  stock.resistors = Series::E3;
  // The table must stay in ascending order, since the first tolerance that covers the ask wins:
  // 0.03 passes 0.02 and takes E24. The factor 1.0001 absorbs rounding in the ask, and anything
  // beyond 0.2 keeps E3.
  for (const auto& [tolerance, series] : kByTolerance)
    if (ask.resistorTolerance <= tolerance * 1.0001) {
      stock.resistors = series;
      break;
    }
  return stock;
}

void NoDesign(std::string_view circuit) {
  throw NoFit("no standard values within the timer's limits give the " + std::string(circuit) + " asked for");
}

std::optional<double> ToolSupply(double) { return 9; }
std::optional<double> ToolControlCapacitor(double) { return 10e-9; }

}  // namespace trilloben
