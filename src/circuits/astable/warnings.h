// Warnings about the drawn astable's parts, and how near a knife edge its
// timing stands.
#pragma once

#include <span>
#include <vector>

#include "analysis/warnings.h"
#include "circuits/astable/delivered.h"

namespace trilloben {

// The slow-diode warning stands when DiodeRecoveryTrips at any of the
// settings judged. `askedFrequency` is what the design was made for, or 0
// when the parts were given (analyse); the delivered values at every
// setting of R3 are judged either way. `pots` are the settings of R3
// judged: the three of the delivered block, or the one that analyse was
// given.
std::vector<Warning> AstableWarnings(const AstableParts& parts, double askedFrequency,
                                     std::span<const double> pots = kPotSettings);

// The largest move of the delivered frequency when the figures are nudged
// (NudgedFigures), a share; infinite when one of them stops the clean
// timing.
double AstableSensitivity(const AstableParts& parts, double potSetting);

}  // namespace trilloben
