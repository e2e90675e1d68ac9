// The datasheet astable's row of the circuits' table.
#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/tool/account.h"
#include "circuits/tool/row.h"

namespace trilloben {
namespace {

constexpr CircuitInput kInputs[] = {
    {"--frequency", "HZ", "output frequency, 1 Hz to 100 kHz", nullptr, nullptr, Unit::Hertz, 1, "1 Hz", "100 kHz", 1e3},
    {"--duty", "PERCENT", "the output's high share, 5 to 95 % (D1 across R2 below 55 %)", nullptr, nullptr,
     Unit::Percent, 5, "5 %", "95 %", 30},
};

constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor},  {"R2", PartRole::TimingResistor}, {"C1", PartRole::TimingCapacitor},
    {"C2", PartRole::ControlCapacitor}, {"D1", PartRole::Diode},          {"IC1", PartRole::Timer},
};

constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "RA, from the supply to pin 7", Unit::Ohms},
    {"R2", "--r2", "OHMS", "RB, from pin 7 to pins 2 and 6", Unit::Ohms},
    {"C1", "--c", "FARADS", "C1, the timing capacitor", Unit::Farads},
    {"C2", "--c2", "FARADS", "C2 on pin 5 (default 10 nF)", Unit::Farads, ToolControlCapacitor},
    {"Vcc", "--supply", "VOLTS", "the supply (default 9 V)", Unit::Volts, ToolSupply},
    {"D1", "--diode", "DIODE", "the diode across R2: none (the default), 1N4148 or 1N4001"},
    {"IC1", "--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555"},
};

DatasheetAstableParts Of(const CircuitParts& c) {
  return {ValueOf(c, "R1"), ValueOf(c, "R2"), ValueOf(c, "C1"), ValueOr(c, "C2", 10e-9), c.supply, c.timer, c.diode,
          c.figures};
}

CircuitParts PartsOf(const DatasheetAstableParts& p) {
  return CircuitPartsOf(DatasheetAstableRows(p), p.timer, p.diode, p.supply);
}

DatasheetAstableAsk AskOf(const DesignAsk& ask) {
  DatasheetAstableAsk a;
  a.frequency = AskedOf(ask, "--frequency");
  a.duty = AskedOf(ask, "--duty") / 100;
  a.supply = ask.supply;
  a.timer = ask.timer;
  a.stock = StockOf(ask);
  a.diode = ask.diode;
  return a;
}

CircuitParts Designed(const DesignAsk& ask) {
  const auto p = DesignDatasheetAstable(AskOf(ask));
  if (!p) NoDesign("datasheet astable");
  return PartsOf(*p);
}

std::vector<CircuitParts> Designs(const DesignAsk& ask, std::size_t count) {
  std::vector<CircuitParts> out;
  for (const DatasheetAstableParts& p : DesignDatasheetAstables(AskOf(ask), count)) out.push_back(PartsOf(p));
  return out;
}

DeliveredRun Delivered(const CircuitParts& parts, double pot) {
  const AstableFigures f = DeliveredDatasheetAstable(Of(parts));
  return {pot, f.oscillates, f.frequency, f.duty, !f.oscillates};
}

std::vector<Warning> Warned(const CircuitParts& parts, double asked) { return DatasheetAstableWarnings(Of(parts), asked); }
std::string Netlist(const CircuitParts& parts, double) { return DatasheetAstableNetlist(Of(parts)); }

// The Monte Carlo asks for a figure-only run; this circuit runs whole.
SimulationRow Simulated(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail) {
  SimulationRow row = DatasheetAstableSimulated(Of(parts), deadline);
  row.pot = pot;
  return row;
}

PlotRun Plotted(const CircuitParts& parts, double, SimDeadline deadline) {
  return DatasheetAstablePlot(Of(parts), deadline);
}

Spread Spreads(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
               const std::vector<double>&, std::optional<double>, double) {
  return DatasheetAstableSpread(Of(parts), kinds, bands);
}

Leakage Leaks(const CircuitParts& parts, CapacitorKind kind, double rated) {
  return DatasheetAstableLeakage(Of(parts), kind, rated);
}

std::vector<DrawnBuild> Builds(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                               int count, std::uint64_t seed) {
  return ToolBuilds(parts, {"R1", "R2", "", "C1"}, true, kinds, bands, count, seed);
}

}  // namespace

CircuitKind DatasheetAstableKind() {
  CircuitKind k;
  k.name = kDatasheetAstableWords.name;
  k.summary = kDatasheetAstableWords.summary;
  k.example = kDatasheetAstableWords.example;
  k.exampleGives = kDatasheetAstableWords.gives;
  k.menuLabel = "Datasheet astable.";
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
      .diodeAcross = "R2",
      .timingCapacitor = "C1",
      .triggerNetwork = "",
      .analyseTitle = "Analysis of the datasheet astable, with the parts given",
      .analyseUsage = " --r1 R --r2 R --c C [--c2 C] [--supply V] [--diode D] [OPTIONS]",
      .analyseAbout = "What the datasheet astable gives with these parts: RA (R1) from the supply to pin 7,\n"
                      "RB (R2) from pin 7 to pins 2 and 6, with D1 across it if one is given, C1 to\n"
                      "ground.",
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
  k.drawing = DatasheetAstableDrawing;
  return k;
}

}  // namespace trilloben
