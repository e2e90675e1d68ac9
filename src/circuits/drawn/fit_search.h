// What the two drawn circuits' fit searches share: how a candidate's
// timing is judged against the ask and the spread, and the remedy when
// none holds.
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "analysis/parts.h"
#include "fit/limits.h"

namespace trilloben {

// A fit's timing may move by at most this share when every parasitic goes
// from typical to its maximum.
inline constexpr double kFitLargestParasiticMove = 0.01;

// How far `got` lands off `asked`; infinite when nothing came out.
inline double FitOff(double got, double asked) { return got > 0 ? std::fabs(got / asked - 1) : HUGE_VAL; }

inline bool FitLands(double got, std::optional<double> asked) {
  return !asked || FitOff(got, *asked) <= kFitLandingAcrossSpread;
}

// What to say when no candidate holds: the remedies that apply.
std::string NoCleanFitRemedy(TimerFamily timer, DiodeKind diode);

}  // namespace trilloben
