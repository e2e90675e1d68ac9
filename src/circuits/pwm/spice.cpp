/*
 * Writes the PWM circuit as an ngspice netlist and hands it to the shared runners for a result row
 * or a plot. The delivered model comes first: its period sets the transient, which the netlist
 * builds in and the runners also receive. Netlist and transient must therefore be made from the
 * same parts and setting.
 */
#include <algorithm>
#include <cmath>

#include "circuits/pwm/pwm.h"
#include "circuits/tool/account.h"
#include "circuits/tool/spice.h"
#include "sim/model.h"

namespace trilloben {

namespace {
// ohms: a track's end resistance, which no wiper gets under (and with
// nothing between the wiper and pin 7's switch the simulator stalls)
constexpr double kLeastHalf = 1;
}  // namespace

// Without a delivered period the ideal one, ln 2 times the whole chain times C1, still gives the
// run a length: 56.72 kOhm and 22 nF make about 0.86 ms.
Transient PwmTransient(const PwmParts& p, double setting) {
  const AstableFigures f = DeliveredPwm(p, setting);
  return OscillationTransient(f.oscillates ? 1 / f.frequency : std::log(2.0) * (p.r1 + p.pot + p.r2) * p.c);
}

std::string PwmNetlist(const PwmParts& p, double setting) {
  const TimerData& timer = Timer(p.timer);
  const DiodeData& diode = Diode(p.diode);
  const Transient t = PwmTransient(p, setting);
  // The floor equals the one in DeliveredPwm, so model and simulation see the same track at its
  // ends: 50 kOhm at setting 0 is 1 ohm towards end 1 and 50 kOhm towards end 2.
  const std::string track = SpiceNumber(p.pot), least = SpiceNumber(kLeastHalf);
  const std::string model(diode.model);
  // Node dis joins pin 7, R1 and the wiper; node cap joins C1 with pins 2 and 6. The track's
  // halves are expressions in the parameter pot, so changing that one line moves the wiper.
  // Clamping keeps the halves within the track: a setting of 1.2 would otherwise make 60 kOhm of a
  // 50 kOhm pot.
  return SpiceLine("* PWM (" + std::string(timer.name) +
                   "): R1 from the rail to pin 7 and R3's wiper; R3's end 1 through D1 to pins 2 and 6, "
                   "its end 2 through R2 and D2 from them; C1 to ground") +
         SpiceLine("* Runs on its own: ngspice -b FILE measures the circuit and prints the results.") +
         SpiceTimerModels(timer, t.maxStep, p.figures.value_or(TypicalFigures(timer.family))) + DiodeModel(diode, p.figures.value_or(TypicalFigures(timer.family))) + SpiceSupply(p.supply) +
         SpiceLine(".param pot=" + SpiceNumber(std::clamp(setting, 0.0, 1.0)) +
                   " ; R3's wiper: the share of its track towards end 1, 0 to 1") +
         SpiceElement("R1", "vcc", "dis", p.r1, "rail to pin 7 and the wiper") +
         SpiceLine("R3_1 dis end1 {max(" + track + "*pot, " + least + ")} ; R3, wiper to end 1") +
         SpiceLine("R3_2 dis end2 {max(" + track + "*(1-pot), " + least + ")} ; R3, wiper to end 2") +
         SpiceLine("D1 end1 cap " + model + " ; charges C1") +
         SpiceLine("D2 cap mid " + model + " ; discharges C1") +
         SpiceElement("R2", "mid", "end2", p.r2, "D2 to R3's end 2") +
         SpiceCapacitor("C1", "cap", "0", p.c, 0, "timing capacitor to ground") +
         SpiceControlCapacitor("C2", p.cv, p.supply) + SpiceTimer(timer, "cap", "cap", "dis") + SpiceAnalysis(t) +
         SpiceAstableMeasuring(timer, p.supply) + SpiceLine(".end");
}

// The setting goes in three times: to place the wiper, to size the run and to label the row.
SimulationRow PwmSimulated(const PwmParts& p, double setting, SimDeadline deadline) {
  return ToolAstableRun(PwmNetlist(p, setting), PwmTransient(p, setting), Timer(p.timer), p.supply, setting, deadline);
}

// Takes the same netlist and transient as PwmSimulated, so the plot shows the run that the row
// measures.
PlotRun PwmPlot(const PwmParts& p, double setting, SimDeadline deadline) {
  return ToolAstablePlot(PwmNetlist(p, setting), PwmTransient(p, setting), Timer(p.timer), p.supply, setting,
                         "PWM, R3 at " + SettingText(setting) + " of its track", deadline);
}

}  // namespace trilloben
