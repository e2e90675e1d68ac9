// What a timer's fit must keep to: its chain resistance from the threshold
// current, the capacitor from strays and leakage; and the landing a fit
// promises across the timer's spread.
#pragma once

#include "analysis/parts.h"
#include "fit/fit.h"

namespace trilloben {

// Resistors from 1 kohm (below it pin 7's own resistance skews the timing)
// up to what the timer's threshold current allows at this supply;
// capacitors from 100 pF (strays) to 1000 uF (leakage).
FitLimits TimerFitLimits(TimerFamily timer, double supply);

// A fit must land within this share of the ask at half track at every
// corner of the spread: the 3 % a fit promises on the bench, less a margin
// for what the relations and the simulation still differ by.
inline constexpr double kFitLandingAcrossSpread = 0.03;

}  // namespace trilloben
