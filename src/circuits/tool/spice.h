// Netlist lines the tool's circuits share. Every netlist runs on its own:
// `ngspice -b FILE` simulates it, prints its measurements and exits.
#pragma once

#include <string>

#include "analysis/parts.h"
#include "sim/netlist.h"

namespace trilloben {

std::string SpiceLine(const std::string& text);
std::string SpiceElement(const std::string& name, const std::string& n1, const std::string& n2,
                         double value, const std::string& comment);
std::string SpiceCapacitor(const std::string& name, const std::string& n1, const std::string& n2,
                           double farads, double initialVolts, const std::string& comment);
std::string SpiceSupply(double volts);
// Pin 5's decoupling capacitor, starting where the divider holds it.
std::string SpiceControlCapacitor(const std::string& name, double farads, double supply);

// The timer's behavioural model at these figures (it
// carries pins 2 and 6's capacitance and input currents itself), wrapped
// with what pin 7 needs outside it: a path to ground of a teraohm so that
// a circuit may leave it open, and a picofarad of its own.
std::string SpiceTimerModels(const TimerData& timer, double longestStep, const ModelFigures& figures);
// IC1, pins 4 and 8 on the rail, pin 1 on ground, pin 3 on `out`, pin 5 on `ctrl`.
std::string SpiceTimer(const TimerData& timer, const std::string& pin2, const std::string& pin6,
                       const std::string& pin7);
// `pin7OnItsOwn`: pin 7 on a node of its own (an astable's), which takes a
// tighter tolerance.
std::string SpiceAnalysis(const Transient& t, bool pin7OnItsOwn = true);

// The measuring of an astable: the period from the output's second rise
// (the first half charges from empty) over six periods, the frequency, and
// the duty as the output's average's share of its swing from its low to
// its high level (its edges ring for a moment, so its extremes are no
// measure of its levels).
// Prints "period", "frequency" and "duty".
std::string SpiceAstableMeasuring(const TimerData& timer, double supply);
inline constexpr int kMeasuredPeriods = 6;
// The pulse from the output's first rise after `triggerAt` to its fall
// (the output must rest low before it).
// Prints "pulse".
std::string SpicePulseMeasuring(const TimerData& timer, double supply, double triggerAt);

// The level the output is timed at: halfway up its swing.
double SpiceOutputLevel(const TimerData& timer, double supply);

}  // namespace trilloben
