#include "circuits/tool/row.h"

namespace trilloben {

CircuitParts CircuitPartsOf(const std::vector<BomPart>& rows, TimerFamily timer, DiodeKind diode, double supply,
                            std::optional<ModelFigures> figures) {
  CircuitParts parts{{}, timer, diode, supply, figures};
  for (const BomPart& r : rows) parts.lines.push_back({r.reference, r.text, r.value, r.unit, r.text});
  return parts;
}

double ValueOr(const CircuitParts& parts, std::string_view reference, double otherwise) {
  for (const PanelLine& line : parts.lines)
    if (line.part == reference && line.value) return *line.value;
  return otherwise;
}

ToolStock StockOf(const DesignAsk& ask) {
  ToolStock stock;
  stock.resistors = ask.resistors;
  stock.capacitors = ask.capacitors;
  return stock;
}

std::optional<double> ToolSupply(double) { return 9; }
std::optional<double> ToolControlCapacitor(double) { return 10e-9; }

}  // namespace trilloben
