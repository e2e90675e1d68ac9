// Warnings about the drawn monostable's parts, and how near a knife edge
// its pulse stands.
#pragma once

#include <span>
#include <vector>

#include "analysis/warnings.h"
#include "circuits/monostable/delivered.h"

namespace trilloben {

// `askedPulse` as the astable's asked frequency; `pots` the settings of R3
// judged.
std::vector<Warning> MonostableWarnings(const MonostableParts& parts, double askedPulse,
                                        std::span<const double> pots = kPotSettings);

// The largest move of the delivered pulse when the figures are nudged
// (NudgedFigures), a share; infinite when one of them stops the clean
// timing.
double MonostableSensitivity(const MonostableParts& parts, double potSetting);

}  // namespace trilloben
