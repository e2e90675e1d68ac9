#include "sim/netlist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/delivered.h"
#include "sim/model.h"

namespace trilloben {

namespace {

constexpr double kLeastPotentiometer = 1e-3;  // ohms
// The astable needs the finer steps: with 500 a period, the switching of a
// circuit without a diode lands a few percent off.
constexpr double kStepsPerPeriod = 2000;
constexpr double kStepsPerPulse = 500;
constexpr double kAstablePeriodsShown = 12;
// A run for its figure alone: the start-up and four whole periods at half
// the steps land within 0.1 % of the shown run's figure (tests/spread), in a
// third of its time.
constexpr double kFigureStepsPerPeriod = 1000;
constexpr double kAstablePeriodsForFigure = 6;
// The pulse ends well before this: the expected pulse is the build's own,
// and the simulator differs from the model by far less.
constexpr double kPulsesForFigure = 1.5;
constexpr double kPulsesShown = 2.5;
// Far below the coupling capacitor's time with the pull-up (50 ms and more
// as drawn), and at most this share of it (a fitted network is far faster).
constexpr double kLongestTriggerEdge = 1e-4;  // s
constexpr double kTriggerEdgeShare = 0.01;
// The model's comparator and latch need about this long to take a trigger.
constexpr double kShortestTrigger = 0.5e-6;  // s
// Steps across a held-trigger run: it spans the press, which may be far
// longer than the pulse.
constexpr double kHeldTriggerSteps = 4000;

// Whether the netlist measures itself or leaves the batch commands to the
// program's own run.
enum class Use { Standalone, ToRun };

std::string Line(const std::string& a) { return a + "\n"; }

std::string Element(const std::string& name, const std::string& n1, const std::string& n2,
                    const std::string& value, const std::string& comment = "") {
  std::string line = name + " " + n1 + " " + n2 + " " + value;
  if (!comment.empty()) line += " ; " + comment;
  return Line(line);
}

std::string Element(const std::string& name, const std::string& n1, const std::string& n2,
                    double value, const std::string& comment = "") {
  return Element(name, n1, n2, SpiceNumber(value), comment);
}

std::string Capacitor(const std::string& name, const std::string& n1, const std::string& n2,
                      double value, double initialVolts, const std::string& comment) {
  return Line(name + " " + n1 + " " + n2 + " " + SpiceNumber(value) +
              " IC=" + SpiceNumber(initialVolts) + " ; " + comment);
}

// Pin order of the subcircuit: 1 gnd, 2 trig, 3 out, 4 reset, 5 ctrl,
// 6 thres, 7 dis, 8 vcc.
std::string Timer(TimerFamily family, const std::string& pin2, const std::string& pin6,
                  const std::string& pin7) {
  return Line(std::string("XIC1 0 ") + pin2 + " out vcc ctrl " + pin6 + " " + pin7 + " vcc " +
              TimerSubcircuitName(family) + " ; IC1 pins 1 to 8; pins 4 and 8 on the rail");
}

std::string Supply(double volts) {
  return Element("VCC", "vcc", "0", volts, "+Vcc terminal and rail");
}

// Pin 5 starts where the divider holds it, so the first cycle is not skewed.
std::string ControlCapacitor(const std::string& name, double farads, double supply) {
  return Capacitor(name, "ctrl", "0", farads, supply * 2.0 / 3.0, "pin 5 to ground");
}

// A low-going pulse from the supply to ground with sharp edges: a slow
// edge would not get through the monostable's coupling capacitor.
// `coupling`: R2 C1, or 0 where pin 2 is driven straight.
std::string TriggerPulse(const std::string& node, double supply, const Transient& t,
                         double coupling = 0) {
  double edge = std::min(t.triggerWidth / 1000, kLongestTriggerEdge);
  if (coupling > 0) edge = std::min(edge, coupling * kTriggerEdgeShare);
  return Line("VTRIG " + node + " 0 PULSE(" + SpiceNumber(supply) + " 0 " +
              SpiceNumber(t.triggerAt) + " " + SpiceNumber(edge) + " " + SpiceNumber(edge) + " " +
              SpiceNumber(t.triggerWidth) + " " + SpiceNumber(t.stop * 10) +
              ") ; the Trigger terminal: at the supply, pressed to ground once");
}

std::string Analysis(const Transient& t) {
  return Line(".options method=gear") + Line(".tran " + SpiceNumber(t.maxStep) + " " +
                                             SpiceNumber(t.stop) + " 0 " +
                                             SpiceNumber(t.maxStep) + " uic");
}

std::string Models(TimerFamily timer, DiodeKind diode, const std::optional<ModelFigures>& figures,
                   double longestStep) {
  const ModelFigures f = figures.value_or(TypicalFigures(timer));
  return TimerSubcircuit(Timer(timer), f, longestStep) + DiodeModel(Diode(diode), f);
}

// R3 as the parameter `pot` sets it; nothing without a pot, C1 or C2 then on
// the pins' node itself.
std::string Potentiometer(const std::string& n1, const std::string& n2, double track,
                          double setting) {
  if (!(track > 0)) return "";
  return Line(".param pot=" + SpiceNumber(std::clamp(setting, 0.0, 1.0)) +
              " ; R3's setting: the share of its track in circuit, 0 to 1") +
         Element("R3", n1, n2,
                 "{max(" + SpiceNumber(track) + "*pot, " + SpiceNumber(kLeastPotentiometer) + ")}",
                 "potentiometer of " + SpiceNumber(track) + " ohms, wiper tied to its lower end");
}

std::string HowToRun() {
  return Line("* Runs on its own: ngspice -b FILE measures the circuit and prints the results.");
}

AstableParts PartsOf(const AstableCircuit& c) {
  return {c.r1, c.r2, c.potentiometer, c.c1, c.supply, c.timer, c.diode, c.figures};
}

MonostableParts PartsOf(const MonostableCircuit& c) {
  return {c.r1, c.potentiometer, c.c2, c.supply, c.r2, c.c1, c.timer, c.figures};
}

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
  const double period = d.oscillates ? 1 / d.frequency : t.stop / kAstablePeriodsShown;
  const int shown = static_cast<int>(std::floor(t.stop / period));
  const int span = std::max(1, (shown - 2) / 2);
  const std::string last = std::to_string(2 + span);
  return Line(".csparam level={((" + low + ")+(" + top + "))/2}") + Line(".control") +
         Line("run") + Line("meas tran tstart when v(cap)=$&level rise=2") +
         Line("meas tran tend when v(cap)=$&level rise=" + last) +
         Line("meas tran vavg avg v(out) from=tstart to=tend") +
         Line("let period = (tend - tstart) / " + std::to_string(span)) +
         Line("let frequency = 1 / period") + Line("let duty = (vavg - " + SpiceNumber(timer.outputLow) + ") / " +
                                                    SpiceNumber(high - timer.outputLow)) +
         Line("print period frequency duty") + Line("quit") + Line(".endc");
}

std::string MonostableMeasuring(const MonostableCircuit& c, const Transient& t) {
  const double level = std::max(c.supply - Timer(c.timer).outputHighDrop, 0.0) / 2;
  const std::string at = SpiceNumber(t.triggerAt), v = SpiceNumber(level);
  return Line(".control") + Line("run") +
         Line("meas tran pulse trig v(out) val=" + v + " td=" + at + " rise=1 targ v(out) val=" +
              v + " td=" + at + " fall=1") +
         Line("print pulse") + Line("quit") + Line(".endc");
}

std::string Astable(const AstableCircuit& c, const Transient& t, Use use) {
  const DiodeData& d = Diode(c.diode);
  const std::string timer(Timer(c.timer).name);
  std::string title = "* 555 astable (" + timer + ") as the schematic draws it: R1 from the supply to pin 7, R2 ";
  title += c.diode == DiodeKind::None ? "" : "with D1 (" + std::string(d.name) + ") across it ";
  title += c.potentiometer > 0 ? "to pins 2 and 6, then R3 and C1 to ground" : "to pins 2 and 6, then C1 to ground";
  const std::string pins = PinsNode(c);
  std::string net = Line(title) + (use == Use::Standalone ? HowToRun() : "") +
                    Models(c.timer, c.diode, c.figures, t.maxStep) + Supply(c.supply) +
                    Element("R1", "vcc", "dis", c.r1, "rail to pin 7") +
                    Element("R2", "dis", pins, c.r2, "pin 7 to pins 2 and 6") +
                    Potentiometer(pins, kCapacitorNode, c.potentiometer, c.potSetting) +
                    Capacitor("C1", kCapacitorNode, "0", c.c1, 0, "timing capacitor to ground");
  if (c.diode != DiodeKind::None)
    net += Line("D1 dis " + pins + " " + std::string(d.model) + " ; anode on pin 7, cathode on pins 2 and 6");
  net += ControlCapacitor("C2", c.c2, c.supply) + Timer(c.timer, pins, pins, "dis") + Analysis(t);
  if (use == Use::Standalone) net += AstableMeasuring(c, t);
  return net + Line(".end");
}

std::string Monostable(const MonostableCircuit& c, const Transient& t, Use use) {
  const std::string timer(Timer(c.timer).name);
  std::string net =
      Line("* 555 monostable (" + timer + ") as the schematic draws it: R1 from the supply to "
           "pins 6 and 7, then " + (c.potentiometer > 0 ? "R3 and " : "") + "C2 to ground; the Trigger terminal "
           "through C1 to pin 2, pulled up by R2") +
      (use == Use::Standalone ? HowToRun() : "") + Models(c.timer, DiodeKind::None, c.figures, t.maxStep) +
      Supply(c.supply) + TriggerPulse("trigger", c.supply, t, c.r2 * c.c1) +
      Capacitor("C1", "trigger", "trig", c.c1, 0, "Trigger terminal to pin 2") +
      Element("R2", "vcc", "trig", c.r2, "pull-up, rail to pin 2") +
      Element("R1", "vcc", PinsNode(c), c.r1, "rail to pins 6 and 7") +
      Potentiometer(PinsNode(c), kCapacitorNode, c.potentiometer, c.potSetting) +
      // C2 at rest, as pin 7 holds it between pulses: charging it through a
      // large R3 would take longer than the run waits before the press.
      Capacitor("C2", kCapacitorNode, "0", c.c2, MonostableRest(PartsOf(c)),
                "timing capacitor to ground, at rest") +
      ControlCapacitor("C3", c.c3, c.supply) + Timer(c.timer, "trig", PinsNode(c), PinsNode(c)) +
      Analysis(t);
  if (use == Use::Standalone) net += MonostableMeasuring(c, t);
  return net + Line(".end");
}

}  // namespace

