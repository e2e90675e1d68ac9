// What the tool's circuits' rows of the circuits' table share: their parts
// rows as the table's parts, the stock an ask designs from, and the options
// every one of them takes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "bom/bom.h"
#include "circuits/circuit.h"
#include "circuits/tool/stock.h"

namespace trilloben {

CircuitParts CircuitPartsOf(const std::vector<BomPart>& rows, TimerFamily timer, DiodeKind diode, double supply,
                            std::optional<ModelFigures> figures = std::nullopt);
// The value of `reference`, or `otherwise` where the parts have none.
double ValueOr(const CircuitParts& parts, std::string_view reference, double otherwise);
ToolStock StockOf(const DesignAsk& ask);

std::optional<double> ToolSupply(double);       // 9 V
std::optional<double> ToolControlCapacitor(double);  // 10 nF on pin 5

}  // namespace trilloben
