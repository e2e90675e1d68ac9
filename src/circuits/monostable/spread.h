// What every build of the drawn monostable delivers: its spread over the
// parts' tolerances and drifts, the timer's accuracy, the supply and the
// temperature, from the delivered relations.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "circuits/monostable/delivered.h"
#include "spread/spread.h"

namespace trilloben {

// The delivered pulse of a build, before the timer's own
// error; and the parts the spread's sources act on (R3 only with a pot).
SpreadModel MonostableSpreadModel(const MonostableParts& parts);
SpreadPartNames MonostableSpreadNames(const MonostableParts& parts);

// `asked` is the pulse designed for, or nothing for given parts;
// `aimPot` the setting the design aims at.
Spread MonostableSpread(const MonostableParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                        std::span<const double> pots, std::optional<double> asked, double aimPot = 0.5,
                        SpreadScope scope = SpreadScope::Everything);

// As TrimmedCircuitWorst.
std::optional<double> TrimmedMonostableWorst(const MonostableParts& parts, const SpreadParts& kinds,
                                             const SpreadBands& bands, double asked, double aimPot);

// A build as the simulator takes it: the parts as built, at its supply and
// temperature, and the timer's own error as a factor on its timing.
struct MonostableBuild {
  MonostableParts parts;
  double timerFactor = 1;
};
// As CircuitWorstBuilds and CircuitBuilds.
std::optional<std::array<MonostableBuild, 2>> MonostableWorstBuilds(const MonostableParts& parts,
                                                                    const SpreadParts& kinds,
                                                                    const SpreadBands& bands, double pot);
std::vector<MonostableBuild> MonostableBuilds(const MonostableParts& parts, const SpreadParts& kinds,
                                              const SpreadBands& bands, int count, std::uint64_t seed);

}  // namespace trilloben
