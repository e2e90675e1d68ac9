// The parts a simulation needs that no standard-value file holds: a
// behavioural 555 and the 1N4001 diode.
#pragma once

#include <string>

namespace trilloben {

// Name of the 555 subcircuit; its ports in pin order 1 to 8:
// gnd trig out reset ctrl thres dis vcc.
inline constexpr const char* k555Name = "TIMER555";
inline constexpr const char* kDiodeName = "D1N4001";

// The 555 as its datasheet describes it: a 5k-5k-5k divider from pin 8 with
// pin 5 on its upper tap, a threshold comparator against pin 5 and a trigger
// comparator against the lower tap, a set-reset latch (trigger wins over
// threshold, pin 4 below about 0.7 V over both), a discharge transistor on
// pin 7 while the output is low, and an output stage that swings from the
// ground rail to 1.7 V under the supply.
std::string Timer555Subcircuit();

// The 1N4001 rectifier with its widely published SPICE parameters.
std::string Diode1N4001Model();

}  // namespace trilloben
