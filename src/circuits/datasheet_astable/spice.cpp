/*
 * Writes the datasheet astable as an ngspice netlist and runs it for measured figures or for a
 * plot. The model's period sizes the transient, which the netlist and the runner must share. D1
 * and its description appear only when a diode is fitted.
 */
#include <algorithm>
#include <cmath>

#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/tool/account.h"
#include "circuits/tool/spice.h"
#include "sim/model.h"

namespace trilloben {

Transient DatasheetAstableTransient(const DatasheetAstableParts& p) {
  const AstableFigures f = DeliveredDatasheetAstable(p);
  // Without a modelled frequency the run is sized by the ideal period without D1: 56.2 kΩ, 147 kΩ
  // and 6.8 nF give about 1.65 ms. This is on the long side when D1 carries the charge past R2.
  return OscillationTransient(f.oscillates ? 1 / f.frequency : std::log(2) * (p.ra + 2 * p.rb) * p.c);
}

std::string DatasheetAstableNetlist(const DatasheetAstableParts& p) {
  const TimerData& timer = Timer(p.timer);
  const DiodeData& diode = Diode(p.diode);
  const Transient t = DatasheetAstableTransient(p);
  const bool withDiode = diode.kind != DiodeKind::None;
  // SPICE takes the first line of a netlist as its title, so this line has to lead. Parts without
  // figures of their own get the family's typical ones, as in the timing model, so simulation and
  // model describe the same timer and diode.
  std::string net = SpiceLine("* datasheet astable (" + std::string(timer.name) +
                              "): R1 from the rail to pin 7, R2 to pins 2 and 6" +
                              (withDiode ? " with D1 (" + std::string(diode.name) + ") across it" : "") +
                              ", C1 to ground") +
                    SpiceLine("* Runs on its own: ngspice -b FILE measures the circuit and prints the results.") +
                    SpiceTimerModels(timer, t.maxStep, p.figures.value_or(TypicalFigures(timer.family))) + DiodeModel(diode, p.figures.value_or(TypicalFigures(timer.family))) + SpiceSupply(p.supply) +
                    SpiceElement("R1", "vcc", "dis", p.ra, "RA, rail to pin 7") +
                    SpiceElement("R2", "dis", "cap", p.rb, "RB, pin 7 to pins 2 and 6") +
                    SpiceCapacitor("C1", "cap", "0", p.c, 0, "timing capacitor to ground");
  // A SPICE diode names its anode first, so dis before cap lets D1 conduct while C1 charges and
  // blocks it while pin 7 discharges C1. The model name must be the one DiodeModel defines above.
  if (withDiode)
    net += SpiceLine("D1 dis cap " + std::string(diode.model) + " ; across R2, anode on pin 7");
  // The .end line closes the netlist, so further elements or measurements belong before it.
  return net + SpiceControlCapacitor("C2", p.cv, p.supply) + SpiceTimer(timer, "cap", "cap", "dis") +
         SpiceAnalysis(t) + SpiceAstableMeasuring(timer, p.supply) + SpiceLine(".end");
}

SimulationRow DatasheetAstableSimulated(const DatasheetAstableParts& p, SimDeadline deadline) {
  return ToolAstableRun(DatasheetAstableNetlist(p), DatasheetAstableTransient(p), Timer(p.timer), p.supply, 0,
                        deadline);
}

PlotRun DatasheetAstablePlot(const DatasheetAstableParts& p, SimDeadline deadline) {
  return ToolAstablePlot(DatasheetAstableNetlist(p), DatasheetAstableTransient(p), Timer(p.timer), p.supply, 0,
                         "Datasheet astable", deadline);
}

}  // namespace trilloben
