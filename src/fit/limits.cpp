#include "fit/limits.h"

#include "analysis/warnings.h"

namespace trilloben {

FitLimits TimerFitLimits(TimerFamily timer, double supply) {
  return {1e3, LargestTimingResistance(timer, supply), 100e-12, 1000e-6};
}

}  // namespace trilloben
