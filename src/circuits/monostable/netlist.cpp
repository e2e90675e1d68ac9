/*
 * Writes the drawn monostable as ngspice text and chooses the time settings for its runs. A caller
 * first takes a Transient from MonostableTransientFor or HeldTriggerTransient, then passes it with
 * the same circuit to one of the two writers. Both writers share one builder, so the standalone
 * text and the one the program runs have the same elements and differ only in the instructions and
 * the measuring block. PartsOf leads back to the delivered relations, from which the expected
 * pulse and C2's starting voltage are taken.
 */
#include "circuits/monostable/netlist.h"

#include <algorithm>

#include "circuits/drawn/netlist.h"

namespace trilloben {

namespace {

// Steps across a held-trigger run: it spans the press, which may be far
// longer than the pulse.
constexpr double kHeldTriggerSteps = 4000;

std::string MonostableMeasuring(const MonostableCircuit& c, const Transient& t) {
  // The pulse is timed between crossings of half the high output level: with 9 V and a drop of 1.5
  // V, at 3.75 V. The floor at 0 keeps the level from going negative when the supply is smaller
  // than the drop.
  const double level = std::max(c.supply - Timer(c.timer).outputHighDrop, 0.0) / 2;
  const std::string at = SpiceNumber(t.triggerAt), v = SpiceNumber(level);
  return NetLine(".control") + NetLine("run") +
         NetLine("meas tran pulse trig v(out) val=" + v + " td=" + at + " rise=1 targ v(out) val=" +
              v + " td=" + at + " fall=1") +
         NetLine("print pulse") + NetLine("quit") + NetLine(".endc");
}

std::string Monostable(const MonostableCircuit& c, const Transient& t, NetUse use) {
  const std::string timer(Timer(c.timer).name);
  // SPICE takes the first line of a netlist as its title, so this heading has to stay ahead of
  // every element.
  std::string net =
      NetLine("* 555 monostable (" + timer + ") as the schematic draws it: R1 from the supply to "
           "pins 6 and 7, then " + (c.potentiometer > 0 ? "R3 and " : "") + "C2 to ground; the Trigger terminal "
           "through C1 to pin 2, pulled up by R2") +
      (use == NetUse::Standalone ? NetHowToRun() : "") + NetModels(c.timer, DiodeKind::None, c.figures, t.maxStep) +
      NetSupply(c.supply) + NetTriggerPulse("trigger", c.supply, t, c.r2 * c.c1) +
      NetCapacitor("C1", "trigger", "trig", c.c1, 0, "Trigger terminal to pin 2") +
      NetElement("R2", "vcc", "trig", c.r2, "pull-up, rail to pin 2") +
      NetElement("R1", "vcc", PinsNode(c), c.r1, "rail to pins 6 and 7") +
      NetPotentiometer(PinsNode(c), kCapacitorNode, c.potentiometer, c.potSetting) +
      // C2 at rest, as pin 7 holds it between pulses: charging it through a
      // large R3 would take longer than the run waits before the press.
      NetCapacitor("C2", kCapacitorNode, "0", c.c2, MonostableRest(PartsOf(c)),
                "timing capacitor to ground, at rest") +
      NetControlCapacitor("C3", c.c3, c.supply) + NetTimer(c.timer, "trig", PinsNode(c), PinsNode(c)) +
      NetAnalysis(t);
  if (use == NetUse::Standalone) net += MonostableMeasuring(c, t);
  return net + NetLine(".end");
}

}  // namespace

// The whole track becomes R3. The wiper's setting is not among the parts, so callers that need it
// pass potSetting beside them.
MonostableParts PartsOf(const MonostableCircuit& c) {
  return {c.r1, c.potentiometer, c.c2, c.supply, c.r2, c.c1, c.timer, c.figures};
}

std::string PinsNode(const MonostableCircuit& c) { return c.potentiometer > 0 ? "thres" : kCapacitorNode; }

Transient MonostableTransientFor(const MonostableCircuit& c, RunDetail detail) {
  const MonostableDelivery d = DeliveredMonostable(PartsOf(c), c.potSetting);
  // Parts that give no proper pulse still need a run of some length, so R1 and C2 alone set it:
  // 100 kohm and 10 µF give 1.1 s.
  return PulseTransient(d.normal ? d.pulse : 1.1 * c.r1 * c.c2, detail);
}

Transient HeldTriggerTransient(const MonostableCircuit& c, double width) {
  const MonostableParts parts = PartsOf(c);
  const MonostableDelivery d = DeliveredMonostable(parts, c.potSetting);
  const double pulse = d.normal ? d.pulse : 1.1 * c.r1 * c.c2;
  // With a pulse of 1 s, a press of 3 s, R2 of 90 kohm and C1 of 1 µF, the span is 3 s and the
  // press starts at 0.15 s. Settling takes the larger of 1.5 s and 0.27 s, so the run stops at
  // 4.65 s in steps of at most about 1.16 ms. kShortestTrigger keeps the span above zero for a
  // press of zero.
  const double span = std::max({pulse, width, kShortestTrigger});
  Transient t;
  t.expected = pulse;
  t.triggerAt = span * 0.05;
  t.triggerWidth = std::max(width, kShortestTrigger);
  // Room after the later of the pulse and the release for pin 2 to settle.
  t.stop = t.triggerAt + span + std::max(span * 0.5, 3 * c.r2 * c.c1);
  t.maxStep = t.stop / kHeldTriggerSteps;
  return t;
}

std::string WriteMonostableNetlist(const MonostableCircuit& c, const Transient& t) {
  return Monostable(c, t, NetUse::Standalone);
}

std::string MonostableNetlistToRun(const MonostableCircuit& c, const Transient& t) {
  return Monostable(c, t, NetUse::ToRun);
}

}  // namespace trilloben