std::string PinsNode(const AstableCircuit& c) { return c.potentiometer > 0 ? "trig" : kCapacitorNode; }
std::string PinsNode(const MonostableCircuit& c) { return c.potentiometer > 0 ? "thres" : kCapacitorNode; }

std::string SpiceNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

double PotentiometerInCircuit(double track, double setting) {
  return std::max(track * std::clamp(setting, 0.0, 1.0), kLeastPotentiometer);
}

Transient AstableTransient(double expectedPeriod, RunDetail detail) {
  const bool shown = detail == RunDetail::Shown;
  Transient t;
  t.expected = expectedPeriod;
  t.stop = expectedPeriod * (shown ? kAstablePeriodsShown : kAstablePeriodsForFigure);
  t.maxStep = expectedPeriod / (shown ? kStepsPerPeriod : kFigureStepsPerPeriod);
  return t;
}

Transient MonostableTransient(double expectedPulse, RunDetail detail) {
  Transient t;
  t.expected = expectedPulse;
  t.triggerAt = expectedPulse * 0.2;
  t.triggerWidth = std::max(expectedPulse * 0.1, kShortestTrigger);
  t.stop = t.triggerAt + expectedPulse * (detail == RunDetail::Shown ? kPulsesShown : kPulsesForFigure);
  t.maxStep = expectedPulse / kStepsPerPulse;
  return t;
}

