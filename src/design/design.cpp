#include "design/design.h"

#include <span>

#include "design/lookup.h"
#include "screen/single.h"

namespace trilloben {
namespace {

// A band holds every value up to and including its bound; the first band
// that holds the value gives the capacitor, and a value above every bound
// takes the last capacitor.
struct Band {
  float upTo;
  float capacitor;  // F
};

constexpr Band kAstableBands[] = {
    {1.0f, 0.00001f},
    {100.0f, 0.000001f},
    {5000.0f, 0.0000001f},
};
constexpr float kAstableTopCapacitor = 0.00000001f;

// The second band spans two decades.
constexpr Band kMonostableBands[] = {
    {1e-7f, 1e-10f}, {1e-5f, 1e-9f}, {1e-4f, 1e-8f}, {1e-3f, 1e-7f},
    {0.01f, 1e-6f},  {0.1f, 1e-5f},  {1.0f, 1e-4f},  {10.0f, 1e-3f},
};
constexpr float kMonostableTopCapacitor = 0.01f;

constexpr float kAstableConstant = 1.44f;
constexpr float kMonostableConstant = 1.1f;
constexpr float kPullUpCurrent = 0.0001f;  // A

float PickCapacitor(std::span<const Band> bands, float topCapacitor, float value) {
  for (const Band& band : bands)
    if (value <= band.upTo) return band.capacitor;
  return topCapacitor;
}

void Split(Design& design, float resistance) {
  DesignState& d = design.values;
  design.timingResistance = resistance;
  const TimingSplit split = SplitTiming(resistance, d.toleranceClass);
  d.resistorTarget = split.resistorTarget;
  d.potentiometerTarget = split.potentiometerTarget;
  design.resistorFile = split.resistorFile;
}

// Runs the lookups; a stop leaves the values found so far and no parts.
template <typename Lookups>
Design Finish(Design design, ValueSource& files, Lookups lookups,
              std::vector<Part> (*parts)(const DesignState&)) {
  try {
    lookups(design.values, files, design.resistorFile);
    design.parts = parts(design.values);
  } catch (const LookupStop& stop) {
    design.stop = DesignStop{stop.cause, stop.message, stop.where, stop.file, files.FolderOf(stop.file)};
  }
  return design;
}

}  // namespace

float PickAstableCapacitor(float frequency) {
  return PickCapacitor(kAstableBands, kAstableTopCapacitor, frequency);
}

float PickMonostableCapacitor(float pulseDuration) {
  return PickCapacitor(kMonostableBands, kMonostableTopCapacitor, pulseDuration);
}

float AstableResistance(float capacitor, float frequency) {
  return RoundToSingle(static_cast<double>(kAstableConstant) /
                       (static_cast<double>(capacitor) * frequency));
}

float MonostableResistance(float capacitor, float pulseDuration) {
  return RoundToSingle(static_cast<double>(pulseDuration) /
                       (static_cast<double>(kMonostableConstant) * capacitor));
}

float PullUpTarget(float supplyVoltage) {
  return RoundToSingle(static_cast<double>(supplyVoltage) / kPullUpCurrent);
}

Design CalculateAstable(const DesignState& entered, ValueSource& files) {
  Design design;
  design.values = entered;
  if (ReturnToMenuSet(entered)) return design;
  DesignState& d = design.values;
  d.astableCapacitor = PickAstableCapacitor(d.frequency);
  Split(design, AstableResistance(d.astableCapacitor, d.frequency));
  return Finish(
      std::move(design), files,
      [](DesignState& v, ValueSource& source, std::string_view resistorFile) {
        SelectResistor(v, source, resistorFile);
        SelectPotentiometer(v, source);
      },
      AstablePartsList);
}

Design CalculateMonostable(const DesignState& entered, ValueSource& files) {
  Design design;
  design.values = entered;
  if (ReturnToMenuSet(entered)) return design;
  DesignState& d = design.values;
  d.monostableCapacitor = PickMonostableCapacitor(d.pulseDuration);
  const float r = MonostableResistance(d.monostableCapacitor, d.pulseDuration);
  d.pullUpTarget = PullUpTarget(d.supplyVoltage);
  Split(design, r);
  return Finish(
      std::move(design), files,
      [](DesignState& v, ValueSource& source, std::string_view resistorFile) {
        SelectResistorAndPullUp(v, source, resistorFile);
        SelectPotentiometer(v, source);
      },
      MonostablePartsList);
}

std::string StopReport(const DesignStop& stop) {
  return std::string(stop.message) + " in module QUORVELT at address " + LocationText(stop.where);
}

}  // namespace trilloben
