// The CMOS astable's row of the circuits' table.
#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/oscillator.h"
#include "circuits/tool/kind.h"

namespace trilloben {
namespace {

// The upper end exists only as words, because the row has a number for the lowest value and none
// for the highest.
constexpr CircuitInput kInputs[] = {
    {"--frequency", "HZ", "output frequency, 1 Hz to the CMOS timer's limit", nullptr, nullptr, Unit::Hertz, 1, "1 Hz",
     "the timer's limit", 1e3},
};

// No trimmer or potentiometer is listed, so HasPot is false and the circuit has a single run. Vcc
// is left out too, and RoleOf answers Figure for it.
constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor},
    {"C1", PartRole::TimingCapacitor},
    {"C2", PartRole::ControlCapacitor},
    {"IC1", PartRole::Timer},
};

// R1, C1 and IC1 have no default function and so must be given; the usage line below shows the
// same three without brackets.
constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "R1, from the output to pins 2 and 6", Unit::Ohms},
    {"C1", "--c", "FARADS", "C1, the timing capacitor", Unit::Farads},
    {"C2", "--c2", "FARADS", "C2 on pin 5 (default 10 nF)", Unit::Farads, ToolControlCapacitor},
    {"Vcc", "--supply", "VOLTS", "the supply (default 9 V)", Unit::Volts, ToolSupply},
    {"IC1", "--timer", "TIMER", "the timer: TLC555 or ICM7555 (a bipolar NE555's output stops short of the rail)"},
};

// The values go in by position and must follow the member order of CmosAstableParts; swapped
// doubles would still compile. A missing R1 or C1 becomes 0, for which the model returns empty
// figures.
CmosAstableParts Of(const CircuitParts& c) {
  return {ValueOf(c, "R1"), ValueOf(c, "C1"), ValueOr(c, "C2", 10e-9), c.supply, c.timer, c.figures};
}

// A bipolar timer is replaced only when it was not asked for by name. An NE555 given explicitly
// passes through, and the search then returns no design.
CmosAstableAsk AskOf(const DesignAsk& ask) {
  auto a = ToolAskOf<CmosAstableAsk>(ask);
  a.frequency = AskedOf(ask, "--frequency");
  // Not told which, it takes the TLC555: a bipolar timer's output cannot
  // time it.
  a.timer = ask.timerGiven || Timer(ask.timer).cmos ? ask.timer : TimerFamily::TLC555;
  return a;
}

// Constexpr because the whole description is passed to ToolKindOf as a template argument.
constexpr ToolCircuit kCircuit{kCmosAstableWords, "CMOS astable (on a CMOS timer: --timer TLC555 or ICM7555)",
    {"R1", "", "", "C1"}, Of, AskOf, CmosAstableRows, DesignCmosAstable, DesignCmosAstables, DeliveredCmosAstable,
    CmosAstableWarnings, CmosAstableNetlist, CmosAstableSimulated, CmosAstablePlot, CmosAstableSpread,
    CmosAstableLeakage};

}  // namespace

CircuitKind CmosAstableKind() {
  CircuitKind k = ToolKindOf<kCircuit>();
  k.menuLabel = "CMOS astable, 50 %.";
  k.inputs = kInputs;
  k.roles = kRoles;
  k.analyseOptions = kAnalyseOptions;
  k.figure = kOscillatorFigure;
  // This assigns the whole set of words, so it has to come before the three analyse texts, which
  // it would otherwise wipe out.
  k.words = kOscillatorWords;
  k.words.analyseTitle = "Analysis of the CMOS astable, with the parts given";
  k.words.analyseUsage = " --r1 R --c C [--c2 C] [--supply V] --timer TLC555|ICM7555 [OPTIONS]";
  k.words.analyseAbout = R"(What the 50 % astable of a CMOS timer gives with these parts: R1 from the output
(pin 3) to pins 2 and 6, C1 from there to ground, pin 7 left open.)";
  k.drawing = CmosAstableDrawing;
  return k;
}

}  // namespace trilloben
