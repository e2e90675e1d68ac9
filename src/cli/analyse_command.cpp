// `trilloben analyse astable|monostable`: what given parts deliver in the
// circuits as drawn, reported as `design` reports its own parts.
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "analysis/parts.h"
#include "cli/design_command.h"
#include "cli/error_line.h"
#include "cli/options.h"
#include "cli/report.h"
#include "cli/spread_report.h"
#include "text/notation.h"
#include "design/parts.h"
#include "files/printable.h"
#include "host/exit_status.h"
#include "host/no_case.h"
#include "screen/number_format.h"

namespace trilloben {

namespace fs = std::filesystem;

namespace {

const char* const kAnalyseFooter =
    "Numbers may carry an SI prefix and the unit: 4k7, 13k, 100n, 4u7, 9V.\n"
    "Exit status: 0 done (warnings do not change it); 2 a usage error or a value\n"
    "refused (one line naming the option); 1 a file that cannot be written or a\n"
    "simulation that cannot run.";

struct AnalyseLine {
  std::unique_ptr<CLI::App> app;
  CLI::App* astable = nullptr;
  CLI::App* monostable = nullptr;
  std::map<std::string, std::string> texts;
  bool simulate = false;
};

void AddAnalyseOptions(AnalyseLine& line, CLI::App& sub, Circuit id) {
  const auto text = [&](const std::string& option, const std::string& valueName, const std::string& help) {
    sub.add_option(option, line.texts[option], help)->type_name(valueName);
  };
  const bool astable = id == Circuit::Astable;
  text("--r1", "OHMS", astable ? "R1, from the supply to pin 7" : "R1, from the supply to pins 6 and 7");
  if (astable) text("--r2", "OHMS", "R2, from pin 7 to pins 2 and 6");
  text("--c", "FARADS", astable ? "C1, the timing capacitor" : "C2, the timing capacitor");
  text("--r3", "OHMS", "the potentiometer R3's whole track (default 0: none)");
  text("--pot", "SETTING", "R3's setting, 0 to 1 (default: 0, 0.5 and 1 reported)");
  text("--supply", "VOLTS", astable ? "the supply (default 9 V)" : "the supply");
  if (!astable) {
    text("--r2", "OHMS", "the trigger's pull-up R2 (default the supply over 100 µA)");
    text("--c1", "FARADS", "the trigger's coupling capacitor C1 (default 1 µF, as drawn)");
    text("--trigger-width", "SECONDS", "how long the held trigger is pressed (default 50 ms)");
  }
  if (astable) text("--diode", "DIODE", "the diode across R2: 1N4001 (the default), 1N4148 or none");
  text("--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555");
  text("--format", "FORMAT", "text (default), json or csv");
  text("--spice", "FILE.cir", "an ngspice netlist of the circuit with these parts, R3 at --pot");
  text("--bom", "FILE.csv", "the bill of materials as CSV, one row per distinct part");
  text("--schematic", "FILE", "the circuit with these parts as a schematic, FILE.svg or FILE.png");
  text("--tolerance", "CLASS", "the resistors' tolerance for the bill of materials: 1, 5 or 10 (default 1)");
  sub.add_flag("--simulate", line.simulate, "run ngspice at each setting of R3 reported");
  text("--plot", "FILE.png", "the output and capacitor voltages over time, R3 at --pot");
  text("--sim-timeout", "SECONDS",
       "the time all the simulator's runs may take together (default 120, at most a day)");
  text("--monte-carlo", "N", "with --simulate: N ngspice runs of builds drawn from the spread, on every core");
  text("--seed", "N", "the Monte Carlo's seed (default 1, so runs repeat)");
  text("--supply-range", "LO:HI", "the spread's supply band in volts (default the supply ±10 %)");
  text("--temp", "LO:HI", "the spread's temperature band in degrees C (default 0:70)");
}

AnalyseLine MakeAnalyseLine() {
  AnalyseLine line;
  line.app = MakeCommandLine(
      "trilloben analyse",
      "Usage: trilloben analyse astable --r1 R --r2 R --c C [--r3 R --pot X] [--supply V] [OPTIONS]\n"
      "       trilloben analyse monostable --r1 R --c C --supply V [--r3 R --pot X] [--r2 R --c1 C] "
      "[OPTIONS]\n\n"
      "Says what given parts deliver in the circuits as drawn: the astable's frequency\n"
      "and duty, the monostable's pulse, with warnings.\n"
      "See trilloben analyse CIRCUIT --help for a circuit's options.",
      kAnalyseFooter);
  line.astable = AddSubcommandLine(
      *line.app, "astable",
      "Usage: trilloben analyse astable --r1 R --r2 R --c C [--r3 R --pot X] [--supply V] [OPTIONS]\n\n"
      "What the astable as drawn gives with these parts: R1 from the supply to pin 7,\n"
      "R2 from pin 7 to pins 2 and 6 with the diode across it, R3 below them, C1 to\n"
      "ground.",
      kAnalyseFooter);
  AddAnalyseOptions(line, *line.astable, Circuit::Astable);
  line.monostable = AddSubcommandLine(
      *line.app, "monostable",
      "Usage: trilloben analyse monostable --r1 R --c C --supply V [--r3 R --pot X] [--r2 R --c1 C] "
      "[OPTIONS]\n\n"
      "What the monostable as drawn gives with these parts: R1 from the supply to\n"
      "pins 6 and 7, R3 below them, C2 to ground; the trigger network R2 and C1 on pin 2.",
      kAnalyseFooter);
  AddAnalyseOptions(line, *line.monostable, Circuit::Monostable);
  return line;
}

std::optional<std::string> Given(const AnalyseLine& line, const CLI::App& sub, const std::string& option) {
  const CLI::Option* given = sub.get_option_no_throw(option);
  if (given == nullptr || given->count() == 0) return std::nullopt;
  return line.texts.at(option);
}

struct AnalyseOptions {
  DesignResult parts;
  std::string format = "text";
  std::optional<fs::path> schematic, spice, plot, bom;
  double pot = 0.5;
  bool simulate = false;
  double simTimeout = kDefaultSimTimeoutSeconds;
  double triggerWidth = kDefaultTriggerWidth;
  SpreadBands bands;
  std::optional<int> monteCarlo;
  std::uint64_t seed = kDefaultSeed;
  std::optional<std::string> help;
};

double Positive(const AnalyseLine& line, const CLI::App& sub, const std::string& option, Unit unit,
                std::optional<double> byDefault) {
  const auto text = Given(line, sub, option);
  if (!text) {
    if (!byDefault) throw UsageError{"analyse needs " + option};
    return *byDefault;
  }
  const double value = SingleNumber(*text, unit, option);
  if (!(value > 0) || !std::isfinite(value)) throw UsageError{option + " must be greater than zero"};
  return value;
}

std::string Shown(const EngineeringValue& v) { return Trim(Utf8(EngineeringText(v))); }

// A given value without the noise its unit's scaling left: 100n is 100 nF,
// not 100.00000000000001 nF.
double WithoutNoise(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return std::strtod(text, nullptr);
}

PanelLine Line(std::string part, double value, std::string unit, std::string shown) {
  value = WithoutNoise(value);
  std::string text = PartValueText(value, unit);
  return {std::move(part), std::move(shown), value, std::move(unit), std::move(text)};
}

PanelLine Fixed(std::string part, std::string shown) {
  return {std::move(part), shown, std::nullopt, "", shown};
}

std::vector<PanelLine> GivenAstable(const AstableParts& a, DiodeKind diode) {
  const auto ohms = [](float v) { return Shown(FormatResistance(v)); };
  return {Line("R1", a.r1, "ohm", ohms(static_cast<float>(a.r1))),
          Line("R2", a.r2, "ohm", ohms(static_cast<float>(a.r2))),
          Line("R3", a.r3, "ohm", ohms(static_cast<float>(a.r3))),
          Line("C1", a.c1, "F", Shown(FormatCapacitance(static_cast<float>(a.c1)))),
          Line("C2", 1e-7, "F", ".1uf"),
          Fixed("D1", std::string(Diode(diode).name)),
          Fixed("IC1", std::string(Timer(a.timer).name)),
          Line("Vcc", a.supply, "V", Trim(FormatNumber(static_cast<float>(a.supply))) + " Vdc")};
}

std::vector<PanelLine> GivenMonostable(const MonostableParts& m) {
  const auto ohms = [](double v) { return Shown(FormatResistance(static_cast<float>(v))); };
  const auto farads = [](double v) { return Shown(FormatCapacitance(static_cast<float>(v))); };
  return {Line("R1", m.r1, "ohm", ohms(m.r1)),      Line("R2", m.r2, "ohm", ohms(m.r2)),
          Line("R3", m.r3, "ohm", ohms(m.r3)),      Line("C1", m.c1, "F", farads(m.c1)),
          Line("C2", m.c2, "F", farads(m.c2)),      Line("C3", 1e-7, "F", ".1 uf"),
          Fixed("IC1", std::string(Timer(m.timer).name)),
          Line("Vcc", m.supply, "V", Trim(FormatNumber(static_cast<float>(m.supply))) + " Vdc")};
}

AnalyseOptions ParseAnalyseOptions(const std::vector<std::string>& args) {
  AnalyseOptions o;
  AnalyseLine line = MakeAnalyseLine();
  std::vector<std::string> extras;
  o.help = ParseCommandLine(*line.app, {args.begin() + 1, args.end()}, &extras);
  if (o.help) return o;
  CLI::App* sub = line.astable->parsed() ? line.astable : line.monostable->parsed() ? line.monostable : nullptr;
  if (sub == nullptr) {
    if (!extras.empty() && !extras.front().starts_with("-"))
      throw UsageError{"unknown circuit " + PrintableText(extras.front(), 200) + " (" + CircuitNames() + ")"};
    if (!extras.empty()) throw UsageError{"unknown option " + PrintableText(extras.front(), 200)};
    throw UsageError{"analyse " + CircuitNames() + "?"};
  }
  if (!extras.empty())
    throw UsageError{(extras.front().starts_with("-") ? "unknown option " : "unexpected argument ") +
                     PrintableText(extras.front(), 200)};
  DesignResult& r = o.parts;
  r.kind = FindCircuit(sub->get_name());
  r.circuit = CircuitOf(*r.kind);
  r.analysed = true;
  if (const auto text = Given(line, *sub, "--timer")) {
    const auto timer = TimerNamed(*text);
    if (!timer) throw UsageError{"--timer must be NE555, TLC555 or ICM7555 (got " + PrintableText(*text, 200) + ")"};
    r.timer = *timer;
  }
  if (const auto text = Given(line, *sub, "--diode")) {
    const auto diode = DiodeNamed(*text);
    if (!diode) throw UsageError{"--diode must be 1N4001, 1N4148 or none (got " + PrintableText(*text, 200) + ")"};
    r.diode = *diode;
  }
  const auto r3 = Given(line, *sub, "--r3");
  double track = 0;
  if (r3) {
    track = SingleNumber(*r3, Unit::Ohms, "--r3");
    if (!(track >= 0) || !std::isfinite(track)) throw UsageError{"--r3 must be zero or more"};
  }
  if (const auto text = Given(line, *sub, "--pot")) {
    o.pot = Number(*text, Unit::None, "--pot");
    if (!(o.pot >= 0 && o.pot <= 1)) throw UsageError{"--pot must be from 0 to 1"};
    r.pots = {o.pot};
  }
  if (r.circuit == Circuit::Astable) {
    AstableParts& a = r.astable;
    a.r1 = Positive(line, *sub, "--r1", Unit::Ohms, std::nullopt);
    a.r2 = Positive(line, *sub, "--r2", Unit::Ohms, std::nullopt);
    a.c1 = Positive(line, *sub, "--c", Unit::Farads, std::nullopt);
    a.r3 = track;
    a.supply = Positive(line, *sub, "--supply", Unit::Volts, kDefaultAstableSupply);
    a.timer = r.timer;
    a.diode = r.diode;
    r.parts = BuiltParts(GivenAstable(a, r.diode), a.timer, a.diode, a.supply);
    r.title = "Analysis of the astable as drawn, with the parts given";
  } else {
    MonostableParts& m = r.monostable;
    m.r1 = Positive(line, *sub, "--r1", Unit::Ohms, std::nullopt);
    m.c2 = Positive(line, *sub, "--c", Unit::Farads, std::nullopt);
    m.r3 = track;
    m.supply = Positive(line, *sub, "--supply", Unit::Volts, std::nullopt);
    m.r2 = Positive(line, *sub, "--r2", Unit::Ohms, m.supply / 0.0001);
    if (!(m.r2 <= FLT_MAX)) throw UsageError{"--supply is too large for the default --r2 (supply / 0.1 mA): give --r2"};
    m.c1 = Positive(line, *sub, "--c1", Unit::Farads, 1e-6);
    m.timer = r.timer;
    o.triggerWidth = Positive(line, *sub, "--trigger-width", Unit::Seconds, kDefaultTriggerWidth);
    r.diode = DiodeKind::None;
    r.parts = BuiltParts(GivenMonostable(m), m.timer, DiodeKind::None, m.supply);
    r.title = "Analysis of the monostable as drawn, with the parts given";
  }
  if (const auto format = Given(line, *sub, "--format")) {
    o.format = *format;
    if (o.format != "text" && o.format != "json" && o.format != "csv")
      throw UsageError{"--format must be text, json or csv (got " + PrintableText(o.format, 200) + ")"};
  }
  if (const auto file = Given(line, *sub, "--spice")) o.spice = *file;
  if (const auto file = Given(line, *sub, "--bom")) o.bom = *file;
  if (const auto file = Given(line, *sub, "--schematic")) {
    o.schematic = *file;
    if (!EndsWithNoCase(*file, ".png") && !EndsWithNoCase(*file, ".svg"))
      throw UsageError{"--schematic takes a name ending in .png or .svg (got " + PrintableText(*file, 200) + ")"};
  }
  if (const auto text = Given(line, *sub, "--tolerance")) {
    const double tolerance = Number(*text, Unit::Percent, "--tolerance");
    if (tolerance != 1 && tolerance != 5 && tolerance != 10)
      throw UsageError{"--tolerance must be 1, 5 or 10 (got " + PrintableText(*text, 200) + ")"};
    r.resistorTolerance = tolerance / 100;
  }
  if (const auto file = Given(line, *sub, "--plot")) {
    o.plot = *file;
    if (!EndsWithNoCase(*file, ".png"))
      throw UsageError{"--plot takes a name ending in .png (got " + PrintableText(*file, 200) + ")"};
  }
  if (const auto text = Given(line, *sub, "--sim-timeout")) o.simTimeout = SimTimeoutSeconds(*text);
  o.bands = SpreadBandsOf(Given(line, *sub, "--supply-range"), Given(line, *sub, "--temp"),
                          r.circuit == Circuit::Astable ? r.astable.supply : r.monostable.supply);
  o.simulate = line.simulate;
  ParseMonteCarlo(Given(line, *sub, "--monte-carlo"), Given(line, *sub, "--seed"), o.simulate, o.monteCarlo, o.seed);
  return o;
}

}  // namespace

int RunAnalyseCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
  AnalyseOptions o;
  try {
    o = ParseAnalyseOptions(args);
  } catch (const UsageError& e) {
    err += UsageLine("analyse", e.what);
    return kExitUsage;
  }
  if (o.help) {
    out += *o.help;
    return 0;
  }
  if (const auto problem = ExportsProblem(o.schematic, o.spice, o.plot, o.bom, std::nullopt)) {
    err += ErrorLine("analyse", *problem);
    return kExitUsage;
  }
  DesignResult& r = o.parts;
  Deliver(r);
  AddSpread(r, o.bands, o.triggerWidth);
  try {
    const SimDeadline deadline = SimDeadlineAfter(std::chrono::duration<double>(o.simTimeout));
    std::optional<Simulation> sim;
    if (o.simulate) sim = Simulate(r, r.astable.supply, deadline, o.triggerWidth);
    if (sim && o.monteCarlo) sim->monteCarlo = RunMonteCarlo(r, o.bands, *o.monteCarlo, o.seed, o.pot, deadline);
    std::ostringstream text;
    if (o.format == "json") WriteJson(text, r, sim);
    else if (o.format == "csv") WriteCsv(text, r, sim);
    else WriteText(text, r, sim);
    if (o.spice) WriteWholeFile(*o.spice, Netlist(r, o.pot, r.astable.supply));
    if (o.bom) WriteWholeFile(*o.bom, BomCsv(BomOf(r)));
    if (o.schematic) WriteSchematic(r, *o.schematic);
    if (o.plot) WritePlot(r, o.pot, r.astable.supply, deadline, *o.plot);
    out += text.str();
    if (sim && sim->monteCarlo && sim->monteCarlo->stopped) return MonteCarloStopped(*sim->monteCarlo, "analyse", err);
    return SimulationStatus(sim, "analyse", err);
  } catch (const std::exception& e) {
    err += ErrorLine("", FailureReason(e));
    return kExitFailed;
  }
}

}  // namespace trilloben
