/*
 * Adapts the drawn astable to the shared spread analysis, which varies parts, supply and timer
 * without knowing the circuit. AstableSpreadModel supplies a function from one build and pot
 * setting to frequency and duty, and AstableSpreadNames says which parts exist. The entry points
 * pass both, with the oscillating mode, to the shared routines. Where whole builds come back,
 * BuildOf turns them into astable parts.
 */
#include "circuits/astable/spread.h"

namespace trilloben {

namespace {

// The drawn astable's frequency is a rate: the timer's factor divides it.
constexpr TimerMode kMode = TimerMode::Oscillating;

// Starts from a copy so that the timer, diode and figures stay nominal; the resistors, track and
// C1 drift, and the supply is the build's own.
AstableParts Built(const AstableParts& parts, const SpreadBuild& b) {
  AstableParts a = parts;
  a.r1 = b.Drifted(parts.r1, SpreadPart::R1);
  a.r2 = b.Drifted(parts.r2, SpreadPart::R2);
  a.r3 = b.Drifted(parts.r3, SpreadPart::R3);
  a.c1 = b.Drifted(parts.c1, SpreadPart::C);
  a.supply = b.supply;
  return a;
}

// The timer's factor travels beside the parts and is not applied to them here.
AstableBuild BuildOf(const AstableParts& parts, const CircuitBuild& b) {
  return {Built(parts, b.build), b.timerFactor};
}

}  // namespace

// The parts are captured by value, so the returned model stays valid after the caller's parts are
// gone.
SpreadModel AstableSpreadModel(const AstableParts& parts) {
  return [parts](const SpreadBuild& b, double pot) -> SpreadValue {
    const AstableDelivery d = DeliveredAstable(Built(parts, b), pot);
    // Written as a negated comparison so that a NaN frequency is rejected along with zero and
    // negative ones.
    if (!d.oscillates || !(d.frequency > 0)) return {};
    return {true, d.frequency, d.duty};
  };
}

// An empty name stands for a track that is not fitted.
SpreadPartNames AstableSpreadNames(const AstableParts& parts) { return {"R1", "R2", parts.r3 > 0 ? "R3" : "", "C1"}; }

Spread AstableSpread(const AstableParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                     std::span<const double> pots, std::optional<double> asked, double aimPot, SpreadScope scope) {
  return CircuitSpread(AstableSpreadModel(parts), AstableSpreadNames(parts), kMode, parts.timer, kinds, bands, pots,
                       asked, aimPot, scope);
}

std::optional<double> TrimmedAstableWorst(const AstableParts& parts, const SpreadParts& kinds,
                                          const SpreadBands& bands, double asked, double aimPot) {
  return TrimmedCircuitWorst(AstableSpreadModel(parts), AstableSpreadNames(parts), kMode, parts.timer, kinds, bands,
                             asked, aimPot);
}

std::optional<std::array<AstableBuild, 2>> AstableWorstBuilds(const AstableParts& parts, const SpreadParts& kinds,
                                                              const SpreadBands& bands, double pot) {
  const auto w = CircuitWorstBuilds(AstableSpreadModel(parts), AstableSpreadNames(parts), kMode, parts.timer, kinds,
                                    bands, pot);
  if (!w) return std::nullopt;
  // Keeps the pair in the order CircuitWorstBuilds gives it.
  return std::array<AstableBuild, 2>{BuildOf(parts, (*w)[0]), BuildOf(parts, (*w)[1])};
}

std::vector<AstableBuild> AstableBuilds(const AstableParts& parts, const SpreadParts& kinds,
                                        const SpreadBands& bands, int count, std::uint64_t seed) {
  std::vector<AstableBuild> builds;
  for (const CircuitBuild& b : CircuitBuilds(AstableSpreadNames(parts), kMode, parts.timer, kinds, bands, count, seed))
    builds.push_back(BuildOf(parts, b));
  return builds;
}

}  // namespace trilloben
