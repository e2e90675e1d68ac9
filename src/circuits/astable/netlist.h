// The drawn astable's ngspice netlist, node for node as the schematic
// draws it.
#pragma once

#include <optional>
#include <string>

#include "circuits/astable/delivered.h"
#include "sim/netlist.h"

namespace trilloben {

// The astable as drawn: R1 from the rail to pin 7, R2 from pin 7 to pins 2
// and 6, R3 (the potentiometer, wiper tied to its lower end) from there to
// C1, C1 to ground; D1 from pin 7 (anode) to pins 2 and 6 (cathode); C2 on
// pin 5. Values in ohms, farads and volts.
struct AstableCircuit {
  double r1 = 0;
  double r2 = 0;
  double potentiometer = 0;  // the whole track
  double potSetting = 0.5;   // fraction of the track in circuit, 0 to 1
  double c1 = 0;
  double c2 = 1e-7;
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
  DiodeKind diode = DiodeKind::D1N4001;
  std::optional<ModelFigures> figures = std::nullopt;  // none: the timer's typical figures
};

// The parts as the delivered relations take them.
AstableParts PartsOf(const AstableCircuit& c);

// The node of the pins that watch the timing capacitor, 2 and 6; without a
// pot the capacitor's own.
std::string PinsNode(const AstableCircuit& c);

// Transient settings from what the parts deliver (R3 at the circuit's
// setting).
Transient AstableTransientFor(const AstableCircuit& c, RunDetail detail = RunDetail::Shown);

// A whole netlist that runs on its own: `ngspice -b FILE` simulates it,
// measures the period, frequency and duty, prints them and exits. R3's
// setting is the parameter `pot` near the top of the file.
std::string WriteAstableNetlist(const AstableCircuit& c, const Transient& t);
// The same without the measuring: for the program's own runs, which add
// their own batch commands.
std::string AstableNetlistToRun(const AstableCircuit& c, const Transient& t);

}  // namespace trilloben
