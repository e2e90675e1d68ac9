// The drawn astable in ngspice: a run at one setting of R3, and why a run
// keeps switching instead of timing periods.
#pragma once

#include <optional>
#include <string>

#include "circuits/astable/netlist.h"
#include "sim/simulate.h"

namespace trilloben {

// Why an astable's output keeps switching instead of timing periods.
enum class SwitchingCause {
  None,
  PotTooLarge,       // R3 so large against R2 that pins 2 and 6 jump past both trip points
  DiodeRecovery,     // the diode's slow recovery drags pins 2 and 6 down as pin 7 falls
  DiodeCapacitance,  // its capacitance carries pin 7's fall across; R3 and R2 too large to undo it in time
};

struct AstableRun {
  double potSetting = 0;
  std::optional<OscillationMeasurement> measured;  // nothing: it did not oscillate, or `error`
  // After the first charge the output switches on and off every fraction
  // of a microsecond instead of letting C1 discharge: no period to measure.
  // Either the diode keeps dragging pins 2 and 6 down as pin 7 falls (its
  // slow recovery, or its capacitance with a large R3: DiodeKnocksTimer),
  // or R3 is so large against R2 that pins 2 and 6 jump past both trip
  // points at each switching (DeliveredAstable's `oscillates` is false).
  bool keepsSwitching = false;
  SwitchingCause switchingCause = SwitchingCause::None;  // set with keepsSwitching
  std::string error;  // why the simulator failed; empty when it finished
  Waveform waveform;
};

// The node of pins 2 and 6 every run keeps.
inline constexpr const char* kAstableWatchNode = "trig";

// The steps follow the period the parts deliver. Throws SimulationError
// only when ngspice is not there at all; every other failure is the run's
// `error`.
AstableRun SimulateAstable(const AstableCircuit& c, SimDeadline deadline, RunDetail detail = RunDetail::Shown);
// The same with the default time limit from now; the asked value is no
// longer needed and is ignored.
AstableRun SimulateAstable(const AstableCircuit& c, double askedFrequency = 0);

// The cause as the parts show it, and one plain sentence about it that
// names the remedy ("With R3 at 1 of its track" goes before it).
SwitchingCause SwitchingCauseOf(const AstableCircuit& c);
std::string SwitchingCauseText(const AstableCircuit& c, SwitchingCause cause);

}  // namespace trilloben
