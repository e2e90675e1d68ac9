/*
 * Describes the CMOS astable to ngspice and runs it, either for a row of measured figures or for a
 * plot. The timing model comes first: its predicted period sizes the transient. That transient
 * goes both into the netlist's analysis and to the runner, so text and runner must be built from
 * the same parts.
 */
#include <algorithm>
#include <cmath>

#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/tool/account.h"
#include "circuits/tool/spice.h"

namespace trilloben {

Transient CmosAstableTransient(const CmosAstableParts& p) {
  const AstableFigures f = DeliveredCmosAstable(p);
  // A circuit that does not oscillate has no frequency to invert, so the ideal period 2 ln 2 R C
  // sizes the run instead: 10 kΩ and 10 nF give about 139 µs.
  return OscillationTransient(f.oscillates ? 1 / f.frequency : 2 * std::log(2.0) * p.r * p.c);
}

std::string CmosAstableNetlist(const CmosAstableParts& p) {
  const TimerData& timer = Timer(p.timer);
  const Transient t = CmosAstableTransient(p);
  // Pins 2 and 6 share the node cap, while pin 7 gets open7, a node no other element here touches.
  return SpiceLine("* CMOS astable (" + std::string(timer.name) +
                   "): R1 from the output to pins 2 and 6, C1 to ground, pin 7 open") +
         SpiceLine("* Runs on its own: ngspice -b FILE measures the circuit and prints the results.") +
         SpiceTimerModels(timer, t.maxStep, p.figures.value_or(TypicalFigures(timer.family))) + SpiceSupply(p.supply) +
         SpiceElement("R1", "out", "cap", p.r, "output to pins 2 and 6") +
         SpiceCapacitor("C1", "cap", "0", p.c, 0, "timing capacitor to ground") +
         SpiceControlCapacitor("C2", p.cv, p.supply) + SpiceTimer(timer, "cap", "cap", "open7") +
         SpiceAnalysis(t) + SpiceAstableMeasuring(timer, p.supply) + SpiceLine(".end");
}

SimulationRow CmosAstableSimulated(const CmosAstableParts& p, SimDeadline deadline) {
  return ToolAstableRun(CmosAstableNetlist(p), CmosAstableTransient(p), Timer(p.timer), p.supply, 0, deadline);
}

PlotRun CmosAstablePlot(const CmosAstableParts& p, SimDeadline deadline) {
  return ToolAstablePlot(CmosAstableNetlist(p), CmosAstableTransient(p), Timer(p.timer), p.supply, 0, "CMOS astable",
                         deadline);
}

}  // namespace trilloben
