// The astable's calculation: its capacitor bands, its timing relation.
#include "circuits/astable/faithful.h"
#include "design/lookup.h"
#include "screen/single.h"

namespace trilloben {
namespace {

constexpr CapacitorBand kBands[] = {
    {1.0f, 0.00001f},
    {100.0f, 0.000001f},
    {5000.0f, 0.0000001f},
};
constexpr float kTopCapacitor = 0.00000001f;

constexpr float kConstant = 1.44f;

void Lookups(DesignState& v, ValueSource& source, std::string_view resistorFile) {
  SelectResistor(v, source, resistorFile);
  SelectPotentiometer(v, source);
}

}  // namespace

namespace {

// The capacitor is stored in the design first, because the resistance returned is worked out from
// it.
float Timing(DesignState& d) {
  d.astableCapacitor = PickAstableCapacitor(d.frequency);
  return AstableResistance(d.astableCapacitor, d.frequency);
}

}  // namespace

float PickAstableCapacitor(float frequency) { return PickCapacitor(kBands, kTopCapacitor, frequency); }

// Rearranges f = 1.44 / (R C) for R: 0.1 uF at 1000 Hz gives about 14400 ohms. The product and
// quotient are taken in double and rounded to single only once, at the end; neither argument may
// be zero.
float AstableResistance(float capacitor, float frequency) {
  return RoundToSingle(static_cast<double>(kConstant) / (static_cast<double>(capacitor) * frequency));
}

// Timing and Lookups go in as callbacks, supplying the astable's own steps to the shared
// calculation.
Design CalculateAstable(const DesignState& entered, ValueSource& files) {
  return CalculateDesign(entered, files, Timing, Lookups, AstableScreens::PartsList);
}

}  // namespace trilloben
