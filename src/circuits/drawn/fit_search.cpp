/*
 * Words the advice for a fit that found nothing, leaving out changes the design already has.
 */
#include "circuits/drawn/fit_search.h"

namespace trilloben {

std::string NoCleanFitRemedy(TimerFamily timer, DiodeKind diode) {
  std::string remedy =
      "no combination switches cleanly across the timer's and the diode's spread with its timing "
      "held within 1 %; ";
  // Only the 1N4001 has a faster diode to offer; DiodeKind::None adds nothing.
  if (diode == DiodeKind::D1N4001) remedy += "a faster diode (--diode 1N4148), ";
  if (!Timer(timer).cmos) remedy += "a CMOS timer (--timer TLC555), ";
  return remedy + "or another capacitor series (--cap-series E12) may find one";
}

}  // namespace trilloben
