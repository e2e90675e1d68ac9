#include <algorithm>

#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/tool/account.h"
#include "circuits/tool/spice.h"

namespace trilloben {

namespace {
// A press's edges: far quicker than the pulse and than the coupling
// network, yet not a jump the solver must take in nothing.
constexpr double kEdgeShare = 1e-3;
constexpr double kContactOhms = 10;
constexpr double kHeldSteps = 1500;
}  // namespace

// A press longer than the default tenth of the pulse: the run lasts until
// the longer of the pulse and the press has ended, and as long again.
Transient DatasheetMonostableTransient(const DatasheetMonostableParts& p, double press) {
  const MonostableFigures f = DeliveredDatasheetMonostable(p);
  Transient t = PulseTransient(f.normal ? f.pulse : 1.1 * p.r * p.c);
  if (press > 0) {
    t.triggerWidth = press;
    t.stop = std::max(t.stop, t.triggerAt + 2 * std::max(press, t.expected));
    t.maxStep = std::min(t.maxStep, t.stop / kHeldSteps);
  }
  return t;
}

std::string DatasheetMonostableNetlist(const DatasheetMonostableParts& p, double press) {
  const TimerData& timer = Timer(p.timer);
  const Transient t = DatasheetMonostableTransient(p, press);
  const bool button = p.trigger == MonostableTrigger::Button;
  double edge = t.triggerWidth * kEdgeShare;
  if (!button) edge = std::min(edge, p.pullUp * p.coupling * kEdgeShare * 10);
  const std::string pulse = "PULSE(" + std::string(button ? "0 1 " : SpiceNumber(p.supply) + " 0 ") +
                            SpiceNumber(t.triggerAt) + " " + SpiceNumber(edge) + " " + SpiceNumber(edge) + " " +
                            SpiceNumber(t.triggerWidth) + " " + SpiceNumber(t.stop * 10) + ")";
  std::string net = SpiceLine("* datasheet monostable (" + std::string(timer.name) +
                              "): R1 from the rail to pins 6 and 7, C1 to ground; pin 2 pulled up by R2, " +
                              (button ? "a push button to ground" : "the Trigger terminal through C2")) +
                    SpiceLine("* Runs on its own: ngspice -b FILE measures the pulse and prints it.") +
                    SpiceTimerModels(timer, t.maxStep, p.figures.value_or(TypicalFigures(timer.family))) + SpiceSupply(p.supply);
  if (button)
    // The contact closes over the press's edge rather than at once: an
    // ideal switch's jump stalls the solver on seconds-long steps.
    net += SpiceLine("VPRESS press 0 " + pulse + " ; the finger: pressed once") +
           SpiceLine("BS1 trig 0 I = V(press)*V(trig)/" + SpiceNumber(kContactOhms) +
                     " ; S1, the push button, pin 2 to ground while pressed");
  else
    net += SpiceLine("VTRIG trigger 0 " + pulse + " ; the Trigger terminal: at the rail, low once") +
           SpiceCapacitor("C2", "trigger", "trig", p.coupling, 0, "Trigger terminal to pin 2");
  // Pin 2's own capacitance (the timer's subcircuit carries it) would start
  // empty and fire the timer at once, a pulse that would swallow the
  // press's: it starts where R2 holds it, at the rail.
  return net + SpiceLine(".ic v(trig)=" + SpiceNumber(p.supply) + " ; pin 2 at rest, pulled up") +
         SpiceElement("R2", "vcc", "trig", p.pullUp, "pull-up, rail to pin 2") +
         SpiceElement("R1", "vcc", "cap", p.r, "rail to pins 6 and 7") +
         SpiceCapacitor("C1", "cap", "0", p.c, 0, "timing capacitor to ground") +
         SpiceControlCapacitor("C3", p.cv, p.supply) + SpiceTimer(timer, "trig", "cap", "cap") +
         SpiceAnalysis(t, false) + SpicePulseMeasuring(timer, p.supply, t.triggerAt) + SpiceLine(".end");
}

SimulationRow DatasheetMonostableSimulated(const DatasheetMonostableParts& p, SimDeadline deadline) {
  const Transient t = DatasheetMonostableTransient(p);
  return PulseRowOf(RunForTraces(DatasheetMonostableNetlist(p), t, {"trig"}, deadline), t, Timer(p.timer), p.supply);
}

HeldTrigger DatasheetMonostableHeld(const DatasheetMonostableParts& p, double width, SimDeadline deadline) {
  const Transient t = DatasheetMonostableTransient(p, width);
  const ToolRun run = RunForTraces(DatasheetMonostableNetlist(p, width), t, {"trig"}, deadline);
  const SimulationRow row = PulseRowOf(run, t, Timer(p.timer), p.supply);
  HeldTrigger held{width, row.worked, row.measured, 0, row.error};
  if (!run.error.empty()) return held;
  const std::vector<double>& pin2 = run.waveform.Trace("trig");
  for (std::size_t i = 0; i < run.waveform.time.size(); ++i)
    if (run.waveform.time[i] >= t.triggerAt + width) held.pin2Highest = std::max(held.pin2Highest, pin2[i]);
  return held;
}

PlotRun DatasheetMonostablePlot(const DatasheetMonostableParts& p, SimDeadline deadline) {
  const Transient t = DatasheetMonostableTransient(p);
  return PulsePlotOf(RunForTraces(DatasheetMonostableNetlist(p), t, {"trig"}, deadline),
                     "Datasheet monostable, triggered at " + FigureText(t.triggerAt, "s"), p.supply, "trig");
}

}  // namespace trilloben
