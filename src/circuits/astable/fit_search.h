// The drawn astable's fit search, scored on what the analysis says its
// parts deliver, within the limits of the chosen timer and diode.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "circuits/astable/delivered.h"
#include "fit/fit.h"
#include "fit/limits.h"

namespace trilloben {

// The timer's limits, with the pot kept small beside the diode: the diode's
// junction capacitance passes pin 7's fall on to pins 2 and 6, and through
// R3 that kick outlasts the timer's response and sets it again (spikes on
// the output, or a timer kept switching). With R3 at most the response
// time over the junction capacitance, the kick is gone before the timer
// can answer it: 3.9 kohm for the 1N4001 on an NE555, 25 kohm for the 1N4148.
FitLimits AstableFitLimits(TimerFamily timer, double supply, DiodeKind diode);

AstableParts DrawnAstableParts(const OscillatorChoice& choice, double supply, TimerFamily timer,
                               DiodeKind diode);

// Not above 0 where the drawn circuit does not time normally.
OscillatorModel DrawnAstableModel(double supply, TimerFamily timer, DiodeKind diode);

// The share of the output's high time that the diode's recovery (its
// transit time) takes: the diode conducts while C1 charges, and its stored
// charge disturbs the fall that follows, by more than the delivered values
// account for once that share grows. 0 without a diode.
double DiodeRecoveryShare(DiodeKind diode, double frequency, double duty);
// The largest share a fit is made for. In the program's own ngspice runs of
// fitted 1N4001 astables (tolerance classes 1, 5 and 10; 4.5 V to 18 V; duty
// 5 % to 50 %), half track stayed within 3 % of asked up to a share of about
// 2.5 % at 15 V to 16 V and 4 % at 9 V, and fell to 0.96 beyond; 2 % keeps a
// margin. At 50 % duty it is 1.75 kHz.
inline constexpr double kFitDiodeRecoveryShare = 0.02;
// The longest the diode may go on conducting backwards when pin 7 falls
// (DiodeRecoveryTime) in a fit's half-track setting. Fitted 1N4001
// astables on an NE555 with R3 large beside R1 (a short duty in class 10)
// kept switching in ngspice from 0.93 us on, and ran within 3 % up to
// 0.64 us.
inline constexpr double kFitLongestRecovery = 0.75e-6;
// True when no fit can be trusted with this diode at this frequency and duty.
bool DiodeTooSlowToFit(DiodeKind diode, double frequency, double duty);

// True when the parts switch cleanly at R3 at 0, 0.5 and 1 at every corner
// of the spread, stand on no knife edge there (kSensitiveMove), and their
// timing moves within kFitLargestParasiticMove with every parasitic at its
// maximum. The fit takes only such parts, and only where their timing at
// every corner lands within kFitLandingAcrossSpread of the ask.
bool AstableHolds(const AstableParts& parts);

// The largest share by which any corner of the spread moves the timing at
// half track from its typical figure (infinite where one does not time).
double AstableSpreadMove(const AstableParts& parts);
// The largest share by which the timing at half track lands off `asked`,
// at typical figures or at any corner (infinite where one does not time):
// what a fit must keep within kFitLandingAcrossSpread.
double AstableLanding(const AstableParts& parts, double asked);

// Why no fit is made for this ask, in plain words naming the remedy: past
// the timer's frequency limit (the one limit design and analyse warn at), or
// a diode too slow for it. Nothing when a fit may be tried.
std::optional<std::string> AstableFitRefusal(TimerFamily timer, DiodeKind diode, double frequency,
                                             double duty);
// What to say when no candidate holds, naming only what was tried and gives
// a fit that meets the goal: another timer, the fast diode for the slow one,
// E12 capacitors, 1 % resistors; the remedies that apply when none does.
std::string AstableNoFitRemedy(const OscillatorAsk& ask, const FitStock& stock, double supply,
                               TimerFamily timer, DiodeKind diode);

std::vector<OscillatorCandidate> FitDrawnAstable(const OscillatorAsk& ask, const FitStock& stock,
                                                 double supply, TimerFamily timer, DiodeKind diode);
// Its whole ranking, for a caller that may ask for more than the best later
// (the ask's alternatives are not looked at).
OscillatorRanking RankDrawnAstable(const OscillatorAsk& ask, const FitStock& stock, double supply,
                                   TimerFamily timer, DiodeKind diode);

}  // namespace trilloben
