// The drawn monostable's fit search, scored on what the analysis says its
// parts deliver, within the limits of the chosen timer.
#pragma once

#include <vector>

#include "circuits/monostable/delivered.h"
#include "fit/fit.h"
#include "fit/limits.h"

namespace trilloben {

MonostableParts DrawnMonostableParts(const OneShotChoice& choice, double supply,
                                     TimerFamily timer);

// Not above 0 where the drawn circuit does not time normally.
OneShotModel DrawnMonostableModel(double supply, TimerFamily timer);

// True when the parts time normally at R3 at 0, 0.5 and 1 at every corner
// of the spread, stand on no knife edge there (kSensitiveMove), and their
// pulse moves within kFitLargestParasiticMove with every parasitic at its
// maximum.
bool MonostableHolds(const MonostableParts& parts);

// As the astable's: the corners' largest move at half track, and the
// largest landing off `asked` (infinite where one does not time).
double MonostableSpreadMove(const MonostableParts& parts);
double MonostableLanding(const MonostableParts& parts, double asked);

// The supply is the ask's.
std::vector<OneShotCandidate> FitDrawnMonostable(const OneShotAsk& ask, const FitStock& stock,
                                                 TimerFamily timer);

}  // namespace trilloben
