#include "sim/netlist.h"

#include <algorithm>
#include <cstdio>

#include "sim/model.h"

namespace trilloben {

namespace {

constexpr double kLeastPotentiometer = 1e-3;  // ohms
constexpr double kStepsPerPeriod = 500;
constexpr double kAstablePeriodsShown = 12;
// Far below the coupling capacitor's time with the pull-up (50 ms and more).
constexpr double kLongestTriggerEdge = 1e-4;  // s
// The model's comparator and latch need about this long to take a trigger.
constexpr double kShortestTrigger = 0.5e-6;  // s

std::string Line(const std::string& a) { return a + "\n"; }

std::string Element(const std::string& name, const std::string& n1, const std::string& n2,
                    double value, const std::string& comment = "") {
  std::string line = name + " " + n1 + " " + n2 + " " + SpiceNumber(value);
  if (!comment.empty()) line += " ; " + comment;
  return Line(line);
}

std::string Capacitor(const std::string& name, const std::string& n1, const std::string& n2,
                      double value, double initialVolts, const std::string& comment) {
  return Line(name + " " + n1 + " " + n2 + " " + SpiceNumber(value) +
              " IC=" + SpiceNumber(initialVolts) + " ; " + comment);
}

// Pin order of the subcircuit: 1 gnd, 2 trig, 3 out, 4 reset, 5 ctrl,
// 6 thres, 7 dis, 8 vcc.
std::string Timer(const std::string& pin2, const std::string& pin6, const std::string& pin7) {
  return Line(std::string("XIC1 0 ") + pin2 + " out vcc ctrl " + pin6 + " " + pin7 +
              " vcc " + k555Name + " ; IC1 pins 1 to 8; pins 4 and 8 on the rail");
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
std::string TriggerPulse(const std::string& node, double supply, const Transient& t) {
  const double edge = std::min(t.triggerWidth / 1000, kLongestTriggerEdge);
  return Line("VTRIG " + node + " 0 PULSE(" + SpiceNumber(supply) + " 0 " +
              SpiceNumber(t.triggerAt) + " " + SpiceNumber(edge) + " " + SpiceNumber(edge) + " " +
              SpiceNumber(t.triggerWidth) + " " + SpiceNumber(t.stop * 10) +
              ") ; test trigger: one low-going pulse");
}

std::string Tail(const Transient& t) {
  return Line(".options method=gear") + Line(".tran " + SpiceNumber(t.maxStep) + " " + SpiceNumber(t.stop) + " 0 " +
              SpiceNumber(t.maxStep) + " uic") +
         Line(".end");
}

std::string Models() { return Timer555Subcircuit() + Diode1N4001Model(); }

}  // namespace

std::string SpiceNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

double PotentiometerInCircuit(double track, double setting) {
  return std::max(track * std::clamp(setting, 0.0, 1.0), kLeastPotentiometer);
}

Transient AstableTransient(double expectedPeriod) {
  Transient t;
  t.stop = expectedPeriod * kAstablePeriodsShown;
  t.maxStep = expectedPeriod / kStepsPerPeriod;
  return t;
}

Transient MonostableTransient(double expectedPulse) {
  Transient t;
  t.triggerAt = expectedPulse * 0.2;
  t.triggerWidth = std::max(expectedPulse * 0.1, kShortestTrigger);
  t.stop = t.triggerAt + expectedPulse * 2.5;
  t.maxStep = expectedPulse / kStepsPerPeriod;
  return t;
}

std::string WriteAstableNetlist(const AstableCircuit& c, const Transient& t) {
  const double r3 = PotentiometerInCircuit(c.potentiometer, c.potSetting);
  char setting[96];
  std::snprintf(setting, sizeof setting, "potentiometer %s ohms at %.3g of its track, wiper to its lower end",
                SpiceNumber(c.potentiometer).c_str(), std::clamp(c.potSetting, 0.0, 1.0));
  return Line("* 555 astable, 50 % duty cycle, as the schematic draws it") + Models() +
         Supply(c.supply) + Element("R1", "vcc", "dis", c.r1, "rail to pin 7") +
         Element("R2", "dis", "trig", c.r2, "pin 7 to pins 2 and 6") +
         Element("R3", "trig", kCapacitorNode, r3, setting) +
         Capacitor("C1", kCapacitorNode, "0", c.c1, 0, "timing capacitor to ground") +
         Line(std::string("D1 dis trig ") + kDiodeName + " ; anode on pin 7, cathode on pins 2 and 6") +
         ControlCapacitor("C2", c.c2, c.supply) + Timer("trig", "trig", "dis") + Tail(t);
}

std::string WriteMonostableNetlist(const MonostableCircuit& c, const Transient& t) {
  const double r3 = PotentiometerInCircuit(c.potentiometer, c.potSetting);
  char setting[96];
  std::snprintf(setting, sizeof setting, "potentiometer %s ohms at %.3g of its track, wiper to its lower end",
                SpiceNumber(c.potentiometer).c_str(), std::clamp(c.potSetting, 0.0, 1.0));
  return Line("* 555 monostable, as the schematic draws it") + Models() + Supply(c.supply) +
         TriggerPulse("trigger", c.supply, t) +
         Capacitor("C1", "trigger", "trig", c.c1, 0, "Trigger terminal to pin 2") +
         Element("R2", "vcc", "trig", c.r2, "pull-up, rail to pin 2") +
         Element("R1", "vcc", "thres", c.r1, "rail to pins 6 and 7") +
         Element("R3", "thres", kCapacitorNode, r3, setting) +
         Capacitor("C2", kCapacitorNode, "0", c.c2, 0, "timing capacitor to ground") +
         ControlCapacitor("C3", c.c3, c.supply) + Timer("trig", "thres", "thres") + Tail(t);
}

std::string WriteDatasheetAstableNetlist(const DatasheetAstable& c, const Transient& t) {
  return Line("* datasheet 555 astable") + Models() + Supply(c.supply) +
         Element("RA", "vcc", "dis", c.ra, "rail to pin 7") +
         Element("RB", "dis", kCapacitorNode, c.rb, "pin 7 to pins 2 and 6") +
         Capacitor("C", kCapacitorNode, "0", c.c, 0, "timing capacitor to ground") +
         ControlCapacitor("CC", 1e-8, c.supply) + Timer(kCapacitorNode, kCapacitorNode, "dis") +
         Tail(t);
}

std::string WriteDatasheetMonostableNetlist(const DatasheetMonostable& c, const Transient& t) {
  return Line("* datasheet 555 monostable") + Models() + Supply(c.supply) +
         TriggerPulse("trig", c.supply, t) +
         Element("R", "vcc", kCapacitorNode, c.r, "rail to pins 6 and 7") +
         Capacitor("C", kCapacitorNode, "0", c.c, 0, "timing capacitor to ground") +
         ControlCapacitor("CC", 1e-8, c.supply) +
         Timer("trig", kCapacitorNode, kCapacitorNode) + Tail(t);
}

}  // namespace trilloben
