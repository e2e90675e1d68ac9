// `trilloben analyse CIRCUIT`: what given parts deliver in the circuits as
// drawn, reported as `design` reports its own parts. The options come from
// each circuit's row.
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "circuits/circuits.h"
#include "cli/design_command.h"
#include "host/error_line.h"
#include "cli/options.h"
#include "cli/report.h"
#include "cli/spread_options.h"
#include "design/parts.h"
#include "files/printable.h"
#include "host/exit_status.h"
#include "host/no_case.h"
#include "screen/number_format.h"
#include "text/notation.h"

namespace trilloben {

namespace fs = std::filesystem;

namespace {

const char* const kAnalyseFooter =
    "Numbers may carry an SI prefix and the unit: 4k7, 13k, 100n, 4u7, 9V.\n"
    "Exit status: 0 done (warnings do not change it); 2 a usage error or a value\n"
    "refused (one line naming the option); 1 a file that cannot be written or a\n"
    "simulation that cannot run.";

// The parser writes each option's text into `texts` through a reference. A std::map keeps its
// entries in place as more are added, so earlier references stay good; a container that moves its
// elements would break them.
struct AnalyseLine {
  std::unique_ptr<CLI::App> app;
  std::map<const CircuitKind*, CLI::App*> circuits;
  std::map<std::string, std::string> texts;
  bool simulate = false;
};

// Adds the circuit's own options first, then those shared by all circuits. Circuits with an option
// of the same name share one entry in `texts`, which is why Given asks the chosen subcommand
// whether the option was given.
void AddAnalyseOptions(AnalyseLine& line, CLI::App& sub, const CircuitKind& kind) {
  const auto text = [&](const std::string& option, const std::string& valueName, const std::string& help) {
    sub.add_option(option, line.texts[option], help)->type_name(valueName);
  };
  for (const ReferenceOption& o : kind.analyseOptions)
    text(std::string(o.option), std::string(o.valueName), std::string(o.help));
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

// Words wrapped to lines of 80 columns at most, each ending in a newline.
std::string WrappedAt80(const std::string& text) {
  std::string out, line;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // The 1 is the joining space: 74 characters and a word of 5 make exactly 80 and stay together,
    // a word of 6 starts a new line. A word longer than 80 is not split and gets a line to itself.
    if (!line.empty() && line.size() + 1 + word.size() > 80) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

AnalyseLine MakeAnalyseLine() {
  AnalyseLine line;
  std::string usage = "Usage:";
  // The first circuit follows "Usage:" after one space; later ones are indented by seven, the
  // width of "Usage: ", so that the commands line up.
  for (const CircuitKind& kind : Circuits())
    usage += std::string(usage == "Usage:" ? " " : "       ") + "trilloben analyse " + std::string(kind.name) +
             std::string(kind.words.analyseUsage) + "\n";
  std::string says = "Says what given parts deliver in the circuits as drawn:";
  for (const CircuitKind& kind : Circuits())
    says += std::string(&kind == Circuits().data() ? " the " : ", the ") + std::string(kind.name) + "'s " +
            std::string(kind.figure.word) + (kind.figure.duty ? " and duty" : "");
  usage += "\n" + WrappedAt80(says + ", with warnings.") + "See trilloben analyse CIRCUIT --help for a circuit's options.";
  line.app = MakeCommandLine("trilloben analyse", usage, kAnalyseFooter);
  for (const CircuitKind& kind : Circuits()) {
    // A circuit without options of its own still appears in the usage above but gets no subcommand
    // and no entry in `circuits`, so ParseAnalyseOptions cannot select it.
    if (kind.analyseOptions.empty()) continue;
    CLI::App* sub = AddSubcommandLine(*line.app, std::string(kind.name),
                                      "Usage: trilloben analyse " + std::string(kind.name) +
                                          std::string(kind.words.analyseUsage) + "\n\n" +
                                          std::string(kind.words.analyseAbout),
                                      kAnalyseFooter);
    AddAnalyseOptions(line, *sub, kind);
    line.circuits[&kind] = sub;
  }
  return line;
}

// Nothing when the subcommand lacks the option or the user left it out, so callers can tell a
// default from a typed value. Meant for options that take text: --simulate has no entry in
// `texts`, and at() would throw for it.
std::optional<std::string> Given(const AnalyseLine& line, const CLI::App& sub, const std::string& option) {
  const CLI::Option* given = sub.get_option_no_throw(option);
  if (given == nullptr || given->count() == 0) return std::nullopt;
  return line.texts.at(option);
}

// What the command line asks for. When `help` is set parsing stopped there, and the other fields
// hold only their defaults.
struct AnalyseOptions {
  Study study;
  ReportOptions report;
  double triggerWidth = kDefaultTriggerWidth;
  SpreadBands bands;
  std::optional<std::string> help;
};

double Positive(const AnalyseLine& line, const CLI::App& sub, const std::string& option, Unit unit,
                std::optional<double> byDefault) {
  const auto text = Given(line, sub, option);
  if (!text) {
    if (!byDefault) throw UsageError{"analyse needs " + option};
    // A default is returned unchecked, so a circuit's row may supply a zero that would be refused
    // if typed.
    return *byDefault;
  }
  const double value = SingleNumber(*text, unit, option);
  // Written as a negation so that NaN fails too; infinity needs the second test.
  if (!(value > 0) || !std::isfinite(value)) throw UsageError{option + " must be greater than zero"};
  return value;
}

std::string Shown(const EngineeringValue& v) { return Trim(Utf8(EngineeringText(v))); }

// A given value without the noise its unit's scaling left: 100n is 100 nF,
// not 100.00000000000001 nF.
double WithoutNoise(double value) {
  // Fifteen significant digits are as many as a double carries faithfully from decimal text and
  // back, so the noise past them goes and a typed value of up to fifteen digits survives.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return std::strtod(text, nullptr);
}

// A part's row as the panel would show it.
PanelLine Line(std::string_view part, double value, std::string_view unit) {
  // Cleaned before anything else, so the shown text, the number kept and the parts list's text all
  // start from the same value. Only the shown text goes through a float; the row keeps the double.
  value = WithoutNoise(value);
  const float stored = static_cast<float>(value);
  // Any unit other than "ohm" and "F" is shown as volts, so a new unit needs its own branch here.
  std::string shown = unit == "ohm" ? Shown(FormatResistance(stored))
                      : unit == "F" ? Shown(FormatCapacitance(stored))
                                    : Trim(FormatNumber(stored)) + " Vdc";
  return {std::string(part), std::move(shown), value, std::string(unit), PartValueText(value, unit)};
}

// A row for a part known by name rather than by a figure: its value stays empty instead of zero.
PanelLine Fixed(std::string_view part, std::string_view shown) {
  return {std::string(part), std::string(shown), std::nullopt, "", std::string(shown)};
}

// The given parts in the parts list's order, the supply last.
std::vector<PanelLine> GivenLines(const CircuitKind& kind, const std::map<std::string_view, double>& values,
                                  const CircuitParts& parts) {
  std::vector<PanelLine> lines;
  // A push button fires the circuit where no coupling capacitor is given.
  bool coupled = false;
  // Settled in a pass of its own, because the push button may come before the coupling capacitor
  // in the circuit's roles and its row depends on the answer.
  for (const ReferenceRole& role : kind.roles)
    if (const auto c = values.find(role.reference); role.role == PartRole::CouplingCapacitor && c != values.end())
      coupled = coupled || c->second > 0;
  // The order of the branches matters: the zero coupling capacitor has to be caught before the
  // general lookup in `values`, which would list it as a part of 0 F.
  for (const ReferenceRole& role : kind.roles) {
    if (role.role == PartRole::Diode || role.role == PartRole::SteeringDiode) {
      lines.push_back(Fixed(role.reference, Diode(parts.diode).name));
    } else if (role.role == PartRole::PushButton) {
      if (!coupled) lines.push_back(Fixed(role.reference, "push button"));
    } else if (const auto c = values.find(role.reference);
               role.role == PartRole::CouplingCapacitor && c != values.end() && !(c->second > 0)) {
      // Zero stands for a capacitor left out. Positive refuses a typed zero, so this one comes
      // from the circuit's default, and the push button is listed in its place if the circuit has
      // that role.
      continue;
    } else if (role.role == PartRole::Timer) {
      lines.push_back(Fixed(role.reference, Timer(parts.timer).name));
    } else if (const auto v = values.find(role.reference); v != values.end()) {
      const bool capacitor = role.role == PartRole::TimingCapacitor || role.role == PartRole::ControlCapacitor ||
                             role.role == PartRole::CouplingCapacitor;
      lines.push_back(Line(role.reference, v->second, capacitor ? "F" : "ohm"));
    } else {
      // Parts the user cannot set come from the circuit's fixed list with their own wording. A
      // role found in neither place adds no row.
      for (const FixedPart& f : kind.fixedParts)
        if (f.reference == role.reference)
          lines.push_back({std::string(f.reference), std::string(f.shown), f.value, std::string(f.unit),
                           PartValueText(f.value, f.unit)});
    }
  }
  lines.push_back(Line("Vcc", parts.supply, "V"));
  return lines;
}
// Turns the arguments into a study and its report options, throwing UsageError on the first thing
// wrong. The first argument is skipped unread, so `args` must not be empty. Timer, diode, trimmer
// and pot are read before the numeric parts, and the parts list is built once all of them are
// settled.
AnalyseOptions ParseAnalyseOptions(const std::vector<std::string>& args) {
  AnalyseOptions o;
  AnalyseLine line = MakeAnalyseLine();
  std::vector<std::string> extras;
  o.help = ParseCommandLine(*line.app, {args.begin() + 1, args.end()}, &extras);
  if (o.help) return o;
  Study& r = o.study;
  CLI::App* sub = nullptr;
  for (const auto& [kind, app] : line.circuits)
    if (app->parsed()) {
      r.kind = kind;
      sub = app;
    }
  // No circuit was chosen, so the first leftover decides the message: a plain word is reported as
  // an unknown circuit, one with a leading dash as an unknown option. With nothing left over, the
  // error lists the circuits to choose from.
  if (sub == nullptr) {
    if (!extras.empty() && !extras.front().starts_with("-"))
      throw UsageError{"unknown circuit " + PrintableText(extras.front(), 200) + " (" + CircuitNames() + ")"};
    if (!extras.empty()) throw UsageError{"unknown option " + PrintableText(extras.front(), 200)};
    throw UsageError{"analyse " + CircuitNames() + "?"};
  }
  if (!extras.empty())
    throw UsageError{(extras.front().starts_with("-") ? "unknown option " : "unexpected argument ") +
                     PrintableText(extras.front(), 200)};
  const CircuitKind& kind = *r.kind;
  r.analysed = true;
  CircuitParts& parts = r.parts;
  // The drawn circuits' diode as drawn; the datasheet's without one unless given.
  parts.diode = kind.words.diodeAcross.empty() || kind.calculate == nullptr ? DiodeKind::None : DiodeKind::D1N4001;
  for (const ReferenceRole& role : kind.roles)
    if (role.role == PartRole::SteeringDiode) parts.diode = DiodeKind::D1N4148;  // the fast diode they need
  if (const auto text = Given(line, *sub, "--timer")) {
    const auto timer = TimerNamed(*text);
    if (!timer) throw UsageError{"--timer must be NE555, TLC555 or ICM7555 (got " + PrintableText(*text, 200) + ")"};
    parts.timer = *timer;
  }
  // Read after both defaults above, so a diode named by the user replaces the steering diode's
  // default as well.
  if (const auto text = Given(line, *sub, "--diode")) {
    const auto diode = DiodeNamed(*text);
    if (!diode) throw UsageError{"--diode must be 1N4001, 1N4148 or none (got " + PrintableText(*text, 200) + ")"};
    parts.diode = *diode;
  }
  // The keys are views into the circuit's row, not copies, so that row has to outlive the map.
  std::map<std::string_view, double> values;
  // The trimmer may be left out of circuit: zero is a value.
  for (const ReferenceOption& opt : kind.analyseOptions) {
    if (opt.reference.empty() || RoleOf(kind, opt.reference) != PartRole::Trimmer) continue;
    const std::string option(opt.option);
    // The supply is not read yet, so the default is asked for with 0 in its place. A trimmer's
    // default must therefore not depend on the supply; one that gives nothing counts as 0.
    values[opt.reference] = opt.byDefault ? opt.byDefault(0).value_or(0) : 0;
    if (const auto text = Given(line, *sub, option)) {
      const double track = SingleNumber(*text, opt.unit, option);
      if (!(track >= 0) || !std::isfinite(track)) throw UsageError{option + " must be zero or more"};
      values[opt.reference] = track;
    }
  }
  if (const auto text = Given(line, *sub, "--pot")) {
    o.report.pot = Number(*text, Unit::None, "--pot");
    if (!(o.report.pot >= 0 && o.report.pot <= 1)) throw UsageError{"--pot must be from 0 to 1"};
    // Narrows the study to the one setting asked for; without --pot, `pots` keeps what Study
    // starts with.
    r.pots = {o.report.pot};
  }
  // Placed after --pot so that a circuit without a pot is studied once, at 0.5, whatever that
  // option said.
  if (!HasPot(kind)) r.pots = {0.5};
  // Runs in the order of the circuit's row, and defaults are worked out from the supply read so
  // far. The "Vcc" option must stand before any option whose default depends on it, or that
  // default is taken from the initial supply.
  for (const ReferenceOption& opt : kind.analyseOptions) {
    const std::string option(opt.option);
    if (opt.reference.empty()) {
      if (option == "--trigger-width")
        o.triggerWidth = Positive(line, *sub, option, opt.unit, kDefaultTriggerWidth);
      continue;
    }
    const PartRole role = RoleOf(kind, opt.reference);
    // The trimmer was read above with its own rule that allows zero, and the diodes and the timer
    // are names rather than numbers; Positive would refuse them.
    if (role == PartRole::Trimmer || role == PartRole::Diode || role == PartRole::SteeringDiode ||
        role == PartRole::Timer)
      continue;
    std::optional<double> byDefault;
    // The default is worked out only when it is needed, so a supply too large for it is no error
    // once the user gives the part's value.
    if (opt.byDefault != nullptr && !Given(line, *sub, option)) {
      byDefault = opt.byDefault(parts.supply);
      if (!byDefault)
        throw UsageError{"--supply is too large for the default " + option + " (" + std::string(opt.defaultWords) +
                         "): give " + option};
    }
    const double value = Positive(line, *sub, option, opt.unit, byDefault);
    if (opt.reference == "Vcc") parts.supply = value;
    else values[opt.reference] = value;
  }
  // Has to follow the loop: the rows take the final supply, timer and diode, and BuiltParts then
  // works on those rows with the same three.
  parts.lines = GivenLines(kind, values, parts);
  parts.lines = BuiltParts(std::move(parts.lines), parts.timer, parts.diode, parts.supply);
  r.title = std::string(kind.words.analyseTitle);
  ReportOptions& report = o.report;
  if (const auto format = Given(line, *sub, "--format")) {
    report.format = *format;
    if (report.format != "text" && report.format != "json" && report.format != "csv")
      throw UsageError{"--format must be text, json or csv (got " + PrintableText(report.format, 200) + ")"};
  }
  if (const auto file = Given(line, *sub, "--spice")) report.spice = *file;
  if (const auto file = Given(line, *sub, "--bom")) report.bom = *file;
  if (const auto file = Given(line, *sub, "--schematic")) {
    report.schematic = *file;
    if (!EndsWithNoCase(*file, ".png") && !EndsWithNoCase(*file, ".svg"))
      throw UsageError{"--schematic takes a name ending in .png or .svg (got " + PrintableText(*file, 200) + ")"};
  }
  if (const auto text = Given(line, *sub, "--tolerance")) {
    const double tolerance = Number(*text, Unit::Percent, "--tolerance");
    if (tolerance != 1 && tolerance != 5 && tolerance != 10)
      throw UsageError{"--tolerance must be 1, 5 or 10 (got " + PrintableText(*text, 200) + ")"};
    // Kept as a share, not in percent: 5 becomes 0.05. Without the option the study's own default
    // stands.
    r.resistorTolerance = tolerance / 100;
  }
  if (const auto file = Given(line, *sub, "--plot")) {
    report.plot = *file;
    if (!EndsWithNoCase(*file, ".png"))
      throw UsageError{"--plot takes a name ending in .png (got " + PrintableText(*file, 200) + ")"};
  }
  if (const auto text = Given(line, *sub, "--sim-timeout")) report.simTimeout = SimTimeoutSeconds(*text);
  // Waits for the final supply, since the default supply band is set around it.
  o.bands = SpreadBandsOf(Given(line, *sub, "--supply-range"), Given(line, *sub, "--temp"), parts.supply);
  report.simulate = line.simulate;
  report.monteCarloPot = report.pot;
  // Comes after `simulate` is copied, because that flag is handed in along with the two Monte
  // Carlo options.
  ParseMonteCarlo(Given(line, *sub, "--monte-carlo"), Given(line, *sub, "--seed"), report.simulate,
                  report.monteCarlo, report.seed);
  return o;
}

}  // namespace

// Parses, checks the export names, works out the study and reports it; Report's result is the exit
// status. Only UsageError is caught here, so any other exception passes to the caller.
int RunAnalyseCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
  AnalyseOptions o;
  try {
    o = ParseAnalyseOptions(args);
  } catch (const UsageError& e) {
    err += UsageLine("analyse", e.what);
    return kExitUsage;
  }
  // Help is a success: it goes to `out`, with status 0, before the study is touched, since no
  // circuit need have been chosen.
  if (o.help) {
    out += *o.help;
    return 0;
  }
  const ReportOptions& report = o.report;
  // Checked ahead of the calculation, so a refused export name costs no work and ends as a usage
  // error.
  if (const auto problem = ExportsProblem(report.schematic, report.spice, report.plot, report.bom, std::nullopt)) {
    err += ErrorLine("analyse", *problem);
    return kExitUsage;
  }
  Study& r = o.study;
  // Both calls work on the same study in place, and Report comes last so that it sees the figures
  // and the spread together.
  Deliver(r);
  AddSpread(r, o.bands, o.triggerWidth);
  return Report(r, report, o.bands, o.triggerWidth, "analyse", out, err);
}

}  // namespace trilloben
