/*
 * Works out how far the pulse strays when the parts, the supply and the timer vary. The general
 * circuit functions do the work; this code gives them the monostable's model, the names of its
 * varying parts and the timer's mode. For each build Built makes a set of parts, and
 * DeliveredMonostable turns it into a pulse. The timer's factor is not applied to that pulse here
 * but travels beside the parts.
 */
#include "circuits/monostable/spread.h"

namespace trilloben {

namespace {

// The drawn monostable's pulse is a time: the timer's factor multiplies it.
constexpr TimerMode kMode = TimerMode::OneShot;

// R1, R3 and C2 drift from their nominal values, while the supply is replaced by the build's own.
// R2, C1, the timer and its figures stay as given.
MonostableParts Built(const MonostableParts& parts, const SpreadBuild& b) {
  MonostableParts m = parts;
  m.r1 = b.Drifted(parts.r1, SpreadPart::R1);
  m.r3 = b.Drifted(parts.r3, SpreadPart::R3);
  m.c2 = b.Drifted(parts.c2, SpreadPart::C);
  m.supply = b.supply;
  return m;
}

MonostableBuild BuildOf(const MonostableParts& parts, const CircuitBuild& b) {
  return {Built(parts, b.build), b.timerFactor};
}

}  // namespace

SpreadModel MonostableSpreadModel(const MonostableParts& parts) {
  // The parts are captured by value, so the model stays valid after the caller's parts are gone.
  return [parts](const SpreadBuild& b, double pot) -> SpreadValue {
    const MonostableDelivery d = DeliveredMonostable(Built(parts, b), pot);
    // The negated comparison also catches a NaN pulse. Such a build returns an empty value and so
    // never passes for a pulse of zero length.
    if (!d.normal || !(d.pulse > 0)) return {};
    return {true, d.pulse, 0};
  };
}

// Without a track R3 gets no name, as there is nothing in it to vary. C2 is the part that the
// builds know as SpreadPart::C.
SpreadPartNames MonostableSpreadNames(const MonostableParts& parts) {
  return {"R1", "", parts.r3 > 0 ? "R3" : "", "C2"};
}

Spread MonostableSpread(const MonostableParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                        std::span<const double> pots, std::optional<double> asked, double aimPot, SpreadScope scope) {
  return CircuitSpread(MonostableSpreadModel(parts), MonostableSpreadNames(parts), kMode, parts.timer, kinds, bands,
                       pots, asked, aimPot, scope);
}

std::optional<double> TrimmedMonostableWorst(const MonostableParts& parts, const SpreadParts& kinds,
                                             const SpreadBands& bands, double asked, double aimPot) {
  return TrimmedCircuitWorst(MonostableSpreadModel(parts), MonostableSpreadNames(parts), kMode, parts.timer, kinds,
                             bands, asked, aimPot);
}

std::optional<std::array<MonostableBuild, 2>> MonostableWorstBuilds(const MonostableParts& parts,
                                                                    const SpreadParts& kinds,
                                                                    const SpreadBands& bands, double pot) {
  const auto w = CircuitWorstBuilds(MonostableSpreadModel(parts), MonostableSpreadNames(parts), kMode, parts.timer,
                                    kinds, bands, pot);
  // With no worst pair to be had there is nothing to convert, and the caller gets nothing instead
  // of two nominal builds.
  if (!w) return std::nullopt;
  return std::array<MonostableBuild, 2>{BuildOf(parts, (*w)[0]), BuildOf(parts, (*w)[1])};
}

// No model is passed on here, so the drawn builds are not sorted by what they deliver: one that
// gives no proper pulse can be among them, and the caller has to expect it.
std::vector<MonostableBuild> MonostableBuilds(const MonostableParts& parts, const SpreadParts& kinds,
                                              const SpreadBands& bands, int count, std::uint64_t seed) {
  std::vector<MonostableBuild> builds;
  for (const CircuitBuild& b :
       CircuitBuilds(MonostableSpreadNames(parts), kMode, parts.timer, kinds, bands, count, seed))
    builds.push_back(BuildOf(parts, b));
  return builds;
}

}  // namespace trilloben
