// The datasheet monostable's row of the circuits' table. A C2 among the
// parts is the pulse trigger's coupling capacitor; without one S1 fires it.
#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/tool/kind.h"

namespace trilloben {

DeliveredRun DeliveredRunOf(const MonostableFigures& f, double pot) { return {pot, f.normal, f.pulse, 0, !f.normal}; }

namespace {

constexpr CircuitInput kInputs[] = {
    {"--pulse", "SECONDS", "the output pulse, 10 us to 1000 s", nullptr, nullptr, Unit::Seconds, 10e-6f, "10 us",
     "1000 s", 0.1},
};

constexpr std::string_view kTriggers[] = {"button", "pulse"};
constexpr CircuitChoice kChoices[] = {
    {"--trigger", "KIND",
     "what fires it: button (S1 from pin 2 to ground, the default) or pulse (a falling edge "
     "on the Trigger terminal, through C2)",
     kTriggers},
};

constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor}, {"C1", PartRole::TimingCapacitor},
    {"R2", PartRole::PullUp},         {"C2", PartRole::CouplingCapacitor},
    {"S1", PartRole::PushButton},     {"C3", PartRole::ControlCapacitor},
    {"IC1", PartRole::Timer},
};

std::optional<double> PullUp(double supply) { return Nearest(Series::E96, supply / kPullUpCurrent); }
std::optional<double> NoCoupling(double) { return 0; }

constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "R1, from the supply to pins 6 and 7", Unit::Ohms},
    {"C1", "--c", "FARADS", "C1, the timing capacitor", Unit::Farads},
    {"R2", "--r2", "OHMS", "R2, pin 2's pull-up (default about 100 uA's worth)", Unit::Ohms, PullUp},
    {"C2", "--c2", "FARADS", "C2, from the Trigger terminal to pin 2: fired by a pulse (default none: by S1)",
     Unit::Farads, NoCoupling},
    {"C3", "--c3", "FARADS", "C3 on pin 5 (default 10 nF)", Unit::Farads, ToolControlCapacitor},
    {"", "--trigger-width", "SECONDS",
     "how long the Trigger terminal stays low (with C2) or S1 is pressed, for the recovery and --simulate "
     "(default 50 ms)",
     Unit::Seconds},
    {"Vcc", "--supply", "VOLTS", "the supply (default 9 V)", Unit::Volts, ToolSupply},
    {"IC1", "--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555"},
};

DatasheetMonostableParts Of(const CircuitParts& c) {
  const double coupling = ValueOf(c, "C2");
  return {ValueOf(c, "R1"),
          ValueOf(c, "C1"),
          ValueOr(c, "R2", PullUp(c.supply).value_or(91e3)),
          coupling,
          ValueOr(c, "C3", 10e-9),
          c.supply,
          c.timer,
          coupling > 0 ? MonostableTrigger::Pulse : MonostableTrigger::Button,
          c.figures};
}

DatasheetMonostableAsk AskOf(const DesignAsk& ask) {
  auto a = ToolAskOf<DatasheetMonostableAsk>(ask);
  a.pulse = AskedOf(ask, "--pulse");
  a.trigger = WordOf(ask, "--trigger", "button") == "pulse" ? MonostableTrigger::Pulse : MonostableTrigger::Button;
  return a;
}

// Fired for a tenth of the pulse.
std::string Netlist(const DatasheetMonostableParts& p) { return DatasheetMonostableNetlist(p); }

constexpr ToolCircuit kCircuit{kDatasheetMonostableWords, "datasheet monostable",
    {"R1", "", "", "C1"}, Of, AskOf, DatasheetMonostableRows, DesignDatasheetMonostable, DesignDatasheetMonostables,
    DeliveredDatasheetMonostable, DatasheetMonostableWarnings, Netlist, DatasheetMonostableSimulated,
    DatasheetMonostablePlot, DatasheetMonostableSpread, DatasheetMonostableLeakage};

}  // namespace

CircuitKind DatasheetMonostableKind() {
  CircuitKind k = ToolKindOf<kCircuit>();
  k.menuLabel = "Datasheet monostable.";
  k.inputs = kInputs;
  k.choices = kChoices;
  k.roles = kRoles;
  k.analyseOptions = kAnalyseOptions;
  k.figure = {"pulse", "s", false, "pulse"};
  k.words = {
      .noFigure = "no pulse",
      .noneOnTrack = "These parts give no pulse.",
      .notSimulated = "no pulse",
      .notSimulatedFinding = "no pulse came out in the simulation.",
      .someBuildsFail = "some builds give no pulse",
      .diodeAcross = "",
      .timingCapacitor = "C1",
      .triggerNetwork = "R2 C2",
      .analyseTitle = "Analysis of the datasheet monostable, with the parts given",
      .analyseUsage = " --r1 R --c C [--r2 R] [--c2 C] [--c3 C] [--supply V] [OPTIONS]",
      .analyseAbout =
          "What the datasheet monostable gives with these parts: R1 from the supply to pins 6\n"
          "and 7, C1 from there to ground, R2 holding pin 2 at the supply, and S1 pulling it\n"
          "to ground or, with C2, a falling edge on the Trigger terminal.",
  };
  k.trigger = [](const CircuitParts& parts, double width, SimDeadline deadline) {
    return DatasheetMonostableHeld(Of(parts), width, deadline);
  };
  k.recovery = [](const CircuitParts& parts, double, double low) { return DatasheetMonostableRecovery(Of(parts), low); };
  k.drawing = DatasheetMonostableDrawing;
  return k;
}

}  // namespace trilloben
