// The monostable's row of the circuits' table.
#include <cfloat>

#include "circuits/drawn/drawings.h"
#include "circuits/monostable/monostable.h"
#include "circuits/monostable/faithful.h"

namespace trilloben {
namespace {

// The rejection functions are the form's own, so an option and a typed entry are refused alike.
// The limits written here repeat the constants in form.cpp and have to change with them.
constexpr CircuitInput kInputs[] = {
    {"--pulse", "SECONDS", "pulse duration, 1 µs to 90000 s", &DesignState::pulseDuration, PulseDurationRejection,
     Unit::Seconds, 0.000001f, "1 µs", "90000 s", 0.02},
    {"--supply", "VOLTS", "supply voltage, 5 V to 15 V", &DesignState::supplyVoltage, SupplyVoltageRejection,
     Unit::Volts, 5.0f, "5 V", "15 V", 12},
};

constexpr DesignTarget kTargets[] = {
    {"resistor target", "resistor_target", &DesignState::resistorTarget},
    {"potentiometer target", "potentiometer_target", &DesignState::potentiometerTarget},
    {"pull-up target", "pull_up_target", &DesignState::pullUpTarget},
};

constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor},    {"R2", PartRole::PullUp},          {"R3", PartRole::Trimmer},
    {"C1", PartRole::CouplingCapacitor}, {"C2", PartRole::TimingCapacitor}, {"C3", PartRole::ControlCapacitor},
    {"IC1", PartRole::Timer},
};

// A track of 0 means there is no potentiometer, whatever the supply. PinsNode then puts pins 6 and
// 7 on C2's own node, and the spread leaves R3 out of its names.
std::optional<double> NoTrack(double) { return 0; }
// A pull-up that passes the trigger 100 µA.
std::optional<double> PullUp(double supply) {
  // By Ohm's law, 9 V over 0.0001 A gives 90000 ohms.
  const double ohms = supply / 0.0001;
  // The comparison is negated so that a NaN is refused along with infinity and whatever is too
  // large for a float.
  if (!(ohms <= FLT_MAX)) return std::nullopt;
  return ohms;
}
// The drawn 1 µF does not depend on the supply; the argument is there because the defaults share
// one signature.
std::optional<double> AsDrawn(double) { return 1e-6; }

// An entry that ends in a function has a default worked out from the supply: R3, R2 and C1. R1, C2
// and the supply have none. The setting and the trigger width describe a run and belong to no
// part.
constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "R1, from the supply to pins 6 and 7", Unit::Ohms},
    {"C2", "--c", "FARADS", "C2, the timing capacitor", Unit::Farads},
    {"R3", "--r3", "OHMS", "the potentiometer R3's whole track (default 0: none)", Unit::Ohms, NoTrack},
    {"", "--pot", "SETTING", "R3's setting, 0 to 1 (default: 0, 0.5 and 1 reported)", Unit::None},
    {"Vcc", "--supply", "VOLTS", "the supply", Unit::Volts},
    {"R2", "--r2", "OHMS", "the trigger's pull-up R2 (default the supply over 100 µA)", Unit::Ohms, PullUp,
     "supply / 0.1 mA"},
    {"C1", "--c1", "FARADS", "the trigger's coupling capacitor C1 (default 1 µF, as drawn)", Unit::Farads,
     AsDrawn},
    {"", "--trigger-width", "SECONDS", "how long the held trigger is pressed (default 50 ms)", Unit::Seconds},
    {"IC1", "--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555"},
};

// MonostableCircuitOf in spice.cpp writes the same 1e-7 F into the netlist, and the parts list in
// screens.cpp shows it as well; the three have to agree.
constexpr FixedPart kFixed[] = {{"C3", 1e-7, "F", ".1 uf"}};

}  // namespace

// Gathers what the rest of the program needs to handle this circuit through one CircuitKind:
// tables, wording and functions. The tables have static storage, so they outlive the call whether
// the result copies them or only refers to them.
CircuitKind MonostableKind() {
  CircuitKind k;
  k.name = "monostable";
  k.menuLabel = "Monostable Multivibrator.";
  k.enter = EnterMonostableParameters;
  k.calculate = CalculateMonostable;
  k.schematic = MonostableScreens::Steps;
  k.panel = MonostableScreens::Panel;
  k.targets = kTargets;
  k.inputs = kInputs;
  k.roles = kRoles;
  k.analyseOptions = kAnalyseOptions;
  k.fixedParts = kFixed;
  k.figure = {"pulse", "s", false, "pulse", false};
  k.words = {
      .noFigure = "no proper pulse",
      .noneOnTrack = "These parts give no proper pulse anywhere on R3's track.",
      .notSimulated = "no pulse",
      .notSimulatedFinding = "no output pulse came out in the simulation.",
      .someBuildsFail = "some builds give no proper pulse",
      .diodeAcross = "",
      .timingCapacitor = "C2",
      .triggerNetwork = "R2 C1",
      .analyseTitle = "Analysis of the monostable as drawn, with the parts given",
      .analyseUsage = " --r1 R --c C --supply V [--r3 R --pot X] [--r2 R --c1 C] [OPTIONS]",
      .analyseAbout = "What the monostable as drawn gives with these parts: R1 from the supply to\n"
                      "pins 6 and 7, R3 below them, C2 to ground; the trigger network R2 and C1 on pin 2.",
  };
  // The functions from model.cpp and spice.cpp take the general CircuitParts and go through
  // MonostableOf before they reach the monostable's own relations. A part added to MonostableParts
  // therefore has to be filled there to reach them.
  k.deliver = MonostableDelivered;
  k.warnings = MonostableWarningsOf;
  k.netlist = MonostableNetlistOf;
  k.simulate = SimulatedMonostable;
  k.plot = MonostablePlot;
  k.trigger = MonostableHeld;
  k.findings = MonostableFindings;
  k.spread = MonostableSpreadOf;
  k.leakage = MonostableLeakageOf;
  k.recovery = MonostableRecoveryOf;
  k.builds = MonostableBuildsOf;
  k.fit = MonostableFit;
  k.trimmedWorst = MonostableTrimmedWorst;
  k.drawing = MonostableDrawing;
  return k;
}

}  // namespace trilloben
