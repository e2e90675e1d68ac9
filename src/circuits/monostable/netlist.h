// The drawn monostable's ngspice netlist, node for node as the schematic
// draws it.
#pragma once

#include <optional>
#include <string>

#include "circuits/monostable/delivered.h"
#include "sim/netlist.h"

namespace trilloben {

// The monostable as drawn: R1 from the rail to pins 6 and 7, R3 (the
// potentiometer, wiper tied to its lower end) from there to C2, C2 to
// ground; R2 from the rail to pin 2, C1 from the "Trigger" terminal to
// pin 2; C3 on pin 5.
struct MonostableCircuit {
  double r1 = 0;
  double r2 = 0;
  double potentiometer = 0;
  double potSetting = 0.5;
  double c1 = 1e-6;
  double c2 = 0;
  double c3 = 1e-7;
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
  std::optional<ModelFigures> figures = std::nullopt;
};

// The parts as the delivered relations take them.
MonostableParts PartsOf(const MonostableCircuit& c);

// The node of the pins that watch the timing capacitor, 6 and 7; without a
// pot the capacitor's own.
std::string PinsNode(const MonostableCircuit& c);

// Transient settings from the pulse the parts deliver (R3 at the circuit's
// setting).
Transient MonostableTransientFor(const MonostableCircuit& c, RunDetail detail = RunDetail::Shown);
// A run whose trigger is held for `width` seconds: long enough for the
// longer of the pulse and the press, and for pin 2 to settle.
Transient HeldTriggerTransient(const MonostableCircuit& c, double width);

// A whole netlist that runs on its own: `ngspice -b FILE` simulates it,
// measures the pulse, prints it and exits. R3's setting is the parameter
// `pot` near the top of the file.
std::string WriteMonostableNetlist(const MonostableCircuit& c, const Transient& t);
// The same without the measuring, for the program's own runs.
std::string MonostableNetlistToRun(const MonostableCircuit& c, const Transient& t);

}  // namespace trilloben
