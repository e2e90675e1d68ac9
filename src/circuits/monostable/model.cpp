// What the monostable's parts deliver, warn of and spread to.
#include "circuits/drawn/builds.h"
#include "circuits/monostable/delivered.h"
#include "circuits/monostable/leakage.h"
#include "circuits/monostable/monostable.h"
#include "circuits/monostable/recovery.h"
#include "circuits/monostable/spread.h"
#include "circuits/monostable/warnings.h"

namespace trilloben {

// The values are matched by position, R1, R3, C2, supply, R2, C1, and PartsOf in netlist.cpp fills
// the same order. Six of them are plain numbers, so a swapped pair would still compile and give
// wrong pulses.
MonostableParts MonostableOf(const CircuitParts& p) {
  return {ValueOf(p, "R1"), ValueOf(p, "R3"), ValueOf(p, "C2"), p.supply, ValueOf(p, "R2"), ValueOf(p, "C1"),
          p.timer, p.figures};
}

// The pulse is passed on even when the delivery is not normal, so a caller has to look at the
// flags before using the figure.
DeliveredRun MonostableDelivered(const CircuitParts& parts, double pot) {
  const MonostableDelivery at = DeliveredMonostable(MonostableOf(parts), pot);
  return {pot, at.normal, at.pulse, 0, !at.normal};
}

std::vector<Warning> MonostableWarningsOf(const CircuitParts& parts, double asked) {
  return MonostableWarnings(MonostableOf(parts), asked);
}

Spread MonostableSpreadOf(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                          const std::vector<double>& pots, std::optional<double> asked, double aimPot) {
  return MonostableSpread(MonostableOf(parts), kinds, bands, pots, asked, aimPot);
}

Leakage MonostableLeakageOf(const CircuitParts& parts, CapacitorKind kind, double ratedVolts) {
  return MonostableLeakage(MonostableOf(parts), kind, ratedVolts);
}

Recovery MonostableRecoveryOf(const CircuitParts& parts, double pot, double pressWidth) {
  return MonostableRecovery(MonostableOf(parts), pot, pressWidth);
}

std::vector<DrawnBuild> MonostableBuildsOf(const CircuitParts& parts, const SpreadParts& kinds,
                                           const SpreadBands& bands, int count, std::uint64_t seed) {
  // The lambda puts each build's values back under their reference names. R2 and C1 are listed
  // too, though Built in spread.cpp leaves them at their nominal values; only R1, R3 and C2 differ
  // from build to build.
  return DrawnBuildsOf(parts, MonostableBuilds(MonostableOf(parts), kinds, bands, count, seed), [](const MonostableParts& p) {
    return std::vector<PartValue>{{"R1", p.r1}, {"R2", p.r2}, {"R3", p.r3}, {"C1", p.c1}, {"C2", p.c2}};
  });
}

}  // namespace trilloben
