// What the astable's parts deliver, warn of and spread to.
#include "circuits/astable/astable.h"
#include "circuits/astable/delivered.h"
#include "circuits/astable/leakage.h"
#include "circuits/astable/spread.h"
#include "circuits/astable/warnings.h"
#include "circuits/drawn/builds.h"

namespace trilloben {

// Filled by position in the field order of AstableParts. The first four are plain doubles, so a
// swap would compile and go unnoticed.
AstableParts AstableOf(const CircuitParts& p) {
  return {ValueOf(p, "R1"), ValueOf(p, "R2"), ValueOf(p, "R3"), ValueOf(p, "C1"), p.supply, p.timer, p.diode,
          p.figures};
}

// Judged by AstableTiming, not by `oscillates` alone: a timer that the diode keeps switching can
// still have a calculated frequency, and this reports 0 for it instead.
DeliveredRun AstableDelivered(const CircuitParts& parts, double pot) {
  const AstableParts a = AstableOf(parts);
  const AstableDelivery at = DeliveredAstable(a, pot);
  const bool clean = AstableTiming(a, pot) == TimingCause::Clean;
  return {pot, clean, clean ? at.frequency : 0, clean ? at.duty : 0, !clean};
}

std::vector<Warning> AstableWarningsOf(const CircuitParts& parts, double asked) {
  return AstableWarnings(AstableOf(parts), asked);
}

// `pots` are the settings to spread over; `asked` may be empty when there is no target frequency.
Spread AstableSpreadOf(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                       const std::vector<double>& pots, std::optional<double> asked, double aimPot) {
  return AstableSpread(AstableOf(parts), kinds, bands, pots, asked, aimPot);
}

Leakage AstableLeakageOf(const CircuitParts& parts, CapacitorKind kind, double ratedVolts) {
  return AstableLeakage(AstableOf(parts), kind, ratedVolts);
}

std::vector<DrawnBuild> AstableBuildsOf(const CircuitParts& parts, const SpreadParts& kinds,
                                        const SpreadBands& bands, int count, std::uint64_t seed) {
  // The names here must match those AstableOf looks up, so that a build's values can be read back
  // as astable parts.
  return DrawnBuildsOf(parts, AstableBuilds(AstableOf(parts), kinds, bands, count, seed), [](const AstableParts& p) {
    return std::vector<PartValue>{{"R1", p.r1}, {"R2", p.r2}, {"R3", p.r3}, {"C1", p.c1}};
  });
}

}  // namespace trilloben
