// The CMOS astable's row of the circuits' table.
#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/tool/account.h"
#include "circuits/tool/row.h"

namespace trilloben {
namespace {

constexpr CircuitInput kInputs[] = {
    {"--frequency", "HZ", "output frequency, 1 Hz to the CMOS timer's limit", nullptr, nullptr, Unit::Hertz, 1,
     "1 Hz", "the timer's limit", 1e3},
};

constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor},
    {"C1", PartRole::TimingCapacitor},
    {"C2", PartRole::ControlCapacitor},
    {"IC1", PartRole::Timer},
};

constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "R1, from the output to pins 2 and 6", Unit::Ohms},
    {"C1", "--c", "FARADS", "C1, the timing capacitor", Unit::Farads},
    {"C2", "--c2", "FARADS", "C2 on pin 5 (default 10 nF)", Unit::Farads, ToolControlCapacitor},
    {"Vcc", "--supply", "VOLTS", "the supply (default 9 V)", Unit::Volts, ToolSupply},
    {"IC1", "--timer", "TIMER", "the timer: TLC555 or ICM7555 (a bipolar NE555's output stops short of the rail)"},
};

CmosAstableParts Of(const CircuitParts& c) {
  return {ValueOf(c, "R1"), ValueOf(c, "C1"), ValueOr(c, "C2", 10e-9), c.supply, c.timer, c.figures};
}

CmosAstableAsk AskOf(const DesignAsk& ask) {
  CmosAstableAsk a;
  a.frequency = AskedOf(ask, "--frequency");
  a.supply = ask.supply;
  // Not told which, it takes the TLC555: a bipolar timer's output cannot
  // time it.
  a.timer = ask.timerGiven || Timer(ask.timer).cmos ? ask.timer : TimerFamily::TLC555;
  a.stock = StockOf(ask);
  return a;
}

CircuitParts PartsOf(const CmosAstableParts& p) {
  return CircuitPartsOf(CmosAstableRows(p), p.timer, DiodeKind::None, p.supply);
}

CircuitParts Designed(const DesignAsk& ask) {
  const auto p = DesignCmosAstable(AskOf(ask));
  if (!p) NoDesign("CMOS astable (on a CMOS timer: --timer TLC555 or ICM7555)");
  return PartsOf(*p);
}

std::vector<CircuitParts> Designs(const DesignAsk& ask, std::size_t count) {
  std::vector<CircuitParts> out;
  for (const CmosAstableParts& p : DesignCmosAstables(AskOf(ask), count)) out.push_back(PartsOf(p));
  return out;
}

DeliveredRun Delivered(const CircuitParts& parts, double pot) {
  const AstableFigures f = DeliveredCmosAstable(Of(parts));
  return {pot, f.oscillates, f.frequency, f.duty, !f.oscillates};
}

std::vector<Warning> Warned(const CircuitParts& parts, double asked) { return CmosAstableWarnings(Of(parts), asked); }
std::string Netlist(const CircuitParts& parts, double) { return CmosAstableNetlist(Of(parts)); }

// The Monte Carlo asks for a figure-only run; this circuit runs whole.
SimulationRow Simulated(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail) {
  SimulationRow row = CmosAstableSimulated(Of(parts), deadline);
  row.pot = pot;
  return row;
}

PlotRun Plotted(const CircuitParts& parts, double, SimDeadline deadline) { return CmosAstablePlot(Of(parts), deadline); }

Spread Spreads(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
               const std::vector<double>&, std::optional<double>, double) {
  return CmosAstableSpread(Of(parts), kinds, bands);
}

Leakage Leaks(const CircuitParts& parts, CapacitorKind kind, double rated) {
  return CmosAstableLeakage(Of(parts), kind, rated);
}

std::vector<DrawnBuild> Builds(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                               int count, std::uint64_t seed) {
  return ToolBuilds(parts, {"R1", "", "", "C1"}, true, kinds, bands, count, seed);
}

}  // namespace

CircuitKind CmosAstableKind() {
  CircuitKind k;
  k.name = kCmosAstableWords.name;
  k.summary = kCmosAstableWords.summary;
  k.example = kCmosAstableWords.example;
  k.exampleGives = kCmosAstableWords.gives;
  k.menuLabel = "CMOS astable, 50 %.";
  k.inputs = kInputs;
  k.roles = kRoles;
  k.analyseOptions = kAnalyseOptions;
  k.figure = {"frequency", "Hz", true, "period", true};
  k.words = {
      .noFigure = "no clean oscillation",
      .noneOnTrack = "These parts do not oscillate.",
      .notSimulated = "no oscillation",
      .notSimulatedFinding = "the circuit did not oscillate in the simulation.",
      .someBuildsFail = "some builds do not oscillate",
      .diodeAcross = "",
      .timingCapacitor = "C1",
      .triggerNetwork = "",
      .analyseTitle = "Analysis of the CMOS astable, with the parts given",
      .analyseUsage = " --r1 R --c C [--c2 C] [--supply V] --timer TLC555|ICM7555 [OPTIONS]",
      .analyseAbout = "What the 50 % astable of a CMOS timer gives with these parts: R1 from the output\n"
                      "(pin 3) to pins 2 and 6, C1 from there to ground, pin 7 left open.",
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
  k.drawing = CmosAstableDrawing;
  return k;
}

}  // namespace trilloben
