// The monostable of the timer's datasheet: R1 from the rail to pins 6 and
// 7, C1 from there to ground, pin 5 decoupled by C3, and R2 holding pin 2
// at the rail. Fired either by a push button S1 from pin 2 to ground, or
// by a falling edge on the "Trigger" terminal
// through C2, which keeps pin 2 low for a short while only, so a long
// input pulse cannot stretch the output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/parts.h"
#include "analysis/warnings.h"
#include "bom/bom.h"
#include "circuits/circuit.h"
#include "circuits/tool/simulation.h"
#include "circuits/tool/stock.h"
#include "circuits/tool/words.h"
#include "schematic/schematic.h"
#include "sim/netlist.h"
#include "spread/spread.h"

namespace trilloben {

enum class MonostableTrigger { Button, Pulse };

struct DatasheetMonostableParts {
  double r = 0;        // R1, ohms
  double c = 0;        // C1, farads
  double pullUp = 0;   // R2 on pin 2
  double coupling = 0; // C2 from the Trigger terminal to pin 2 (Pulse only)
  double cv = 10e-9;   // C3 on pin 5
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
  MonostableTrigger trigger = MonostableTrigger::Button;
  // The timer's and the diode's figures; none: the family's typical ones.
  std::optional<ModelFigures> figures = std::nullopt;
};

struct MonostableFigures {
  bool normal = false;  // false: C starts at or above the threshold
  double pulse = 0;     // s, for a trigger shorter than the pulse
  // Pulse trigger only: the longest pin 2 stays under the trigger level
  // after a falling edge, however long the input stays low.
  double triggerLow = 0;  // s
};

MonostableFigures DeliveredDatasheetMonostable(const DatasheetMonostableParts& parts);

// The pulse a press (or an input pulse low) of `press` seconds gives: a
// button held past the timing holds the output high until it lets go; a
// pulse trigger lets pin 2 go after triggerLow whatever the input does.
// 0 when the timing is not normal.
double PressedDatasheetMonostable(const DatasheetMonostableParts& parts, double press);

struct DatasheetMonostableAsk {
  double pulse = 0;  // s
  MonostableTrigger trigger = MonostableTrigger::Button;
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
  ToolStock stock;
};

// The pull-up draws about this from the rail while pin 2 is held low.
inline constexpr double kPullUpCurrent = 100e-6;  // A
// A pulse trigger's network holds pin 2 low for at most this share of the
// pulse, so the timing, not the trigger, ends it.
inline constexpr double kTriggerLowShare = 0.25;
inline constexpr double kLargestCoupling = 10e-9;  // F

std::optional<DatasheetMonostableParts> DesignDatasheetMonostable(const DatasheetMonostableAsk& ask);
// The design and its search's runners-up, best first, `count` at most.
std::vector<DatasheetMonostableParts> DesignDatasheetMonostables(const DatasheetMonostableAsk& ask,
                                                                 std::size_t count);

// R1, C1, R2, C2 (pulse trigger) or S1 (button), C3, IC1, Vcc.
std::vector<BomPart> DatasheetMonostableRows(const DatasheetMonostableParts& parts);
// Fired once, at a fifth of the expected pulse, for `press` seconds (0: a
// tenth of the pulse).
std::string DatasheetMonostableNetlist(const DatasheetMonostableParts& parts, double press = 0);
Transient DatasheetMonostableTransient(const DatasheetMonostableParts& parts, double press = 0);
// Its schematic from the parts' texts alone, as the circuits' table draws it.
Drawing DatasheetMonostableDrawing(const DrawingParts& parts);

// --simulate's run (fired for a tenth of the pulse), the trigger held for
// `width` seconds, and --plot's; the plot throws when the simulator could
// not finish.
SimulationRow DatasheetMonostableSimulated(const DatasheetMonostableParts& parts, SimDeadline deadline);
HeldTrigger DatasheetMonostableHeld(const DatasheetMonostableParts& parts, double width, SimDeadline deadline);
PlotRun DatasheetMonostablePlot(const DatasheetMonostableParts& parts, SimDeadline deadline);

inline constexpr ToolCircuitWords kDatasheetMonostableWords{
    "datasheet-monostable",
    "the timer datasheet's monostable: 1.1 R C, fired by a push button or by a pulse through a capacitor",
    "trilloben design datasheet-monostable --pulse 100m --trigger button",
    "R1 90.9 kΩ, C1 1 µF, the pull-up R2 90.9 kΩ and the push button S1: a pulse of 99.4 ms"};

// Where the end of an input pulse `low` seconds long kicks pin 2 through
// C2: it had climbed back to Vs (1 - e^(-low / (R2 C2))) and rises by Vs
// more. The supply for the button, which couples nothing.
double TriggerKickVolts(const DatasheetMonostableParts& parts, double low);
// Its warnings and its spread (as the datasheet astable's).
// `asked`: the figure designed for, 0 for given parts.
std::vector<Warning> DatasheetMonostableWarnings(const DatasheetMonostableParts& parts, double asked = 0);
Spread DatasheetMonostableSpread(const DatasheetMonostableParts& parts, const SpreadParts& kinds,
                                 const SpreadBands& bands);
Leakage DatasheetMonostableLeakage(const DatasheetMonostableParts& parts, CapacitorKind kind, double ratedVolts);
// The shortest gap after a pulse that still gives it whole, after an input
// pulse (or a press) `low` seconds long.
Recovery DatasheetMonostableRecovery(const DatasheetMonostableParts& parts, double low);

// Its row of the circuits' table.
CircuitKind DatasheetMonostableKind();

}  // namespace trilloben
