// The astable of the timer's datasheet: RA from the rail to pin 7, RB from
// pin 7 to pins 2 and 6, C from there to ground, pin 5 decoupled by C2.
// A diode D1 across RB (anode on pin 7) carries the charge past RB, so the
// output's high time follows RA alone and the duty may be below 50 %.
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
#include "circuits/tool/timing.h"
#include "schematic/schematic.h"
#include "sim/netlist.h"
#include "spread/spread.h"

namespace trilloben {

struct DatasheetAstableParts {
  double ra = 0;  // R1, ohms
  double rb = 0;  // R2
  double c = 0;   // C1, farads
  double cv = 10e-9;  // C2 on pin 5
  double supply = 9;  // V
  TimerFamily timer = TimerFamily::NE555;
  DiodeKind diode = DiodeKind::None;  // D1 across RB, or none
  // The timer's and the diode's figures; none: the family's typical ones.
  std::optional<ModelFigures> figures = std::nullopt;
};

AstableFigures DeliveredDatasheetAstable(const DatasheetAstableParts& parts);

struct DatasheetAstableAsk {
  double frequency = 0;  // Hz
  double duty = 0.5;     // the output's high share, 0.05 to 0.95
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
  ToolStock stock;
  // D1 as given (None: without one); not given, kDatasheetAstableDiodeBelow
  // decides.
  std::optional<DiodeKind> diode;
};
// Below this duty the design puts D1 (a 1N4148) across RB: without it the
// duty is above 50 % and nears it only as RA shrinks to nothing.
inline constexpr double kDatasheetAstableDiodeBelow = 0.55;

// Standard values that deliver the ask most nearly; nothing when no
// capacitor of the stock gives resistors in range.
std::optional<DatasheetAstableParts> DesignDatasheetAstable(const DatasheetAstableAsk& ask);
// The design and its search's runners-up, best first, `count` at most.
std::vector<DatasheetAstableParts> DesignDatasheetAstables(const DatasheetAstableAsk& ask, std::size_t count);

// R1 (RA), R2 (RB), C1, C2, D1 where there is one, IC1, Vcc.
std::vector<BomPart> DatasheetAstableRows(const DatasheetAstableParts& parts);
std::string DatasheetAstableNetlist(const DatasheetAstableParts& parts);
Transient DatasheetAstableTransient(const DatasheetAstableParts& parts);
// Its schematic from the parts' texts alone, as the circuits' table draws it.
Drawing DatasheetAstableDrawing(const DrawingParts& parts);

// --simulate's run and --plot's: the netlist run for its traces and
// measured; the plot throws when the simulator could not finish.
SimulationRow DatasheetAstableSimulated(const DatasheetAstableParts& parts, SimDeadline deadline);
PlotRun DatasheetAstablePlot(const DatasheetAstableParts& parts, SimDeadline deadline);

inline constexpr ToolCircuitWords kDatasheetAstableWords{
    "datasheet-astable",
    "the timer datasheet's astable: RA, RB and C, any duty from 5 to 95 % (a 1N4148 across RB below 55 %)",
    "trilloben design datasheet-astable --frequency 1k --duty 30",
    "R1 56.2 kΩ, R2 147 kΩ, C1 6.8 nF and D1 1N4148 across R2: 999 Hz at a duty of 29.9 %"};

// Its warnings, each as the drawn circuits word theirs, and its spread over
// the parts' tolerances (resistors of `resistorTolerance`, the capacitor
// as the bill of materials orders it), the timer's and the bands'.
// `asked`: the figure designed for, 0 for given parts.
std::vector<Warning> DatasheetAstableWarnings(const DatasheetAstableParts& parts, double asked = 0);
Spread DatasheetAstableSpread(const DatasheetAstableParts& parts, const SpreadParts& kinds,
                              const SpreadBands& bands);
Leakage DatasheetAstableLeakage(const DatasheetAstableParts& parts, CapacitorKind kind, double ratedVolts);

// Its row of the circuits' table.
CircuitKind DatasheetAstableKind();

}  // namespace trilloben
