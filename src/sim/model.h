// The parts a simulation needs that no standard-value file holds: a
// behavioural model of each timer family and the diodes' SPICE models, with
// the figures of src/analysis/parts.h.
#pragma once

#include <string>

#include "analysis/parts.h"

namespace trilloben {

// Name of a family's subcircuit ("NE555"); its ports in pin order 1 to 8:
// gnd trig out reset ctrl thres dis vcc.
std::string TimerSubcircuitName(TimerFamily family);

// The timer as its datasheet describes it: a 5k-5k-5k divider from pin 8 with
// pin 5 on its upper tap, a threshold comparator against pin 5 and a trigger
// comparator against the lower tap, a set-reset latch (trigger wins over
// threshold, pin 4 below about 0.7 V over both), a discharge switch of the
// family's on-resistance on pin 7 while the output is low, and an output
// stage that swings from the ground rail to the family's drop under the
// supply. Switching lags a comparator crossing by the family's response
// time, or by 4e-4 of the run's longest step when that is
// longer: the solver cannot follow a 100 ns switching event with steps
// sized for seconds (it gives up, "timestep too small"), and a few
// microseconds more change a period of seconds by nothing measurable.
// Pins 2 and 6 each carry the figures' capacitance to ground; pin 6 takes
// the threshold current all the time and pin 2 gives the trigger current
// while its comparator is on; pin 7 switches through the family's
// saturation voltage and on-resistance.
std::string TimerSubcircuit(const TimerData& timer, const ModelFigures& figures,
                            double longestStep);

// The stage time constant the subcircuit's `tdelay` parameter is given; the
// latch's three stages together lag by about kStagesToResponse of it, with
// the comparator's own few millivolts of swing: at 1.75 a 10 us pulse ran
// long by 0.13 to 0.34 % from 50 to 200 ns of response against the
// relations, at 2 within 0.08 %.
double TimerStageTime(double response, double longestStep);
inline constexpr double kStagesToResponse = 2.0;

// The diode's SPICE model card, its transit time and drop as the figures
// move them; empty for no diode.
std::string DiodeModel(const DiodeData& diode, const ModelFigures& figures);

}  // namespace trilloben
