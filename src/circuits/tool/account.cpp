#include "circuits/tool/account.h"

#include <algorithm>
#include <cstdio>

namespace trilloben {

OrderedCapacitor OrderedCapacitorOf(const std::vector<BomPart>& rows, const std::string& capacitor,
                                    TimerFamily timer, double supply) {
  OrderedCapacitor o;
  for (const BomRow& row : BillOfMaterials(rows, {0.01, HighestSupply(supply), timer, DiodeKind::D1N4148})) {
    if (std::find(row.references.begin(), row.references.end(), capacitor) == row.references.end()) continue;
    o.kind = CapacitorKindNamed(row.type).value_or(o.kind);
    o.tolerance = row.tolerance.value_or(o.tolerance);
    o.ratedVolts = row.voltageV.value_or(0);
  }
  return o;
}

SpreadParts ToolSpreadParts(const std::vector<BomPart>& rows, const std::string& capacitor, TimerFamily timer,
                            double supply, double resistorTolerance) {
  const OrderedCapacitor o = OrderedCapacitorOf(rows, capacitor, timer, supply);
  SpreadParts parts;
  parts.resistorTolerance = resistorTolerance;
  parts.resistorType = resistorTolerance <= 0.01 ? "metal film" : "carbon film";
  parts.capacitor = o.kind;
  parts.capacitorTolerance = o.tolerance;
  return parts;
}

std::string SettingText(double setting) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", setting);
  return text;
}

}  // namespace trilloben
