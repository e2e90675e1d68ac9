/*
 * Runs a circuit's netlist through ngspice, measures the output trace and prepares the table row,
 * the plot and the sentences about the result. RunForTraces comes first and records a simulator
 * failure as text in ToolRun, which the row functions copy into the row and the plot functions
 * throw. A row without an error may still not have worked, when no oscillation or pulse was found
 * in the trace. The findings then compare the rows that worked with what was asked.
 */
#include "circuits/tool/simulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "circuits/tool/spice.h"
#include "fit/fit.h"
#include "text/notation.h"

namespace trilloben {

namespace {
constexpr int kPlottedPeriods = 3;
}  // namespace

// Cuts from the start of ".control" through the end of ".endc"; the 6 is the length of ".endc"
// with its newline. A netlist without the complete block comes back unchanged.
std::string WithoutMeasuring(const std::string& netlist) {
  const std::size_t from = netlist.find(".control\n");
  const std::size_t to = netlist.find(".endc\n", from == std::string::npos ? 0 : from);
  if (from == std::string::npos || to == std::string::npos) return netlist;
  return netlist.substr(0, from) + netlist.substr(to + 6);
}

ToolRun RunForTraces(const std::string& netlist, const Transient& t, const std::vector<std::string>& more,
                     SimDeadline deadline) {
  std::vector<std::string> nodes{kOutNode, kCapacitorNode};
  nodes.insert(nodes.end(), more.begin(), more.end());
  ToolRun run;
  try {
    run.waveform = RunNgspice(WithoutMeasuring(netlist), nodes, deadline);
  } catch (const SimulationError& e) {
    // The waveform is left empty here, so callers must look at `error` before they measure.
    run.error = e.what();
    return run;
  }
  // A run that stopped short of t.stop keeps its partial waveform but carries an error, so it is
  // neither measured nor plotted.
  if (const auto unfinished = UnfinishedRun(run.waveform, t.stop)) run.error = *unfinished;
  return run;
}

SimulationRow AstableRowOf(const ToolRun& run, const Transient& t, const TimerData& timer, double supply,
                           double pot) {
  SimulationRow row;
  row.pot = pot;
  row.error = run.error;
  if (!run.error.empty()) return row;
  // The glitch limit is a share of the expected time, so it scales with the circuit's speed.
  const auto m = MeasureOscillation(run.waveform.time, run.waveform.Trace(kOutNode), SpiceOutputLevel(timer, supply),
                                kGlitchShare * t.expected);
  if (!m) return row;
  row.worked = true;
  row.measured = m->frequency;
  row.duty = m->duty;
  row.glitches = m->glitches;
  return row;
}

SimulationRow ToolAstableRun(const std::string& netlist, const Transient& t, const TimerData& timer, double supply,
                             double pot, SimDeadline deadline) {
  return AstableRowOf(RunForTraces(netlist, t, {}, deadline), t, timer, supply, pot);
}

PlotRun ToolAstablePlot(const std::string& netlist, const Transient& t, const TimerData& timer, double supply,
                        double pot, const std::string& title, SimDeadline deadline) {
  ToolRun run = RunForTraces(netlist, t, {}, deadline);
  // The row is measured before the run is moved into the plot, which takes the waveform with it.
  const SimulationRow row = AstableRowOf(run, t, timer, supply, pot);
  return AstablePlotOf(std::move(run), title, supply, row);
}

SimulationRow PulseRowOf(const ToolRun& run, const Transient& t, const TimerData& timer, double supply) {
  SimulationRow row;
  row.error = run.error;
  if (!run.error.empty()) return row;
  // Half the trigger time is passed as a moment before the trigger.
  const auto m = MeasurePulse(run.waveform.time, run.waveform.Trace(kOutNode), SpiceOutputLevel(timer, supply),
                              t.triggerAt / 2, kGlitchShare * t.expected);
  if (!m) return row;
  row.worked = true;
  row.measured = m->width;
  row.glitches = m->glitches;
  return row;
}

PlotRun AstablePlotOf(ToolRun run, const std::string& title, double supply, const SimulationRow& measured) {
  if (!run.error.empty()) throw std::runtime_error("the simulator failed: " + run.error);
  PlotRun plot{std::move(run.waveform), {}};
  PlotLayout& layout = plot.layout;
  layout.title = title;
  layout.supply = supply;
  layout.to = plot.waveform.time.empty() ? 0 : plot.waveform.time.back();
  // Shows the last three measured periods, when the start-up is furthest behind: at 100 Hz a run
  // ending at 0.1 s is shown from 0.07 s. Without a measurement the whole run is shown, and the
  // clamp to 0 below covers a run shorter than three periods.
  const double shown = measured.worked ? kPlottedPeriods / measured.measured : layout.to;
  layout.from = std::max(0.0, layout.to - shown);
  layout.traces = {{kOutNode, "output (pin 3)", kPlotOutColour},
                   {kCapacitorNode, "capacitor C1, pins 2 and 6", kPlotCapacitorColour}};
  return plot;
}

PlotRun PulsePlotOf(ToolRun run, const std::string& title, double supply, const std::string& pin2Node) {
  if (!run.error.empty()) throw std::runtime_error("the simulator failed: " + run.error);
  PlotRun plot{std::move(run.waveform), {}};
  PlotLayout& layout = plot.layout;
  layout.title = title;
  layout.supply = supply;
  // A pulse happens once, so the whole run is shown from its start, unlike the oscillator's last
  // periods.
  layout.from = 0;
  layout.to = plot.waveform.time.empty() ? 0 : plot.waveform.time.back();
  layout.traces = {{kOutNode, "output (pin 3)", kPlotOutColour},
                   {kCapacitorNode, "capacitor C1, pins 6 and 7", kPlotCapacitorColour},
                   {pin2Node, "pin 2", kPlotPinColour}};
  return plot;
}

void ToolFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                  std::vector<std::string>& said, std::string_view unit) {
  // Written as a negated comparison so that a NaN ask is turned away along with zero and negative
  // ones, before the division below.
  if (worked.empty() || !(ask.asked > 0)) return;
  double worst = 0;
  // Keeps the sign of the largest deviation for the words "under" and "over". With 100 asked, rows
  // of 98 and 103 give -0.02 and then 0.03, reported as 3 % over.
  for (const SimulationRow* row : worked)
    if (std::abs(row->measured / ask.asked - 1) > std::abs(worst)) worst = row->measured / ask.asked - 1;
  const std::string asked = FigureText(ask.asked, unit);
  // The "2 %" in the sentence is fixed text, as is "2 points" below, so both must be kept in step
  // with the tolerance constants.
  if (std::abs(worst) <= kFitValueTolerance)
    said.push_back("ngspice finds the " + asked + " asked within 2 %.");
  else
    said.push_back("ngspice finds the circuit " + PercentText(std::abs(worst), 2) + (worst < 0 ? " under" : " over") +
                   " the " + asked + " asked.");
  // Duty is judged only when a single row worked; with several rows there is no one duty to hold
  // against the ask.
  if (ask.duty && worked.size() == 1 && std::abs(worked.front()->duty - *ask.duty) > kFitDutyTolerance)
    said.push_back("Its duty, " + PercentText(worked.front()->duty, 3) + ", is more than 2 points off the " +
                   PercentText(*ask.duty, 3) + " asked.");
}

void ToolAstableFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                         std::vector<std::string>& said) {
  ToolFindings(ask, worked, said, "Hz");
}

void ToolPulseFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                       std::vector<std::string>& said) {
  ToolFindings(ask, worked, said, "s");
}

}  // namespace trilloben
