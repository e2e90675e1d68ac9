/*
 * Writes the circuits' SPICE netlists as text, one newline-ended line per element or command, for
 * the caller to join. The lines fit together through shared node names: the supply drives vcc, the
 * timer sits between vcc, out and ctrl, and pin 5's capacitor hangs on ctrl. Starting voltages on
 * the capacitors and the uic of the analysis line belong together, as the run starts from those
 * voltages.
 */
#include "circuits/drawn/netlist.h"

#include <algorithm>

#include "sim/model.h"

namespace trilloben {

namespace {

// Far below the coupling capacitor's time with the pull-up (50 ms and more
// as drawn), and at most this share of it (a fitted network is far faster).
constexpr double kLongestTriggerEdge = 1e-4;  // s
// For R2 C1 = 0.5 ms this allows an edge of 5 us.
constexpr double kTriggerEdgeShare = 0.01;

}  // namespace

std::string NetLine(const std::string& a) { return a + "\n"; }

std::string NetElement(const std::string& name, const std::string& n1, const std::string& n2,
                       const std::string& value, const std::string& comment) {
  std::string line = name + " " + n1 + " " + n2 + " " + value;
  if (!comment.empty()) line += " ; " + comment;
  return NetLine(line);
}

std::string NetElement(const std::string& name, const std::string& n1, const std::string& n2, double value,
                       const std::string& comment) {
  return NetElement(name, n1, n2, SpiceNumber(value), comment);
}

// IC= is the voltage of n1 over n2 at the start, so swapping the nodes flips its sign.
std::string NetCapacitor(const std::string& name, const std::string& n1, const std::string& n2, double value,
                         double initialVolts, const std::string& comment) {
  return NetLine(name + " " + n1 + " " + n2 + " " + SpiceNumber(value) + " IC=" + SpiceNumber(initialVolts) +
                 " ; " + comment);
}

// A subcircuit call binds nodes by position, so their order must stay that of pins 1 to 8.
std::string NetTimer(TimerFamily family, const std::string& pin2, const std::string& pin6,
                     const std::string& pin7) {
  return NetLine(std::string("XIC1 0 ") + pin2 + " out vcc ctrl " + pin6 + " " + pin7 + " vcc " +
                 TimerSubcircuitName(family) + " ; IC1 pins 1 to 8; pins 4 and 8 on the rail");
}

std::string NetSupply(double volts) { return NetElement("VCC", "vcc", "0", volts, "+Vcc terminal and rail"); }

// Two thirds of the supply is the divider's level at pin 5: 6 V from 9 V.
std::string NetControlCapacitor(const std::string& name, double farads, double supply) {
  return NetCapacitor(name, "ctrl", "0", farads, supply * 2.0 / 3.0, "pin 5 to ground");
}

std::string NetTriggerPulse(const std::string& node, double supply, const Transient& t, double coupling) {
  // The edge is the least of up to three limits. A 10 ms press gives 10 us, under the 100 us
  // ceiling; R2 C1 of 0.5 ms then cuts it to 5 us.
  double edge = std::min(t.triggerWidth / 1000, kLongestTriggerEdge);
  if (coupling > 0) edge = std::min(edge, coupling * kTriggerEdgeShare);
  // The last PULSE figure is the period: ten times the run's length, so a second press never falls
  // within the run.
  return NetLine("VTRIG " + node + " 0 PULSE(" + SpiceNumber(supply) + " 0 " + SpiceNumber(t.triggerAt) + " " +
                 SpiceNumber(edge) + " " + SpiceNumber(edge) + " " + SpiceNumber(t.triggerWidth) + " " +
                 SpiceNumber(t.stop * 10) + ") ; the Trigger terminal: at the supply, pressed to ground once");
}

std::string NetAnalysis(const Transient& t) {
  // The step is given twice, as the print step and as the ceiling on the solver's own. With uic no
  // operating point is solved first, so the IC= voltages hold at time 0.
  return NetLine(".options method=gear") + NetLine(".tran " + SpiceNumber(t.maxStep) + " " + SpiceNumber(t.stop) +
                                                   " 0 " + SpiceNumber(t.maxStep) + " uic");
}

std::string NetModels(TimerFamily timer, DiodeKind diode, const std::optional<ModelFigures>& figures,
                      double longestStep) {
  // One set of figures serves both the timer and the diode, so the two models stand at the same
  // corner.
  const ModelFigures f = figures.value_or(TypicalFigures(timer));
  return TimerSubcircuit(Timer(timer), f, longestStep) + DiodeModel(Diode(diode), f);
}

std::string NetPotentiometer(const std::string& n1, const std::string& n2, double track, double setting) {
  // Written this way round, the test also turns away a track that is not a number.
  if (!(track > 0)) return "";
  // The share is a parameter of its own, so another setting changes one line. A 10 k track at 0.25
  // gives 2500 ohms; at 0 the floor kLeastPotentiometer takes over.
  return NetLine(".param pot=" + SpiceNumber(std::clamp(setting, 0.0, 1.0)) +
                 " ; R3's setting: the share of its track in circuit, 0 to 1") +
         NetElement("R3", n1, n2, "{max(" + SpiceNumber(track) + "*pot, " + SpiceNumber(kLeastPotentiometer) + ")}",
                    "potentiometer of " + SpiceNumber(track) + " ohms, wiper tied to its lower end");
}

std::string NetHowToRun() {
  return NetLine("* Runs on its own: ngspice -b FILE measures the circuit and prints the results.");
}

}  // namespace trilloben
