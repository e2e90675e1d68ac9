// ngspice netlists of the two designed circuits, node for node as the
// schematics draw them, and of the two datasheet reference circuits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/parts.h"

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

// The datasheet's astable: RA from the rail to pin 7, RB from pin 7 to pins
// 2 and 6, C from there to ground.
struct DatasheetAstable {
  double ra = 0;
  double rb = 0;
  double c = 0;
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
};

// The datasheet's monostable: R from the rail to pins 6 and 7, C from there
// to ground, pin 2 driven by a short low-going pulse.
struct DatasheetMonostable {
  double r = 0;
  double c = 0;
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
};

// How long to simulate and the longest step, in seconds; when the trigger
// falls and how long it stays low (monostables only); the period or pulse
// the steps were chosen for.
struct Transient {
  double stop = 0;
  double maxStep = 0;
  double triggerAt = 0;
  double triggerWidth = 0;
  double expected = 0;
};

// The nodes every netlist names, so measurements and plots can ask for them.
inline constexpr const char* kOutNode = "out";
inline constexpr const char* kCapacitorNode = "cap";
// The node of the pins that watch the timing capacitor: pins 2 and 6 (the
// astable), 6 and 7 (the monostable); without a pot the capacitor's own.
std::string PinsNode(const AstableCircuit& c);
std::string PinsNode(const MonostableCircuit& c);

// How much of the circuit a run follows: enough to show it (the plot and the
// report), or only what its figure needs (the Monte Carlo's many builds).
enum class RunDetail { Shown, Figure };

// Transient settings that show a few periods (astable, from the period to
// expect) or the pulse with room around it (monostable, from the pulse to
// expect).
Transient AstableTransient(double expectedPeriod, RunDetail detail = RunDetail::Shown);
Transient MonostableTransient(double expectedPulse, RunDetail detail = RunDetail::Shown);
// The same from what the parts deliver (R3 at the circuit's setting).
Transient AstableTransientFor(const AstableCircuit& c, RunDetail detail = RunDetail::Shown);
Transient MonostableTransientFor(const MonostableCircuit& c, RunDetail detail = RunDetail::Shown);
// A monostable run whose trigger is held for `width` seconds: long enough
// for the longer of the pulse and the press, and for pin 2 to settle.
Transient HeldTriggerTransient(const MonostableCircuit& c, double width);

// A whole netlist that runs on its own: `ngspice -b FILE` simulates it,
// measures the period, frequency and duty (astable) or the pulse
// (monostable), prints them and exits. R3's setting is the parameter `pot`
// near the top of the file.
std::string WriteAstableNetlist(const AstableCircuit& c, const Transient& t);
std::string WriteMonostableNetlist(const MonostableCircuit& c, const Transient& t);

// The same circuits without the measuring: for the program's own runs, which
// add their own batch commands.
std::string AstableNetlistToRun(const AstableCircuit& c, const Transient& t);
std::string MonostableNetlistToRun(const MonostableCircuit& c, const Transient& t);
std::string WriteDatasheetAstableNetlist(const DatasheetAstable& c, const Transient& t);
std::string WriteDatasheetMonostableNetlist(const DatasheetMonostable& c, const Transient& t);

// The resistance the potentiometer puts in circuit at a setting: never
// exactly 0, which the simulator refuses.
double PotentiometerInCircuit(double track, double setting);

// A number as the netlist writes it: plain exponent form, since the
// simulator's letter suffixes differ from the usual ones ("M" is milli).
std::string SpiceNumber(double value);

}  // namespace trilloben
