// The astable's row of the circuits' table.
#include "circuits/astable/astable.h"
#include "circuits/drawn/drawings.h"
#include "circuits/astable/faithful.h"
#include "circuits/oscillator.h"

namespace trilloben {
namespace {

// The single value the entry form and command line ask for. FrequencyRejection judges the entry,
// while 0.09f and the two range texts restate its limits, so a change to the accepted range has to
// touch them together.
constexpr CircuitInput kInputs[] = {
    {"--frequency", "HZ", "output frequency, 0.09 Hz to 108 MHz", &DesignState::frequency, FrequencyRejection,
     Unit::Hertz, 0.09f, "0.09 Hz", "108 MHz", 1000},
};

constexpr DesignTarget kTargets[] = {
    {"resistor target", "resistor_target", &DesignState::resistorTarget},
    {"potentiometer target", "potentiometer_target", &DesignState::potentiometerTarget},
};

// R1 and R2 share one role because both belong to the timing chain; R3 is kept apart as the
// trimmer.
constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor},   {"R2", PartRole::TimingResistor}, {"R3", PartRole::Trimmer},
    {"C1", PartRole::TimingCapacitor},  {"C2", PartRole::ControlCapacitor}, {"D1", PartRole::Diode},
    {"IC1", PartRole::Timer},
};

// Ignores its argument: leaving out --r3 gives a track of 0 ohms, for which PinsNode puts pins 2
// and 6 straight on the capacitor's node.
std::optional<double> NoTrack(double) { return 0; }
std::optional<double> NineVolts(double) { return 9; }

// R1, R2 and C1 carry no default function, matching analyseUsage, which shows them without
// brackets. The --pot row has an empty reference because it is a setting and not a part.
constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "R1, from the supply to pin 7", Unit::Ohms},
    {"R2", "--r2", "OHMS", "R2, from pin 7 to pins 2 and 6", Unit::Ohms},
    {"C1", "--c", "FARADS", "C1, the timing capacitor", Unit::Farads},
    {"R3", "--r3", "OHMS", "the potentiometer R3's whole track (default 0: none)", Unit::Ohms, NoTrack},
    {"", "--pot", "SETTING", "R3's setting, 0 to 1 (default: 0, 0.5 and 1 reported)", Unit::None},
    {"Vcc", "--supply", "VOLTS", "the supply (default 9 V)", Unit::Volts, NineVolts},
    {"D1", "--diode", "DIODE", "the diode across R2: 1N4001 (the default), 1N4148 or none"},
    {"IC1", "--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555"},
};

constexpr FixedPart kFixed[] = {{"C2", 1e-7, "F", ".1uf"}};

}  // namespace

// Fills the row field by field from the tables above and the astable's functions. The tables have
// static storage, so they outlive this call.
CircuitKind AstableKind() {
  CircuitKind k;
  k.name = "astable";
  k.menuLabel = "Astable Multivibrator.";
  k.enter = EnterAstableParameters;
  k.calculate = CalculateAstable;
  k.schematic = AstableScreens::Steps;
  k.panel = AstableScreens::Panel;
  k.targets = kTargets;
  k.inputs = kInputs;
  k.roles = kRoles;
  k.analyseOptions = kAnalyseOptions;
  k.fixedParts = kFixed;
  k.figure = kOscillatorFigure;
  // The shared oscillator words go in first; the assignments below replace some of them and would
  // be lost if this line came after.
  k.words = kOscillatorWords;
  k.words.noneOnTrack = kNoneOnTrack;
  k.words.diodeAcross = "R2";
  k.words.analyseTitle = "Analysis of the astable as drawn, with the parts given";
  k.words.analyseUsage = " --r1 R --r2 R --c C [--r3 R --pot X] [--supply V] [OPTIONS]";
  k.words.analyseAbout = "What the astable as drawn gives with these parts: R1 from the supply to pin 7,\n"
                         "R2 from pin 7 to pins 2 and 6 with the diode across it, R3 below them, C1 to\n"
                         "ground.";
  k.deliver = AstableDelivered;
  k.warnings = AstableWarningsOf;
  k.netlist = AstableNetlistOf;
  k.simulate = SimulatedAstable;
  k.plot = AstablePlot;
  k.findings = AstableFindings;
  k.spread = AstableSpreadOf;
  k.leakage = AstableLeakageOf;
  k.builds = AstableBuildsOf;
  k.fit = AstableFit;
  k.trimmedWorst = AstableTrimmedWorst;
  k.drawing = AstableDrawing;
  return k;
}

}  // namespace trilloben
