// Simulating a circuit and measuring it in one step. A run that the
// simulator cannot finish says so in `error`; only a run that finished can
// say the circuit did not oscillate or gave no pulse.
#pragma once

#include <optional>
#include <string>

#include "sim/measure.h"
#include "sim/netlist.h"
#include "sim/ngspice.h"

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
  std::optional<AstableMeasurement> measured;  // nothing: it did not oscillate, or `error`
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

// Nodes every run keeps: the output, the timing capacitor and the pins
// that watch it (2 and 6 in the astable, 6 and 7 in the monostable; pin 2
// in the held-trigger run).
inline constexpr const char* kAstableWatchNode = "trig";
inline constexpr const char* kMonostableWatchNode = "thres";
inline constexpr const char* kTriggerNode = "trig";

// Output pulses shorter than this share of the period or pulse to expect
// are glitches, not part of the timing.
inline constexpr double kGlitchShare = 0.02;

// The steps follow the period or pulse the parts deliver. Each throws
// SimulationError only when ngspice is not there at all; every other
// failure is the run's `error`.
AstableRun SimulateAstable(const AstableCircuit& c, SimDeadline deadline, RunDetail detail = RunDetail::Shown);
MonostableRun SimulateMonostable(const MonostableCircuit& c, SimDeadline deadline,
                                 RunDetail detail = RunDetail::Shown);
HeldTriggerRun SimulateHeldTrigger(const MonostableCircuit& c, double width, SimDeadline deadline);
// The same with the default time limit from now; the asked value is no
// longer needed and is ignored.
AstableRun SimulateAstable(const AstableCircuit& c, double askedFrequency = 0);
MonostableRun SimulateMonostable(const MonostableCircuit& c, double askedPulse = 0);

// The datasheet's circuits, for checking the model; throw SimulationError
// on any failure.
std::optional<AstableMeasurement> SimulateDatasheetAstable(const DatasheetAstable& c);
std::optional<PulseMeasurement> SimulateDatasheetMonostable(const DatasheetMonostable& c);

// The cause as the parts show it, and one plain sentence about it that
// names the remedy ("With R3 at 1 of its track" goes before it).
SwitchingCause SwitchingCauseOf(const AstableCircuit& c);
std::string SwitchingCauseText(const AstableCircuit& c, SwitchingCause cause);

// What stopped a run that ngspice ended early, from its log: "ngspice gave
// up at 35.9 s of the 120 s run: Timestep too small ...". Nothing when the
// run reached `stop`.
std::optional<std::string> UnfinishedRun(const Waveform& w, double stop);

}  // namespace trilloben
