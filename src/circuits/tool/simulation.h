// The tool circuits' runs for --simulate and --plot: each netlist without
// its own measuring, its traces read back, and measured as the drawn
// circuits' runs are (glitches shorter than kGlitchShare of the expected
// period or pulse left out). A run the simulator could not finish says why
// in its `error`; none throws.
#pragma once

#include <string>
#include <vector>

#include "circuits/circuit.h"
#include "sim/netlist.h"
#include "sim/simulate.h"

namespace trilloben {

// The netlist with its measuring block (".control" to ".endc") taken out.
std::string WithoutMeasuring(const std::string& netlist);

struct ToolRun {
  Waveform waveform;
  std::string error;
};
// The traces of "out", "cap" and `more` nodes.
ToolRun RunForTraces(const std::string& netlist, const Transient& t, const std::vector<std::string>& more,
                     SimDeadline deadline);

// An astable's run at `pot`: its frequency, duty and glitches.
SimulationRow AstableRowOf(const ToolRun& run, const Transient& t, const TimerData& timer, double supply,
                           double pot);
// A monostable's run: the pulse from the trigger on.
SimulationRow PulseRowOf(const ToolRun& run, const Transient& t, const TimerData& timer, double supply);

// The plot of an astable's last three periods (the whole run when it did
// not oscillate), or of a monostable's whole run; throws when the
// simulator could not finish.
PlotRun AstablePlotOf(ToolRun run, const std::string& title, double supply, const SimulationRow& measured);
// An astable's netlist (at `pot`) run for --simulate, and for --plot
// under `title`.
SimulationRow ToolAstableRun(const std::string& netlist, const Transient& t, const TimerData& timer, double supply,
                             double pot, SimDeadline deadline);
PlotRun ToolAstablePlot(const std::string& netlist, const Transient& t, const TimerData& timer, double supply,
                        double pot, const std::string& title, SimDeadline deadline);
PlotRun PulsePlotOf(ToolRun run, const std::string& title, double supply, const std::string& pin2Node);

// What ngspice's runs say against the ask: within 2 % of it (and 2 points
// of a duty asked at the one run without a pot), or how far off; `unit`
// the figure's.
void ToolFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                  std::vector<std::string>& said, std::string_view unit);
void ToolAstableFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                         std::vector<std::string>& said);
void ToolPulseFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                       std::vector<std::string>& said);

}  // namespace trilloben
