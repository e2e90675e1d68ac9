#include "circuits/tool/spice.h"

#include <algorithm>

#include "sim/model.h"

namespace trilloben {

namespace {
constexpr double kOpenPinOhms = 1e12;
// Without any, pin 7's node jumps with its switch, and where a pot's end
// leaves it nothing but its switch to ground the solver stalls there. A
// picofarad, a thousandth of the least timing capacitor, moves no timing
// the models can tell.
constexpr double kPinFarads = 1e-12;
std::string Wrapped(const TimerData& timer) { return std::string(timer.name) + "_PINS"; }
}  // namespace

std::string SpiceLine(const std::string& text) { return text + "\n"; }

std::string SpiceElement(const std::string& name, const std::string& n1, const std::string& n2,
                         double value, const std::string& comment) {
  return SpiceLine(name + " " + n1 + " " + n2 + " " + SpiceNumber(value) + " ; " + comment);
}

std::string SpiceCapacitor(const std::string& name, const std::string& n1, const std::string& n2,
                           double farads, double initialVolts, const std::string& comment) {
  return SpiceLine(name + " " + n1 + " " + n2 + " " + SpiceNumber(farads) +
                   " IC=" + SpiceNumber(initialVolts) + " ; " + comment);
}

std::string SpiceSupply(double volts) { return SpiceElement("VCC", "vcc", "0", volts, "+Vcc rail"); }

std::string SpiceControlCapacitor(const std::string& name, double farads, double supply) {
  return SpiceCapacitor(name, "ctrl", "0", farads, supply * 2 / 3, "pin 5 to ground");
}

std::string SpiceTimerModels(const TimerData& timer, double longestStep, const ModelFigures& figures) {
  const std::string inner = TimerSubcircuitName(timer.family);
  // The timer's own subcircuit carries pins 2 and 6's capacitance and
  // their input currents, at the figures the models take.
  return TimerSubcircuit(timer, figures, longestStep) + ".subckt " + Wrapped(timer) +
         " gnd trig out reset ctrl thres dis vcc\n"
         "X1 gnd trig out reset ctrl thres dis vcc " + inner + "\n"
         "ROPEN dis gnd " + SpiceNumber(kOpenPinOhms) + " ; lets pin 7 be left open\n"
         "CPIN7 dis gnd " + SpiceNumber(kPinFarads) + " ; pin 7's own capacitance\n"
         ".ends " + Wrapped(timer) + "\n";
}

std::string SpiceTimer(const TimerData& timer, const std::string& pin2, const std::string& pin6,
                       const std::string& pin7) {
  return SpiceLine("XIC1 0 " + pin2 + " out vcc ctrl " + pin6 + " " + pin7 + " vcc " + Wrapped(timer) +
                   " ; IC1 pins 1 to 8; pins 4 and 8 on the rail");
}

// Pin 7's node has no capacitance of its own, and its switch turns in a
// step: at the default relative tolerance a switching can be accepted with
// the node far off (hundreds of volts for a step), whose kick through RB
// moves C by tenths of a volt. A tenth of it keeps the node where the
// circuit holds it. Where pin 7 sits on C's node (the monostable) C holds
// it and the default serves; there the tighter tolerance makes the solver
// stall as the latch sets on a trigger through a coupling capacitor.
std::string SpiceAnalysis(const Transient& t, bool pin7OnItsOwn) {
  return SpiceLine(pin7OnItsOwn ? ".options method=gear reltol=1e-4" : ".options method=gear") +
         SpiceLine(".tran " + SpiceNumber(t.maxStep) + " " + SpiceNumber(t.stop) + " 0 " +
                   SpiceNumber(t.maxStep) + " uic");
}

// The output swings from the family's low level to its drop under the
// supply; the crossings are taken halfway, and the duty is the average's
// share of that swing.
double SpiceOutputLevel(const TimerData& timer, double supply) {
  return (timer.outputLow + std::max(supply - timer.outputHighDrop, timer.outputLow)) / 2;
}

std::string SpiceAstableMeasuring(const TimerData& timer, double supply) {
  const std::string level = SpiceNumber(SpiceOutputLevel(timer, supply));
  return SpiceLine(".control") + SpiceLine("run") +
         SpiceLine("meas tran tstart when v(out)=" + level + " rise=2") +
         SpiceLine("meas tran tend when v(out)=" + level + " rise=" + std::to_string(2 + kMeasuredPeriods)) +
         SpiceLine("meas tran vavg avg v(out) from=tstart to=tend") +
         SpiceLine("let period = (tend - tstart) / " + std::to_string(kMeasuredPeriods)) +
         SpiceLine("let frequency = 1 / period") +
         SpiceLine("let duty = (vavg - " + SpiceNumber(timer.outputLow) + ") / " +
                   SpiceNumber(std::max(supply - timer.outputHighDrop - timer.outputLow, 1e-9))) +
         SpiceLine("print period frequency duty") + SpiceLine("quit") + SpiceLine(".endc");
}

std::string SpicePulseMeasuring(const TimerData& timer, double supply, double triggerAt) {
  // From halfway to the trigger: the output rises within one step, which
  // may begin before the trigger, and a crossing in a step that begins
  // before `td` is not found.
  const std::string v = SpiceNumber(SpiceOutputLevel(timer, supply)), at = SpiceNumber(triggerAt / 2);
  return SpiceLine(".control") + SpiceLine("run") +
         SpiceLine("meas tran pulse trig v(out) val=" + v + " td=" + at + " rise=1 targ v(out) val=" + v +
                   " td=" + at + " fall=1") +
         SpiceLine("print pulse") + SpiceLine("quit") + SpiceLine(".endc");
}

}  // namespace trilloben
