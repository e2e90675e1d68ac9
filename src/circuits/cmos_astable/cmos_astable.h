// The 50 % astable of a CMOS timer: R1 from the output (pin 3) to pins 2
// and 6, C1 from there to ground, pin 5 decoupled by C2, pin 7 left open.
// The output's swing from rail to rail charges and discharges C1 alike,
// so the duty stays near 50 % with one resistor and one capacitor.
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

struct CmosAstableParts {
  double r = 0;  // R1, ohms
  double c = 0;  // C1, farads
  double cv = 10e-9;  // C2 on pin 5
  double supply = 9;
  TimerFamily timer = TimerFamily::TLC555;
  // The timer's and the diode's figures; none: the family's typical ones.
  std::optional<ModelFigures> figures = std::nullopt;
};

AstableFigures DeliveredCmosAstable(const CmosAstableParts& parts);

struct CmosAstableAsk {
  double frequency = 0;  // Hz
  double supply = 9;
  TimerFamily timer = TimerFamily::TLC555;  // a CMOS one
  ToolStock stock;
};

// R1 is kept at or above the resistance that holds the output to a
// milliampere (two thirds of the supply across R1 as a half starts), where
// its datasheet high level holds: 6 kOhm at 9 V.
inline constexpr double kCmosAstableMostAmps = 1e-3;
double CmosAstableLeastOhms(double supply);

// Nothing for a bipolar timer (its output stops 1.7 V under the rail, and
// the duty with it) or when no capacitor gives R1 in range.
std::optional<CmosAstableParts> DesignCmosAstable(const CmosAstableAsk& ask);
// The design and its search's runners-up, best first, `count` at most.
std::vector<CmosAstableParts> DesignCmosAstables(const CmosAstableAsk& ask, std::size_t count);

// R1, C1, C2, IC1, Vcc.
std::vector<BomPart> CmosAstableRows(const CmosAstableParts& parts);
std::string CmosAstableNetlist(const CmosAstableParts& parts);
Transient CmosAstableTransient(const CmosAstableParts& parts);
// Its schematic from the parts' texts alone, as the circuits' table draws it.
Drawing CmosAstableDrawing(const DrawingParts& parts);

// --simulate's run and --plot's (as the datasheet astable's).
SimulationRow CmosAstableSimulated(const CmosAstableParts& parts, SimDeadline deadline);
PlotRun CmosAstablePlot(const CmosAstableParts& parts, SimDeadline deadline);

inline constexpr ToolCircuitWords kCmosAstableWords{
    "cmos-astable",
    "the 50 % astable of a CMOS timer: one resistor from the output to pins 2 and 6, one capacitor",
    "trilloben design cmos-astable --frequency 1k --timer TLC555",
    "R1 102 kΩ, C1 6.8 nF: 1.00 kHz at a duty of 50.6 %"};

// Its warnings and its spread (as the datasheet astable's).
// `asked`: the figure designed for, 0 for given parts.
std::vector<Warning> CmosAstableWarnings(const CmosAstableParts& parts, double asked = 0);
Spread CmosAstableSpread(const CmosAstableParts& parts, const SpreadParts& kinds, const SpreadBands& bands);
Leakage CmosAstableLeakage(const CmosAstableParts& parts, CapacitorKind kind, double ratedVolts);

// Its row of the circuits' table.
CircuitKind CmosAstableKind();

}  // namespace trilloben
