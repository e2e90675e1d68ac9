// The astable in ngspice: its netlist, the check's runs and the plot.
#include <algorithm>
#include <stdexcept>

#include "circuits/astable/astable.h"
#include "circuits/astable/runs.h"
#include "text/plain.h"

namespace trilloben {

// The initialiser follows the member order of AstableCircuit, so reordering that struct silently
// shifts values here. The last member, figures, is left out and stays empty, which selects the
// timer's typical figures.
AstableCircuit AstableCircuitOf(const AstableParts& a, double pot) {
  return {a.r1, a.r2, a.r3, pot, a.c1, 1e-7, a.supply, a.timer, a.diode};
}

std::string AstableNetlistOf(const CircuitParts& parts, double pot) {
  const AstableCircuit c = AstableCircuitOf(AstableOf(parts), pot);
  return WriteAstableNetlist(c, AstableTransientFor(c));
}

// Copies the run's outcome into a table row. The error and the switching flag are always passed
// on, but the figures only with a measurement.
SimulationRow SimulatedAstable(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail detail) {
  SimulationRow row;
  row.pot = pot;
  const AstableCircuit circuit = AstableCircuitOf(AstableOf(parts), pot);
  const AstableRun run = SimulateAstable(circuit, deadline, detail);
  row.error = run.error;
  row.keepsSwitching = run.keepsSwitching;
  if (run.keepsSwitching) row.switching = SwitchingCauseText(circuit, run.switchingCause);
  // A run that keeps switching has no measurement, so it leaves worked unset without needing an
  // error.
  if (run.measured && run.error.empty()) {
    row.worked = true;
    row.measured = run.measured->frequency;
    row.duty = run.measured->duty;
    row.glitches = run.measured->glitches;
  }
  return row;
}

// Unlike SimulatedAstable, which reports a failure in its row, this throws, since there is nothing
// to draw.
PlotRun AstablePlot(const CircuitParts& parts, double pot, SimDeadline deadline) {
  const AstableRun run = SimulateAstable(AstableCircuitOf(AstableOf(parts), pot), deadline);
  if (!run.error.empty()) throw std::runtime_error("the simulator failed: " + run.error);
  PlotRun plot{run.waveform, {}};
  PlotLayout& layout = plot.layout;
  // Parts fitted with --no-trim have no R3 to set.
  layout.title = ValueOf(parts, "R3") > 0 ? "Astable, R3 at " + Plain(pot) + " of its track" : "Astable";
  layout.supply = parts.supply;
  layout.to = plot.waveform.time.back();
  // Three periods back from the end: at 1 kHz that is 3 ms, so a 10 ms run is drawn from 7 ms.
  // Without a measured period the whole run is shown.
  const double shown = run.measured ? 3 / run.measured->frequency : layout.to;
  layout.from = std::max(0.0, layout.to - shown);
  layout.traces = {{kOutNode, "output (pin 3)", kPlotOutColour},
                   {kCapacitorNode, "capacitor C1", kPlotCapacitorColour},
                   {kAstableWatchNode, "pins 2 and 6", kPlotPinColour}};
  return plot;
}

}  // namespace trilloben
