// What every netlist shares: how long it runs and with what steps, the
// nodes it names, and how it writes its numbers.
#pragma once

#include <string>

#include "analysis/parts.h"

namespace trilloben {

// How long to simulate and the longest step, in seconds; when the trigger
// falls and how long it stays low (monostables only); the period or pulse
// the steps were chosen for.
struct Transient {
  double stop = 0;
  double maxStep = 0;
  double triggerAt = 0;
  double triggerWidth = 0;
  double expected = 0;
};

// The nodes every netlist names, so measurements and plots can ask for them.
inline constexpr const char* kOutNode = "out";
inline constexpr const char* kCapacitorNode = "cap";

// How much of the circuit a run follows: enough to show it (the plot and the
// report), or only what its figure needs (the Monte Carlo's many builds).
enum class RunDetail { Shown, Figure };

// Transient settings that show a few periods of an oscillation (from the
// period to expect) or a pulse with room around it (from the pulse to
// expect), the trigger falling a fifth of the pulse in.
Transient OscillationTransient(double expectedPeriod, RunDetail detail = RunDetail::Shown);
Transient PulseTransient(double expectedPulse, RunDetail detail = RunDetail::Shown);
// Periods an oscillation's shown run holds.
inline constexpr double kOscillationPeriodsShown = 12;
// The model's comparator and latch need about this long to take a trigger.
inline constexpr double kShortestTrigger = 0.5e-6;  // s

// The resistance the potentiometer puts in circuit at a setting: never
// exactly 0, which the simulator refuses.
inline constexpr double kLeastPotentiometer = 1e-3;  // ohms
double PotentiometerInCircuit(double track, double setting);

// A number as the netlist writes it: plain exponent form, since the
// simulator's letter suffixes differ from the usual ones ("M" is milli).
std::string SpiceNumber(double value);

}  // namespace trilloben
