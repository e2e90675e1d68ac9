// Simulating a circuit and measuring it in one step: what every circuit's
// runs are made of. A run that the simulator cannot finish says so in its
// error; only a run that finished can say the circuit did not oscillate or
// gave no pulse.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/measure.h"
#include "sim/netlist.h"
#include "sim/ngspice.h"

namespace trilloben {

// Output pulses shorter than this share of the period or pulse to expect
// are glitches, not part of the timing.
inline constexpr double kGlitchShare = 0.02;

// Throws SimulationError when ngspice is missing altogether: then no run
// can say anything and the command cannot simulate at all.
void RequireNgspice();

// Runs a netlist to `stop` keeping `nodes`, and turns every failure of the
// simulator (an early end too) into `error`; false then.
bool RunToStop(const std::string& netlist, const std::vector<std::string>& nodes, double stop,
               SimDeadline deadline, Waveform& w, std::string& error);
// The same keeping the output, the timing capacitor and `pins`, the node
// of the pins that watch it, under the name `watch` (without a pot `pins`
// is the capacitor's own node: asked for once, kept under both names).
bool RunWatched(const std::string& netlist, const std::string& pins, const char* watch, double stop,
                SimDeadline deadline, Waveform& w, std::string& error);

// The highest a node reaches from `from` on, and the lowest between `from`
// and `to`.
double HighestAfter(const Waveform& w, const std::string& node, double from);
double LowestBetween(const Waveform& w, const std::string& node, double from, double to);

// What stopped a run that ngspice ended early, from its log: "ngspice gave
// up at 35.9 s of the 120 s run: Timestep too small ...". Nothing when the
// run reached `stop`.
std::optional<std::string> UnfinishedRun(const Waveform& w, double stop);

}  // namespace trilloben
