#include "circuits/astable/netlist.h"

#include <algorithm>
#include <cmath>

#include "circuits/drawn/netlist.h"

namespace trilloben {

namespace {

// The measuring commands of a standalone astable. The period is timed on
// C1, which crosses the middle of its swing once each way per period
// whatever spikes the output shows; the duty is the output's average over
// whole periods against its swing from low to high. `level` follows `pot`.
std::string AstableMeasuring(const AstableCircuit& c, const Transient& t) {
  const TimerData& timer = Timer(c.timer);
  const double vs = c.supply, high = std::max(vs - timer.outputHighDrop, 0.0);
  const double drop = c.diode == DiodeKind::None ? 0 : 0.6;  // the diode's drop, near enough
  const std::string r = c.potentiometer > 0 ? "max(" + SpiceNumber(c.potentiometer) + "*pot, " +
                                                   SpiceNumber(kLeastPotentiometer) + ")"
                                             : std::string("0");
  const std::string r1 = SpiceNumber(c.r1), r2 = SpiceNumber(c.r2), v = SpiceNumber(vs);
  const std::string low = v + "/3*(" + r + "+" + r2 + ")/" + r2;
  const std::string top =
      c.diode == DiodeKind::None
          ? v + "-" + v + "/3*(" + r1 + "+" + r2 + "+" + r + ")/(" + r1 + "+" + r2 + ")"
          : v + "-(" + v + "/3-" + SpiceNumber(drop) + ")/" + r1 + "*(" + r1 + "+" + r + ")-" +
                SpiceNumber(drop);
  // Rises from the second (the first is the charge from empty), over about
  // half the periods the run holds, so that turning pot leaves enough.
  const AstableDelivery d = DeliveredAstable(PartsOf(c), c.potSetting);
  const double period = d.oscillates ? 1 / d.frequency : t.stop / kOscillationPeriodsShown;
  const int shown = static_cast<int>(std::floor(t.stop / period));
  const int span = std::max(1, (shown - 2) / 2);
  const std::string last = std::to_string(2 + span);
  return NetLine(".csparam level={((" + low + ")+(" + top + "))/2}") + NetLine(".control") +
         NetLine("run") + NetLine("meas tran tstart when v(cap)=$&level rise=2") +
         NetLine("meas tran tend when v(cap)=$&level rise=" + last) +
         NetLine("meas tran vavg avg v(out) from=tstart to=tend") +
         NetLine("let period = (tend - tstart) / " + std::to_string(span)) +
         NetLine("let frequency = 1 / period") + NetLine("let duty = (vavg - " + SpiceNumber(timer.outputLow) + ") / " +
                                                    SpiceNumber(high - timer.outputLow)) +
         NetLine("print period frequency duty") + NetLine("quit") + NetLine(".endc");
}

std::string Astable(const AstableCircuit& c, const Transient& t, NetUse use) {
  const DiodeData& d = Diode(c.diode);
  const std::string timer(Timer(c.timer).name);
  std::string title = "* 555 astable (" + timer + ") as the schematic draws it: R1 from the supply to pin 7, R2 ";
  title += c.diode == DiodeKind::None ? "" : "with D1 (" + std::string(d.name) + ") across it ";
  title += c.potentiometer > 0 ? "to pins 2 and 6, then R3 and C1 to ground" : "to pins 2 and 6, then C1 to ground";
  const std::string pins = PinsNode(c);
  std::string net = NetLine(title) + (use == NetUse::Standalone ? NetHowToRun() : "") +
                    NetModels(c.timer, c.diode, c.figures, t.maxStep) + NetSupply(c.supply) +
                    NetElement("R1", "vcc", "dis", c.r1, "rail to pin 7") +
                    NetElement("R2", "dis", pins, c.r2, "pin 7 to pins 2 and 6") +
                    NetPotentiometer(pins, kCapacitorNode, c.potentiometer, c.potSetting) +
                    NetCapacitor("C1", kCapacitorNode, "0", c.c1, 0, "timing capacitor to ground");
  if (c.diode != DiodeKind::None)
    net += NetLine("D1 dis " + pins + " " + std::string(d.model) + " ; anode on pin 7, cathode on pins 2 and 6");
  net += NetControlCapacitor("C2", c.c2, c.supply) + NetTimer(c.timer, pins, pins, "dis") + NetAnalysis(t);
  if (use == NetUse::Standalone) net += AstableMeasuring(c, t);
  return net + NetLine(".end");
}

}  // namespace

AstableParts PartsOf(const AstableCircuit& c) {
  return {c.r1, c.r2, c.potentiometer, c.c1, c.supply, c.timer, c.diode, c.figures};
}

std::string PinsNode(const AstableCircuit& c) { return c.potentiometer > 0 ? "trig" : kCapacitorNode; }

Transient AstableTransientFor(const AstableCircuit& c, RunDetail detail) {
  const AstableDelivery d = DeliveredAstable(PartsOf(c), c.potSetting);
  // Without a normal oscillation, the plain RC time still sizes the steps.
  const double r = PotentiometerInCircuit(c.potentiometer, c.potSetting);
  return OscillationTransient(d.oscillates ? 1 / d.frequency : std::log(2) * (c.r1 + 2 * c.r2 + 2 * r) * c.c1, detail);
}

std::string WriteAstableNetlist(const AstableCircuit& c, const Transient& t) {
  return Astable(c, t, NetUse::Standalone);
}

std::string AstableNetlistToRun(const AstableCircuit& c, const Transient& t) {
  return Astable(c, t, NetUse::ToRun);
}

}  // namespace trilloben
