// The PWM circuit's row of the circuits' table: R3's setting is the pot's.
#include "circuits/pwm/pwm.h"
#include "circuits/tool/account.h"
#include "circuits/tool/row.h"

namespace trilloben {
namespace {

constexpr CircuitInput kInputs[] = {
    {"--frequency", "HZ", "output frequency with R3 halfway, 1 Hz to 100 kHz", nullptr, nullptr, Unit::Hertz, 1,
     "1 Hz", "100 kHz", 1e3},
    {"--least-duty", "PERCENT", "the duty with R3 at 0, 5 to 95 %", nullptr, nullptr, Unit::Percent, 5, "5 %",
     "95 %", 10},
    {"--most-duty", "PERCENT", "the duty with R3 at 1, above the least, to 95 %", nullptr, nullptr, Unit::Percent, 5,
     "5 %", "95 %", 90},
};

constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor},  {"R2", PartRole::TimingResistor},   {"R3", PartRole::Potentiometer},
    {"C1", PartRole::TimingCapacitor}, {"C2", PartRole::ControlCapacitor}, {"D1", PartRole::SteeringDiode},
    {"D2", PartRole::SteeringDiode},   {"IC1", PartRole::Timer},
};

constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "R1, from the supply to pin 7 and R3's wiper", Unit::Ohms},
    {"R2", "--r2", "OHMS", "R2, in the discharge path", Unit::Ohms},
    {"R3", "--r3", "OHMS", "the pot R3's whole track", Unit::Ohms},
    {"", "--pot", "SETTING", "R3's setting, 0 to 1 (default: 0, 0.5 and 1 reported)", Unit::None},
    {"C1", "--c", "FARADS", "C1, the timing capacitor", Unit::Farads},
    {"C2", "--c2", "FARADS", "C2 on pin 5 (default 10 nF)", Unit::Farads, ToolControlCapacitor},
    {"Vcc", "--supply", "VOLTS", "the supply (default 9 V)", Unit::Volts, ToolSupply},
    {"D1", "--diode", "DIODE", "D1 and D2, the steering diodes: 1N4148 or 1N4001"},
    {"IC1", "--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555"},
};

PwmParts Of(const CircuitParts& c) {
  return {ValueOf(c, "R1"), ValueOf(c, "R3"), ValueOf(c, "R2"), ValueOf(c, "C1"), ValueOr(c, "C2", 10e-9),
          c.supply,         c.timer,          c.diode == DiodeKind::None ? DiodeKind::D1N4148 : c.diode,
          c.figures};
}

PwmAsk AskOf(const DesignAsk& ask) {
  PwmAsk a;
  a.frequency = AskedOf(ask, "--frequency");
  a.leastDuty = AskedOf(ask, "--least-duty") / 100;
  a.mostDuty = AskedOf(ask, "--most-duty") / 100;
  a.supply = ask.supply;
  a.timer = ask.timer;
  a.stock = StockOf(ask);
  return a;
}

CircuitParts PartsOf(const PwmParts& p) { return CircuitPartsOf(PwmRows(p), p.timer, p.diode, p.supply); }

CircuitParts Designed(const DesignAsk& ask) {
  const auto p = DesignPwm(AskOf(ask));
  if (!p) NoDesign("PWM circuit");
  return PartsOf(*p);
}

std::vector<CircuitParts> Designs(const DesignAsk& ask, std::size_t count) {
  std::vector<CircuitParts> out;
  for (const PwmParts& p : DesignPwms(AskOf(ask), count)) out.push_back(PartsOf(p));
  return out;
}

DeliveredRun Delivered(const CircuitParts& parts, double pot) {
  const AstableFigures f = DeliveredPwm(Of(parts), pot);
  return {pot, f.oscillates, f.frequency, f.duty, !f.oscillates};
}

std::vector<Warning> Warned(const CircuitParts& parts, double asked) { return PwmWarnings(Of(parts), asked); }
std::string Netlist(const CircuitParts& parts, double pot) { return PwmNetlist(Of(parts), pot); }

// The Monte Carlo asks for a figure-only run; this circuit runs whole.
SimulationRow Simulated(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail) {
  return PwmSimulated(Of(parts), pot, deadline);
}

PlotRun Plotted(const CircuitParts& parts, double pot, SimDeadline deadline) {
  return PwmPlot(Of(parts), pot, deadline);
}

Spread Spreads(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
               const std::vector<double>& pots, std::optional<double>, double) {
  return PwmSpread(Of(parts), kinds, bands, pots);
}

Leakage Leaks(const CircuitParts& parts, CapacitorKind kind, double rated) {
  return PwmLeakage(Of(parts), kind, rated);
}

std::vector<DrawnBuild> Builds(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                               int count, std::uint64_t seed) {
  return ToolBuilds(parts, {"R1", "R2", "R3", "C1", "cermet potentiometer"}, true, kinds, bands, count, seed);
}

}  // namespace

CircuitKind PwmKind() {
  CircuitKind k;
  k.name = kPwmWords.name;
  k.summary = kPwmWords.summary;
  k.example = kPwmWords.example;
  k.exampleGives = kPwmWords.gives;
  k.menuLabel = "PWM dimmer.";
  k.inputs = kInputs;
  k.roles = kRoles;
  k.analyseOptions = kAnalyseOptions;
  k.figure = {"frequency", "Hz", true, "period", true};
  k.words = {
      .noFigure = "no clean oscillation",
      .noneOnTrack = "These parts do not oscillate anywhere on R3's track.",
      .notSimulated = "no oscillation",
      .notSimulatedFinding = "the circuit did not oscillate in the simulation.",
      .someBuildsFail = "some builds do not oscillate",
      .diodeAcross = "",
      .timingCapacitor = "C1",
      .triggerNetwork = "",
      .analyseTitle = "Analysis of the PWM circuit, with the parts given",
      .analyseUsage = " --r1 R --r2 R --r3 R --c C [--pot X] [--c2 C] [--supply V] [OPTIONS]",
      .analyseAbout = "What the PWM circuit gives with these parts: R1 from the supply to pin 7 and the\n"
                      "wiper of the pot R3, D1 from its end 1 charging C1, D2 and R2 from C1 to its\n"
                      "end 2 discharging it; the duty follows the wiper, the frequency hardly moves.",
  };
  k.design = Designed;
  k.designs = Designs;
  k.deliver = Delivered;
  k.warnings = Warned;
  k.netlist = Netlist;
  k.simulate = Simulated;
  k.plot = Plotted;
  k.findings = ToolAstableFindings;
  k.spread = Spreads;
  k.leakage = Leaks;
  k.builds = Builds;
  k.drawing = PwmDrawing;
  return k;
}

}  // namespace trilloben
