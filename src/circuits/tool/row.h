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
// The value asked for `option`, 0 where it was not.
double AskedOf(const DesignAsk& ask, std::string_view option);
// The word given for `option`, or `otherwise`.
std::string_view WordOf(const DesignAsk& ask, std::string_view option, std::string_view otherwise);
// The resistors of the ask's tolerance (E96 for 1 %, E24 for 5 %, E12 for
// 10 %), the capacitors of E6.
ToolStock StockOf(const DesignAsk& ask);
// What a design that found nothing throws: "no standard values ...".
[[noreturn]] void NoDesign(std::string_view circuit);

std::optional<double> ToolSupply(double);       // 9 V
std::optional<double> ToolControlCapacitor(double);  // 10 nF on pin 5

}  // namespace trilloben
