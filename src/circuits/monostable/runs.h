// The drawn monostable in ngspice: a run at one setting of R3 with a short
// press, and a run with the trigger held down for a while.
#pragma once

#include <optional>
#include <string>

#include "circuits/monostable/netlist.h"
#include "sim/simulate.h"

namespace trilloben {

struct MonostableRun {
  double potSetting = 0;
  double triggerAt = 0;                   // s
  std::optional<PulseMeasurement> pulse;  // nothing: no pulse came out, or `error`
  std::string error;
  Waveform waveform;
};

// The monostable with its trigger held down for a while, as a finger on a
// push button holds it.
struct HeldTriggerRun {
  double width = 0;                       // s the press lasts
  double triggerAt = 0;                   // s
  std::optional<PulseMeasurement> pulse;  // the pulse the user sees
  double pin2Lowest = 0;                  // V on pin 2 during the press
  double pin2Highest = 0;                 // V on pin 2 once the press ends
  std::string error;
  Waveform waveform;
};

// The node of pins 6 and 7 every run keeps, and pin 2's in the
// held-trigger run.
inline constexpr const char* kMonostableWatchNode = "thres";
inline constexpr const char* kTriggerNode = "trig";

// The steps follow the pulse the parts deliver. Each throws
// SimulationError only when ngspice is not there at all; every other
// failure is the run's `error`.
MonostableRun SimulateMonostable(const MonostableCircuit& c, SimDeadline deadline,
                                 RunDetail detail = RunDetail::Shown);
HeldTriggerRun SimulateHeldTrigger(const MonostableCircuit& c, double width, SimDeadline deadline);
// The same with the default time limit from now; the asked value is no
// longer needed and is ignored.
MonostableRun SimulateMonostable(const MonostableCircuit& c, double askedPulse = 0);

}  // namespace trilloben
