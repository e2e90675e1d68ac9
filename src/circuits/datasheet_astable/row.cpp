// The datasheet astable's row of the circuits' table.
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/oscillator.h"
#include "circuits/tool/kind.h"

namespace trilloben {
namespace {

// The flags are also the keys by which AskOf fetches the values, so both places must spell them
// alike. The duty is in percent here and becomes a share there.
constexpr CircuitInput kInputs[] = {
    {"--frequency", "HZ", "output frequency, 1 Hz to 100 kHz", nullptr, nullptr, Unit::Hertz, 1, "1 Hz", "100 kHz",
     1e3},
    {"--duty", "PERCENT", "the output's high share, 5 to 95 % (D1 across R2 below 55 %)", nullptr, nullptr,
     Unit::Percent, 5, "5 %", "95 %", 30},
};

constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor},   {"R2", PartRole::TimingResistor}, {"C1", PartRole::TimingCapacitor},
    {"C2", PartRole::ControlCapacitor}, {"D1", PartRole::Diode},          {"IC1", PartRole::Timer},
};

// The first column holds the references under which Of looks up the resistors and capacitors. The
// defaults quoted in the help texts have to agree with those of the parts structure.
constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "RA, from the supply to pin 7", Unit::Ohms},
    {"R2", "--r2", "OHMS", "RB, from pin 7 to pins 2 and 6", Unit::Ohms},
    {"C1", "--c", "FARADS", "C1, the timing capacitor", Unit::Farads},
    {"C2", "--c2", "FARADS", "C2 on pin 5 (default 10 nF)", Unit::Farads, ToolControlCapacitor},
    {"Vcc", "--supply", "VOLTS", "the supply (default 9 V)", Unit::Volts, ToolSupply},
    {"D1", "--diode", "DIODE", "the diode across R2: none (the default), 1N4148 or 1N4001"},
    {"IC1", "--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555"},
};

// The values fill DatasheetAstableParts by position: RA, RB, C, C2, supply, timer, diode, figures.
// Reordering that structure's fields would silently swap numbers of the same type. C2 may be left
// out and is then 10 nF.
DatasheetAstableParts Of(const CircuitParts& c) {
  return {ValueOf(c, "R1"), ValueOf(c, "R2"), ValueOf(c, "C1"), ValueOr(c, "C2", 10e-9),
          c.supply,         c.timer,          c.diode,          c.figures};
}

DatasheetAstableAsk AskOf(const DesignAsk& ask) {
  auto a = ToolAskOf<DatasheetAstableAsk>(ask);
  a.frequency = AskedOf(ask, "--frequency");
  // The design works with a share between 0 and 1, so 30 % becomes 0.3.
  a.duty = AskedOf(ask, "--duty") / 100;
  // An ask without a diode choice stays unset, which is different from None: the search then fits
  // a 1N4148 for a duty below 0.55 and no diode otherwise.
  a.diode = ask.diode;
  return a;
}

// The entries are positional too, so each function must stay in its slot. The object is constexpr
// because ToolKindOf takes it as a template argument.
constexpr ToolCircuit kCircuit{kDatasheetAstableWords, "datasheet astable",
    {"R1", "R2", "", "C1"}, Of, AskOf, DatasheetAstableRows, DesignDatasheetAstable, DesignDatasheetAstables,
    DeliveredDatasheetAstable, DatasheetAstableWarnings, DatasheetAstableNetlist, DatasheetAstableSimulated,
    DatasheetAstablePlot, DatasheetAstableSpread, DatasheetAstableLeakage};

}  // namespace

CircuitKind DatasheetAstableKind() {
  // The generic row comes first and the circuit's own entries then replace parts of it; calling
  // this later would discard them.
  CircuitKind k = ToolKindOf<kCircuit>();
  k.menuLabel = "Datasheet astable.";
  k.inputs = kInputs;
  k.roles = kRoles;
  k.analyseOptions = kAnalyseOptions;
  k.figure = kOscillatorFigure;
  k.words = kOscillatorWords;
  // The shared oscillator words are copied whole just above, so this circuit's wording has to be
  // set after that copy.
  k.words.diodeAcross = "R2";
  k.words.analyseTitle = "Analysis of the datasheet astable, with the parts given";
  k.words.analyseUsage = " --r1 R --r2 R --c C [--c2 C] [--supply V] [--diode D] [OPTIONS]";
  k.words.analyseAbout = R"(What the datasheet astable gives with these parts: RA (R1) from the supply to pin 7,
RB (R2) from pin 7 to pins 2 and 6, with D1 across it if one is given, C1 to
ground.)";
  k.drawing = DatasheetAstableDrawing;
  return k;
}

}  // namespace trilloben
