// Simulating a circuit and measuring it in one step.
#pragma once

#include <optional>

#include "sim/measure.h"
#include "sim/netlist.h"
#include "sim/ngspice.h"

namespace trilloben {

struct AstableRun {
  double potSetting = 0;
  std::optional<AstableMeasurement> measured;  // nothing: it did not oscillate
  Waveform waveform;
};

struct MonostableRun {
  double potSetting = 0;
  double triggerAt = 0;         // s
  std::optional<PulseMeasurement> pulse;  // nothing: no pulse came out
  Waveform waveform;
};

// Nodes every run keeps: the output, the timing capacitor and the pins
// that watch it (2 and 6 in the astable, 6 and 7 in the monostable).
inline constexpr const char* kAstableWatchNode = "trig";
inline constexpr const char* kMonostableWatchNode = "thres";

// Output pulses shorter than this share of the period or pulse to expect
// are glitches, not part of the timing.
inline constexpr double kGlitchShare = 0.02;

// Each throws SimulationError.
AstableRun SimulateAstable(const AstableCircuit& c, double askedFrequency);
MonostableRun SimulateMonostable(const MonostableCircuit& c, double askedPulse);
std::optional<AstableMeasurement> SimulateDatasheetAstable(const DatasheetAstable& c);
std::optional<PulseMeasurement> SimulateDatasheetMonostable(const DatasheetMonostable& c);

}  // namespace trilloben