Transient AstableTransientFor(const AstableCircuit& c, RunDetail detail) {
  const AstableDelivery d = DeliveredAstable(PartsOf(c), c.potSetting);
  // Without a normal oscillation, the plain RC time still sizes the steps.
  const double r = PotentiometerInCircuit(c.potentiometer, c.potSetting);
  return AstableTransient(d.oscillates ? 1 / d.frequency : std::log(2) * (c.r1 + 2 * c.r2 + 2 * r) * c.c1, detail);
}

Transient MonostableTransientFor(const MonostableCircuit& c, RunDetail detail) {
  const MonostableDelivery d = DeliveredMonostable(PartsOf(c), c.potSetting);
  return MonostableTransient(d.normal ? d.pulse : 1.1 * c.r1 * c.c2, detail);
}

Transient HeldTriggerTransient(const MonostableCircuit& c, double width) {
  const MonostableParts parts = PartsOf(c);
  const MonostableDelivery d = DeliveredMonostable(parts, c.potSetting);
  const double pulse = d.normal ? d.pulse : 1.1 * c.r1 * c.c2;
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

std::string WriteAstableNetlist(const AstableCircuit& c, const Transient& t) {
  return Astable(c, t, Use::Standalone);
}

std::string WriteMonostableNetlist(const MonostableCircuit& c, const Transient& t) {
  return Monostable(c, t, Use::Standalone);
}

std::string AstableNetlistToRun(const AstableCircuit& c, const Transient& t) {
  return Astable(c, t, Use::ToRun);
}

std::string MonostableNetlistToRun(const MonostableCircuit& c, const Transient& t) {
  return Monostable(c, t, Use::ToRun);
}

std::string WriteDatasheetAstableNetlist(const DatasheetAstable& c, const Transient& t) {
  return Line("* datasheet 555 astable") + Models(c.timer, DiodeKind::None, std::nullopt, t.maxStep) +
         Supply(c.supply) + Element("RA", "vcc", "dis", c.ra, "rail to pin 7") +
         Element("RB", "dis", kCapacitorNode, c.rb, "pin 7 to pins 2 and 6") +
         Capacitor("C", kCapacitorNode, "0", c.c, 0, "timing capacitor to ground") +
         ControlCapacitor("CC", 1e-8, c.supply) +
         Timer(c.timer, kCapacitorNode, kCapacitorNode, "dis") + Analysis(t) + Line(".end");
}

std::string WriteDatasheetMonostableNetlist(const DatasheetMonostable& c, const Transient& t) {
  return Line("* datasheet 555 monostable") + Models(c.timer, DiodeKind::None, std::nullopt, t.maxStep) +
         Supply(c.supply) + TriggerPulse("trig", c.supply, t) +
         Element("R", "vcc", kCapacitorNode, c.r, "rail to pins 6 and 7") +
         Capacitor("C", kCapacitorNode, "0", c.c, 0, "timing capacitor to ground") +
         ControlCapacitor("CC", 1e-8, c.supply) +
         Timer(c.timer, "trig", kCapacitorNode, kCapacitorNode) + Analysis(t) + Line(".end");
}

}  // namespace trilloben
