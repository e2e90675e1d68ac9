#include "design/design.h"

#include <utility>

#include "design/lookup.h"

namespace trilloben {

float PickCapacitor(std::span<const CapacitorBand> bands, float topCapacitor, float value) {
  for (const CapacitorBand& band : bands)
    if (value <= band.upTo) return band.capacitor;
  return topCapacitor;
}

void SplitResistance(Design& design, float resistance) {
  DesignState& d = design.values;
  design.timingResistance = resistance;
  const TimingSplit split = SplitTiming(resistance, d.toleranceClass);
  d.resistorTarget = split.resistorTarget;
  d.potentiometerTarget = split.potentiometerTarget;
  design.resistorFile = split.resistorFile;
}

Design CalculateDesign(const DesignState& entered, ValueSource& files, float (*timing)(DesignState& values),
                       DesignLookups lookups, std::vector<Part> (*parts)(const DesignState&)) {
  Design design;
  design.values = entered;
  if (ReturnToMenuSet(entered)) return design;
  const float resistance = timing(design.values);
  SplitResistance(design, resistance);
  return FinishDesign(std::move(design), files, lookups, parts);
}

Design FinishDesign(Design design, ValueSource& files, DesignLookups lookups,
                    std::vector<Part> (*parts)(const DesignState&)) {
  try {
    lookups(design.values, files, design.resistorFile);
    design.parts = parts(design.values);
  } catch (const LookupStop& stop) {
    design.stop = DesignStop{stop.cause, stop.message, stop.where, stop.file, files.FolderOf(stop.file)};
  }
  return design;
}

std::string StopReport(const DesignStop& stop) {
  return std::string(stop.message) + " in module QUORVELT at address " + LocationText(stop.where);
}

}  // namespace trilloben
