// The monostable's calculation: its capacitor bands, its timing relation and
// the pull-up.
#include "circuits/monostable/faithful.h"
#include "design/lookup.h"
#include "screen/single.h"

namespace trilloben {
namespace {

// The second band spans two decades.
constexpr CapacitorBand kBands[] = {
    {1e-7f, 1e-10f}, {1e-5f, 1e-9f}, {1e-4f, 1e-8f}, {1e-3f, 1e-7f},
    {0.01f, 1e-6f},  {0.1f, 1e-5f},  {1.0f, 1e-4f},  {10.0f, 1e-3f},
};
constexpr float kTopCapacitor = 0.01f;

// ln 3, about 1.0986, rounded as the 555's usual formula has it.
constexpr float kConstant = 1.1f;
constexpr float kPullUpCurrent = 0.0001f;  // A

void Lookups(DesignState& v, ValueSource& source, std::string_view resistorFile) {
  SelectResistorAndPullUp(v, source, resistorFile);
  SelectPotentiometer(v, source);
}

}  // namespace

float PickMonostableCapacitor(float pulseDuration) {
  return PickCapacitor(kBands, kTopCapacitor, pulseDuration);
}

// The product is formed in double and rounded to single once, at the end. For 1 s and 10 uF it
// gives about 90.9 k.
float MonostableResistance(float capacitor, float pulseDuration) {
  return RoundToSingle(static_cast<double>(pulseDuration) / (static_cast<double>(kConstant) * capacitor));
}

// A 9 V supply gives about 90 k.
float PullUpTarget(float supplyVoltage) {
  return RoundToSingle(static_cast<double>(supplyVoltage) / kPullUpCurrent);
}

namespace {

// The capacitor comes first because the resistance is worked out from the one stored here. The
// resistance is returned, while the pull-up target goes into the state beside the capacitor.
float Timing(DesignState& d) {
  d.monostableCapacitor = PickMonostableCapacitor(d.pulseDuration);
  const float r = MonostableResistance(d.monostableCapacitor, d.pulseDuration);
  d.pullUpTarget = PullUpTarget(d.supplyVoltage);
  return r;
}

}  // namespace

// The monostable supplies only its own steps, the timing, the lookups and the parts list;
// CalculateDesign is what runs them.
Design CalculateMonostable(const DesignState& entered, ValueSource& files) {
  return CalculateDesign(entered, files, Timing, Lookups, MonostableScreens::PartsList);
}

}  // namespace trilloben
