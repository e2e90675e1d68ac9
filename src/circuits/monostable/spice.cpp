// The monostable in ngspice: its netlist, the check's runs and the plot.
#include <stdexcept>

#include "circuits/monostable/monostable.h"
#include "circuits/monostable/runs.h"
#include "text/notation.h"
#include "text/plain.h"

namespace trilloben {

// Filled by position, in another order than MonostableParts: here R2 comes second and the
// potentiometer third. The 1e-7 is C3, which is fixed in the drawing and so is not among the
// parts.
MonostableCircuit MonostableCircuitOf(const MonostableParts& m, double pot) {
  return {m.r1, m.r2, m.r3, pot, m.c1, m.c2, 1e-7, m.supply, m.timer};
}

std::string MonostableNetlistOf(const CircuitParts& parts, double pot) {
  const MonostableCircuit c = MonostableCircuitOf(MonostableOf(parts), pot);
  return WriteMonostableNetlist(c, MonostableTransientFor(c));
}

SimulationRow SimulatedMonostable(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail detail) {
  SimulationRow row;
  row.pot = pot;
  const MonostableRun run = SimulateMonostable(MonostableCircuitOf(MonostableOf(parts), pot), deadline, detail);
  row.error = run.error;
  // A run can end without an error and still show no pulse; the row then has an empty error and is
  // not marked as worked.
  if (run.pulse && run.error.empty()) {
    row.worked = true;
    row.measured = run.pulse->width;
    row.glitches = run.pulse->glitches;
  }
  return row;
}

HeldTrigger MonostableHeld(const CircuitParts& parts, double width, SimDeadline deadline) {
  // The press is tried with R3 at the middle of its track.
  const HeldTriggerRun run = SimulateHeldTrigger(MonostableCircuitOf(MonostableOf(parts), 0.5), width, deadline);
  // Pin 2's highest voltage is handed over before the pulse is looked at, so it is reported even
  // when no pulse came out.
  HeldTrigger held{width, false, 0, run.pin2Highest, run.error};
  if (run.pulse && run.error.empty()) {
    held.worked = true;
    held.pulse = run.pulse->width;
  }
  return held;
}

PlotRun MonostablePlot(const CircuitParts& parts, double pot, SimDeadline deadline) {
  const MonostableRun run = SimulateMonostable(MonostableCircuitOf(MonostableOf(parts), pot), deadline);
  // A PlotRun carries no error text here, so a failure is thrown. This also has to come before
  // time.back() below, which needs at least one sample. A run that merely gave no pulse is still
  // plotted.
  if (!run.error.empty()) throw std::runtime_error("the simulator failed: " + run.error);
  PlotRun plot{run.waveform, {}};
  PlotLayout& layout = plot.layout;
  layout.title = "Monostable, " + (ValueOf(parts, "R3") > 0 ? "R3 at " + Plain(pot) + " of its track, " : std::string()) +
                 "triggered at " + FigureText(run.triggerAt, "s");
  layout.supply = parts.supply;
  layout.from = 0;
  layout.to = plot.waveform.time.back();
  layout.traces = {{kOutNode, "output (pin 3)", kPlotOutColour},
                   {kCapacitorNode, "capacitor C2", kPlotCapacitorColour},
                   {kMonostableWatchNode, "pins 6 and 7", kPlotPinColour}};
  return plot;
}

}  // namespace trilloben
