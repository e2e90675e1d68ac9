#include "cli/design_command.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "analysis/delivered.h"
#include "analysis/parts.h"
#include "analysis/quantity.h"
#include "analysis/warnings.h"
#include "cli/error_line.h"
#include "fit/drawn.h"
#include "fit/series.h"
#include "cli/stop_message.h"
#include "cli/options.h"
#include "cli/report.h"
#include "cli/spread_report.h"
#include "text/notation.h"
#include "cli/svg.h"
#include "design/design.h"
#include "design/drive_c.h"
#include "design/lookup.h"
#include "display/display.h"
#include "entry/entry.h"
#include "files/output_checks.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/printable.h"
#include "picture/png.h"
#include "host/exit_status.h"
#include "host/no_case.h"
#include "screen/cp437.h"
#include "screen/number_format.h"
#include "screen/parse_number.h"
#include "screen/program_end.h"
#include "screen/single.h"
#include "sim/plot.h"
#include "sim/simulate.h"

namespace trilloben {

namespace fs = std::filesystem;

namespace {

const char* const kDesignFooter =
    "Numbers are read as the entry forms read them. Exit status: 0 done; 2 a\n"
    "usage error or a value the entry form rejects (its message on stderr); 255\n"
    "a value file that stops the design (the line names the file and its\n"
    "folder); 1 a file that cannot be written or a simulation that cannot run.";

// --- options ----------------------------------------------------------------

struct DesignOptions {
  const CircuitKind* kind = nullptr;
  Circuit circuit = Circuit::Astable;
  std::map<std::string, double> inputs;  // by option
  double supply = kDefaultAstableSupply;  // where --supply is not an input
  float toleranceClass = 1;
  TimerFamily timer = TimerFamily::NE555;
  DiodeKind diode = DiodeKind::D1N4001;
  bool diodeGiven = false;  // else a fit may choose it
  double triggerWidth = kDefaultTriggerWidth;
  double simTimeout = kDefaultSimTimeoutSeconds;
  fs::path driveC;
  std::string format = "text";
  std::optional<fs::path> schematic, spice, plot, bom;
  double pot = 0.5;
  bool simulate = false;
  bool fit = false;
  std::optional<double> duty;  // a fraction
  int alternatives = 0;
  std::optional<Series> series;
  Series capSeries = Series::E6;
  std::optional<std::string> supplyRange, temperature;  // --supply-range, --temp as given
  std::optional<double> guarantee;  // a fraction
  std::optional<int> monteCarlo;    // runs
  std::uint64_t seed = kDefaultSeed;
  std::optional<std::string> help;
};

bool IsInput(const CircuitKind& kind, std::string_view option) {
  for (const CircuitInput& input : kind.inputs)
    if (input.option == option) return true;
  return false;
}

std::string InputsUsage(const CircuitKind& kind) {
  std::string usage;
  for (const CircuitInput& input : kind.inputs)
    usage += " " + std::string(input.option) + " " + std::string(input.valueName);
  return usage;
}

// The options of `design CIRCUIT`, for the parser and its help alike.
struct DesignLine {
  // The words given: a run without --help needs only the options named in
  // them, and defining an option costs more than the design it serves.
  std::vector<std::string> words;
  bool everyOption = true;
  std::unique_ptr<CLI::App> app;
  std::map<const CircuitKind*, CLI::App*> circuits;
  std::map<std::string, std::string> texts;  // every option's text, by option
  bool simulate = false;
  bool fit = false;
};

bool Named(const DesignLine& line, const std::string& option) {
  if (line.everyOption) return true;
  for (const std::string& word : line.words)
    if (word == option || (word.starts_with(option) && word.size() > option.size() && word[option.size()] == '='))
      return true;
  return false;
}

void AddCircuitOptions(DesignLine& line, CLI::App& sub, const CircuitKind& kind) {
  const auto text = [&](const std::string& option, const std::string& valueName,
                        const std::string& help) {
    if (Named(line, option)) sub.add_option(option, line.texts[option], help)->type_name(valueName);
  };
  for (const CircuitInput& input : kind.inputs)
    text(std::string(input.option), std::string(input.valueName), std::string(input.help));
  if (!IsInput(kind, "--supply"))
    text("--supply", "VOLTS", "the supply for the delivered values and the simulation (default 9 V)");
  text("--tolerance", "CLASS", "resistor tolerance class: 1, 5 or 10 (default 1)");
  if (CircuitOf(kind) == Circuit::Astable)
    text("--diode", "DIODE", "the diode across R2: 1N4001 (as drawn, the default), 1N4148 or none");
  text("--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555");
  if (CircuitOf(kind) == Circuit::Monostable)
    text("--trigger-width", "SECONDS",
         "how long the held trigger that --simulate also tries is pressed (default 50 ms)");
  text("--sim-timeout", "SECONDS",
       "the time all the simulator's runs may take together (default 120, at most a day)");
  text("--drive-c", "DIR", "the directory that stands for drive C:");
  text("--format", "FORMAT", "text (default), json or csv");
  text("--schematic", "FILE", "the results screen as FILE.png, or as a vector FILE.svg");
  text("--spice", "FILE.cir", "an ngspice netlist of the circuit as drawn");
  text("--bom", "FILE.csv", "the bill of materials as CSV, one row per distinct part");
  text("--pot", "SETTING",
       "how much of R3's track is in circuit, 0 to 1 (default 0.5), for --spice and --plot");
  if (Named(line, "--simulate"))
    sub.add_flag("--simulate", line.simulate,
                 "run ngspice with R3 at 0, 0.5 and 1 and report what the circuit really does");
  text("--plot", "FILE.png", "the output and capacitor voltages over time, R3 at --pot");
  text("--monte-carlo", "N", "with --simulate: N ngspice runs of builds drawn from the spread, on every core");
  text("--seed", "N", "the Monte Carlo's seed (default 1, so runs repeat)");
  if (Named(line, "--fit"))
    sub.add_flag("--fit", line.fit,
                 "choose standard values for the drawn circuit that deliver what was asked");
  if (CircuitOf(kind) == Circuit::Astable)
    text("--duty", "PERCENT", "the duty at half track, 5 to 95 (implies --fit)");
  text("--supply-range", "LO:HI", "the spread's supply band in volts (default the supply ±10 %)");
  text("--temp", "LO:HI", "the spread's temperature band in degrees C (default 0:70)");
  text("--alternatives", "N", "with --fit: the N next-best combinations (0 to 100)");
  text("--guarantee", "PERCENT",
       "with --fit: only parts whose every build, R3 trimmed, stays within PERCENT of the ask");
  text("--series", "SERIES", "with --fit: resistors from E6, E12, E24, E48, E96 or E192");
  text("--cap-series", "SERIES", "with --fit: capacitors from E3, E6 (the default) or E12");
}

// Only the circuit named, when one is: building every circuit's options
// costs more than the design itself.
DesignLine MakeDesignLine(const CircuitKind* named, const std::vector<std::string>& words) {
  DesignLine line;
  line.words = words;
  line.everyOption = std::any_of(words.begin(), words.end(),
                                 [](const std::string& w) { return w == "--help" || w == "-h"; });
  std::string usage = "Usage:";
  for (const CircuitKind& kind : Circuits())
    usage += std::string(usage == "Usage:" ? " " : "       ") + "trilloben design " +
             std::string(kind.name) + InputsUsage(kind) + " [--tolerance CLASS] [OPTIONS]\n";
  usage +=
      "\nDesigns the circuit as the interactive program does, with the same checks,\n"
      "value files, drawing and parts list, and prints the parts list.\n"
      "See trilloben design CIRCUIT --help for a circuit's options.";
  line.app = MakeCommandLine("trilloben design", usage, kDesignFooter);
  for (const CircuitKind& kind : Circuits()) {
    if (named != nullptr && named != &kind) continue;
    CLI::App* sub = AddSubcommandLine(
        *line.app, std::string(kind.name),
        "Usage: trilloben design " + std::string(kind.name) + InputsUsage(kind) +
            " [--tolerance CLASS] [OPTIONS]\n\nDesigns the " + std::string(kind.name) +
            " as the interactive program does, with the same checks,\n"
            "value files, drawing and parts list, and prints the parts list.",
        kDesignFooter);
    AddCircuitOptions(line, *sub, kind);
    line.circuits[&kind] = sub;
  }
  return line;
}

std::optional<std::string> Given(const DesignLine& line, const CLI::App& sub, const std::string& option) {
  const CLI::Option* given = sub.get_option_no_throw(option);
  if (given == nullptr || given->count() == 0) return std::nullopt;
  return line.texts.at(option);
}

void ParseFitOptions(DesignOptions& o, const DesignLine& line, const CLI::App& sub) {
  o.fit = line.fit;
  if (const auto text = Given(line, sub, "--duty")) {
    const double duty = Number(*text, Unit::Percent, "--duty");
    if (!(duty >= 5 && duty <= 95)) throw UsageError{"--duty must be from 5 to 95 percent"};
    o.duty = duty / 100;
    o.fit = true;
  }
  const auto alternatives = Given(line, sub, "--alternatives");
  const auto series = Given(line, sub, "--series");
  const auto capSeries = Given(line, sub, "--cap-series");
  const auto guarantee = Given(line, sub, "--guarantee");
  if (!o.fit && (alternatives || series || capSeries || guarantee))
    throw UsageError{std::string(alternatives ? "--alternatives"
                                 : series     ? "--series"
                                 : capSeries  ? "--cap-series"
                                              : "--guarantee") +
                     " goes with --fit"};
  if (guarantee) {
    const double percent = Number(*guarantee, Unit::Percent, "--guarantee");
    if (!(percent > 0 && percent <= 100)) throw UsageError{"--guarantee must be above 0 and at most 100 percent"};
    o.guarantee = percent / 100;
  }
  if (alternatives) {
    const double n = Number(*alternatives, Unit::None, "--alternatives");
    if (!(n >= 0 && n <= 100) || n != std::floor(n))
      throw UsageError{"--alternatives must be a whole number from 0 to 100"};
    o.alternatives = static_cast<int>(n);
  }
  if (series) {
    o.series = ParseSeries(*series);
    if (!o.series || *o.series == Series::E3)
      throw UsageError{"--series must be E6, E12, E24, E48, E96 or E192 (got " + PrintableText(*series, 200) + ")"};
  }
  if (capSeries) {
    const auto s = ParseSeries(*capSeries);
    if (!s || (*s != Series::E3 && *s != Series::E6 && *s != Series::E12))
      throw UsageError{"--cap-series must be E3, E6 or E12 (got " + PrintableText(*capSeries, 200) + ")"};
    o.capSeries = *s;
  }
}

DesignOptions ParseDesignOptions(const std::vector<std::string>& args, const fs::path& defaultDriveC) {
  DesignOptions o;
  o.driveC = defaultDriveC;
  DesignLine line = MakeDesignLine(args.size() >= 2 ? FindCircuit(args[1]) : nullptr, args);
  std::vector<std::string> extras;
  o.help = ParseCommandLine(*line.app, {args.begin() + 1, args.end()}, &extras);
  if (o.help) return o;
  CLI::App* sub = nullptr;
  for (const auto& [kind, app] : line.circuits) {
    if (app->parsed()) {
      o.kind = kind;
      sub = app;
    }
  }
  if (o.kind == nullptr) {
    if (!extras.empty() && !extras.front().starts_with("-"))
      throw UsageError{"unknown circuit " + PrintableText(extras.front(), 200) + " (" +
                       CircuitNames() + ")"};
    if (!extras.empty()) throw UsageError{"unknown option " + PrintableText(extras.front(), 200)};
    throw UsageError{"design " + CircuitNames() + "?"};
  }
  o.circuit = CircuitOf(*o.kind);
  if (!extras.empty())
    throw UsageError{(extras.front().starts_with("-") ? "unknown option " : "unexpected argument ") +
                     PrintableText(extras.front(), 200) + " for design " + std::string(o.kind->name)};
  std::string missing;
  for (const CircuitInput& input : o.kind->inputs) {
    const std::string option(input.option);
    if (const auto text = Given(line, *sub, option)) o.inputs[option] = Number(*text, input.unit, option);
    else missing += (missing.empty() ? "" : " and ") + option + " " + std::string(input.valueName);
  }
  if (!missing.empty())
    throw UsageError{"design " + std::string(o.kind->name) + " needs " + missing};
  if (!IsInput(*o.kind, "--supply"))
    if (const auto text = Given(line, *sub, "--supply")) {
      o.supply = SingleNumber(*text, Unit::Volts, "--supply");
      if (!(o.supply > 0)) throw UsageError{"--supply must be greater than zero"};
    }
  if (const auto text = Given(line, *sub, "--tolerance")) {
    const double tolerance = Number(*text, Unit::Percent, "--tolerance");
    if (tolerance != 1 && tolerance != 5 && tolerance != 10)
      throw UsageError{"--tolerance must be 1, 5 or 10 (got " + PrintableText(*text, 200) + ")"};
    o.toleranceClass = static_cast<float>(tolerance);
  }
  if (const auto text = Given(line, *sub, "--diode")) {
    const auto diode = DiodeNamed(*text);
    if (!diode) throw UsageError{"--diode must be 1N4001, 1N4148 or none (got " + PrintableText(*text, 200) + ")"};
    o.diode = *diode;
    o.diodeGiven = true;
  }
  if (const auto text = Given(line, *sub, "--timer")) {
    const auto timer = TimerNamed(*text);
    if (!timer) throw UsageError{"--timer must be NE555, TLC555 or ICM7555 (got " + PrintableText(*text, 200) + ")"};
    o.timer = *timer;
  }
  if (const auto text = Given(line, *sub, "--trigger-width")) {
    o.triggerWidth = SingleNumber(*text, Unit::Seconds, "--trigger-width");
    if (!(o.triggerWidth > 0)) throw UsageError{"--trigger-width must be greater than zero"};
  }
  if (const auto text = Given(line, *sub, "--sim-timeout")) {
    o.simTimeout = SimTimeoutSeconds(*text);
  }
  if (const auto dir = Given(line, *sub, "--drive-c")) {
    o.driveC = *dir;
    if (const auto problem = FolderProblem(o.driveC))
      throw UsageError{"--drive-c " + PrintableText(*dir, 200) + ": " + *problem};
  }
  if (const auto format = Given(line, *sub, "--format")) {
    o.format = *format;
    if (o.format != "text" && o.format != "json" && o.format != "csv")
      throw UsageError{"--format must be text, json or csv (got " + PrintableText(o.format, 200) + ")"};
  }
  if (const auto file = Given(line, *sub, "--schematic")) {
    o.schematic = *file;
    if (!EndsWithNoCase(*file, ".png") && !EndsWithNoCase(*file, ".svg"))
      throw UsageError{"--schematic takes a name ending in .png or .svg (got " + PrintableText(*file, 200) + ")"};
  }
  if (const auto file = Given(line, *sub, "--spice")) o.spice = *file;
  if (const auto file = Given(line, *sub, "--bom")) o.bom = *file;
  if (const auto file = Given(line, *sub, "--plot")) {
    o.plot = *file;
    if (!EndsWithNoCase(*file, ".png"))
      throw UsageError{"--plot takes a name ending in .png (got " + PrintableText(*file, 200) + ")"};
  }
  if (const auto text = Given(line, *sub, "--pot")) {
    o.pot = Number(*text, Unit::None, "--pot");
    if (!(o.pot >= 0 && o.pot <= 1)) throw UsageError{"--pot must be from 0 to 1"};
  }
  o.supplyRange = Given(line, *sub, "--supply-range");
  o.temperature = Given(line, *sub, "--temp");
  o.simulate = line.simulate;
  ParseMonteCarlo(Given(line, *sub, "--monte-carlo"), Given(line, *sub, "--seed"), o.simulate, o.monteCarlo, o.seed);
  ParseFitOptions(o, line, *sub);
  return o;
}

// The form's range in plain words: "--frequency must be at least 0.09 Hz".
std::string Refusal(const CircuitInput& input, double entered, float stored) {
  const std::string option(input.option);
  // A value so small that it rounds to zero is still above zero.
  if (!(entered > 0)) return option + " must be greater than zero";
  if (!(stored > 0)) return option + " must be at least " + std::string(input.lowestText);
  if (stored < input.lowest) return option + " must be at least " + std::string(input.lowestText);
  return option + " must be at most " + std::string(input.highestText);
}

DesignState EnteredValues(const DesignOptions& o) {
  DesignState d;
  for (const CircuitInput& input : o.kind->inputs) {
    d.*input.field = RoundToSingle(o.inputs.at(std::string(input.option)));
    if (!input.rejection(d.*input.field).empty())
      throw DesignStopped{kExitUsage, Refusal(input, o.inputs.at(std::string(input.option)), d.*input.field)};
  }
  d.toleranceClass = o.toleranceClass;
  return d;
}

// --- fitted designs ---------------------------------------------------------

// A fit that found nothing to offer; what() says why.
struct FitFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every value of a value file, in file order; the fit holds them all at
// once, so a file past the inputs' cap is refused.
std::vector<double> AllValues(ValueSource& files, std::string_view dosPath) {
  try {
    ValueFile file = OpenValueFile(files, dosPath, kAtSelectResistor);
    if (file.records->Count() > static_cast<std::int64_t>(kMostInputBytes / kValueRecordBytes))
      throw NoFit("--fit: " + std::string(dosPath) + " is larger than 4 MiB, more than a fit can take (" +
                  "--series chooses from a standard series instead)");
    std::vector<double> values;
    for (std::int64_t n = 1; n <= file.records->Count(); ++n) values.push_back(ReadValueRecord(file, n));
    return values;
  } catch (const LookupStop& stop) {
    throw FitFailed(std::string(dosPath) + " cannot be read for the fit: " + std::string(stop.message));
  }
}

// The resistors' spread: the class's, or the series' own tolerance.
double ResistorSpread(const DesignOptions& o, float toleranceClass) {
  if (!o.series) return toleranceClass / 100.0;
  switch (*o.series) {
    case Series::E3: return 0.4;
    case Series::E6: return 0.2;
    case Series::E12: return 0.1;
    case Series::E24: return 0.05;
    case Series::E48: return 0.02;
    case Series::E96: return 0.01;
    case Series::E192: return 0.005;
  }
  return 0.01;
}

// The supply the parts work from.
double SupplyOf(const DesignResult& r) {
  return r.circuit == Circuit::Astable ? r.astable.supply : r.monostable.supply;
}

// A panel row with another value, shown as the panel shows such a value.
void SetValue(Part& part, double value) {
  part.value = static_cast<float>(value);
  part.shown = EngineeringText(part.unit == "ohm" ? FormatResistance(static_cast<float>(value))
                                                  : FormatCapacitance(static_cast<float>(value)));
  if (!part.computed) part.shown.erase(0, 1);  // fixed texts start where a sign would stand
}

std::vector<Part> WithValues(std::vector<Part> parts, const std::map<std::string_view, double>& values) {
  for (Part& part : parts)
    if (const auto v = values.find(part.part); v != values.end()) SetValue(part, v->second);
  return parts;
}

std::vector<Part> AstablePanelOf(const std::vector<Part>& faithful, const AstableChoice& c) {
  return WithValues(faithful, {{"R1", c.r1}, {"R2", c.r2}, {"R3", c.pot}, {"C1", c.c}});
}

std::vector<Part> MonostablePanelOf(const std::vector<Part>& faithful, const MonostableChoice& c) {
  return WithValues(faithful, {{"R1", c.r1}, {"R2", c.r2}, {"R3", c.pot}, {"C1", c.c1}, {"C2", c.c}});
}

template <typename Candidate, typename Runs>
Delivered DeliveredOf(const DesignResult& r, const Candidate& c, Runs runs) {
  Delivered d{r.delivered.supply, r.delivered.asked, {}};
  for (std::size_t i = 0; i < kFitSettings.size(); ++i) d.runs.push_back(runs(c, i));
  return d;
}

// The fit's own choice of diode, where none was given: the drawn 1N4001
// where a fit with it can be trusted, else the 1N4148; `why` says so.
DiodeKind ChooseDiode(const AstableAsk& ask, const FitStock& stock, double supply, TimerFamily timer,
                      std::string& why) {
  const double duty = ask.duty.value_or(0.5);
  const std::string at = WithUnit(ask.frequency, "Hz") +
                         (ask.duty ? " at " + PercentText(duty) + " duty" : std::string());
  if (DiodeTooSlowToFit(DiodeKind::D1N4001, ask.frequency, duty)) {
    why = "The fit uses a 1N4148 across R2: the drawn 1N4001 recovers too slowly for " + at +
          " (its recovery would take " + PercentText(DiodeRecoveryShare(DiodeKind::D1N4001, ask.frequency, duty), 2) +
          " of the output's high time; a fit trusts up to " + PercentText(kFitDiodeRecoveryShare, 2) +
          "). --diode 1N4001 or --diode none chooses otherwise.";
    return DiodeKind::D1N4148;
  }
  // The 1N4001's stored charge spikes the timer through all but a few ohms
  // of R3, so its fits often cannot trim across the resistors' tolerance.
  const auto drawn = FitDrawnAstable(ask, stock, supply, timer, DiodeKind::D1N4001);
  const bool drawnMeets = !drawn.empty() && drawn.front().standing.meetsGoal;
  if (drawnMeets && drawn.front().standing.coversSpread) return DiodeKind::D1N4001;
  const auto fast = FitDrawnAstable(ask, stock, supply, timer, DiodeKind::D1N4148);
  const bool fastMeets = !fast.empty() && fast.front().standing.meetsGoal;
  if (!fastMeets || (drawnMeets && !fast.front().standing.coversSpread)) return DiodeKind::D1N4001;
  why = "The fit uses a 1N4148 across R2: with the drawn 1N4001 no values " +
        std::string(drawnMeets ? "leave R3 room to trim across the resistors' tolerance"
                               : "meet the goal") +
        " for " + at + " (its slow recovery would make the output spike through a larger R3). "
        "--diode 1N4001 or --diode none chooses otherwise.";
  return DiodeKind::D1N4148;
}

// How many of the fit's ranking a guarantee looks through for parts that keep it.
constexpr int kGuaranteeCandidates = 200;

// The candidates, in the fit's order, whose every build keeps within the
// guarantee with R3 trimmed, `keep` of them at most; `closest` the least
// trimmed worst case among all, nothing where no trim covers its builds.
template <typename Candidate, typename PartsOf>
std::vector<Candidate> Guaranteed(const std::vector<Candidate>& found, double bound, std::size_t keep,
                                  PartsOf partsOf, double tolerance, const SpreadBands& bands, double asked,
                                  std::optional<double>& closest, double& chosenWorst) {
  std::vector<Candidate> kept;
  for (const Candidate& c : found) {
    const std::optional<double> worst = TrimmedWorst(partsOf(c), tolerance, bands, asked, 0.5);
    if (worst && (!closest || *worst < *closest)) closest = worst;
    if (!worst || *worst > bound) continue;
    if (kept.empty()) chosenWorst = *worst;
    kept.push_back(c);
    if (kept.size() >= keep) break;
  }
  return kept;
}

std::string NoGuarantee(const DesignOptions& o, const std::string& asked, const std::optional<double>& closest) {
  return "--guarantee: none exists: no standard values keep every build within ±" + PercentText(*o.guarantee) +
         " of " + asked + " with R3 trimmed" +
         (closest ? " (the closest keep ±" + PercentText(*closest) + ")"
                  : " (R3's trim cannot cover the builds' spread)");
}

void Fit(DesignResult& r, const DesignOptions& o, ValueSource& files, const SpreadBands& bands) {
  FitStock stock;
  stock.resistors = o.series ? SeriesValues(*o.series, kSeriesResistorLowest, kSeriesResistorHighest)
                             : AllValues(files, r.resistorFile);
  stock.pots = AllValues(files, kPotentiometerFile);
  stock.capacitors = SeriesValues(o.capSeries, kSeriesCapacitorLowest, kSeriesCapacitorHighest);
  const double spread = ResistorSpread(o, r.design.toleranceClass);
  FitReport report;
  report.asked = *r.delivered.asked;
  report.duty = o.duty;
  report.aimPot = 0.5;
  r.faithfulParts = r.parts;
  const double supply = SupplyOf(r);
  std::vector<Part> panel;
  if (r.circuit == Circuit::Astable) {
    AstableAsk ask{report.asked, o.duty, spread, o.alternatives};
    const double duty = o.duty.value_or(0.5);
    // Past the timer's limit no diode helps.
    if (const auto refusal = AstableFitRefusal(r.timer, DiodeKind::None, report.asked, duty))
      throw NoFit("--fit: " + *refusal);
    if (!o.diodeGiven) r.diode = ChooseDiode(ask, stock, r.astable.supply, r.timer, report.diodeChoice);
    if (const auto refusal = AstableFitRefusal(r.timer, r.diode, report.asked, duty))
      throw NoFit("--fit: " + *refusal);
    if (o.guarantee) ask.alternatives = std::max(o.alternatives, kGuaranteeCandidates);
    auto found = FitDrawnAstable(ask, stock, r.astable.supply, r.timer, r.diode);
    if (o.guarantee && !found.empty()) {
      std::optional<double> closest;
      const auto partsOf = [&](const AstableCandidate& c) {
        return DrawnAstableParts(c.parts, r.astable.supply, r.timer, r.diode);
      };
      found = Guaranteed(found, *o.guarantee, static_cast<std::size_t>(o.alternatives) + 1, partsOf, spread, bands,
                         report.asked, closest, report.guaranteedWorst);
      if (found.empty()) throw NoFit(NoGuarantee(o, WithUnit(report.asked, "Hz"), closest));
      report.guarantee = o.guarantee;
    }
    if (found.empty())
      throw NoFit("--fit: no standard values within the " + std::string(Timer(r.timer).name) +
                  "'s limits deliver " + WithUnit(report.asked, "Hz") + ": " +
                  NoCleanFitRemedy(r.timer, r.diode));
    const auto runs = [](const AstableCandidate& c, std::size_t i) {
      return DeliveredRun{kFitSettings[i], c.runs[i].frequency > 0, c.runs[i].frequency, c.runs[i].duty};
    };
    const auto built = [&](const AstableChoice& c) {
      std::vector<Part> rows = AstablePanelOf(r.panelParts, c);
      ShowBuilt(rows, r.timer, r.diode, supply);
      return rows;
    };
    for (std::size_t i = 1; i < found.size(); ++i)
      report.alternatives.push_back({BuiltParts(PanelLines(built(found[i].parts)), r.timer, r.diode, supply),
                                     DeliveredOf(r, found[i], runs), found[i].standing.error});
    report.meetsGoal = found[0].standing.meetsGoal;
    report.coversSpread = found[0].standing.coversSpread;
    report.error = found[0].standing.error;
    panel = built(found[0].parts);
    r.astable = DrawnAstableParts(found[0].parts, r.astable.supply, r.timer, r.diode);
  } else {
    MonostableAsk ask{report.asked, r.monostable.supply, spread, o.alternatives};
    if (o.guarantee) ask.alternatives = std::max(o.alternatives, kGuaranteeCandidates);
    auto found = FitDrawnMonostable(ask, stock, r.timer);
    if (o.guarantee && !found.empty()) {
      std::optional<double> closest;
      const auto partsOf = [&](const MonostableCandidate& c) {
        return DrawnMonostableParts(c.parts, r.monostable.supply, r.timer);
      };
      found = Guaranteed(found, *o.guarantee, static_cast<std::size_t>(o.alternatives) + 1, partsOf, spread, bands,
                         report.asked, closest, report.guaranteedWorst);
      if (found.empty()) throw NoFit(NoGuarantee(o, WithUnit(report.asked, "s"), closest));
      report.guarantee = o.guarantee;
    }
    if (found.empty())
      throw NoFit("--fit: no standard values within the " + std::string(Timer(r.timer).name) +
                  "'s limits deliver a pulse of " + WithUnit(report.asked, "s") + ": " +
                  NoCleanFitRemedy(r.timer, DiodeKind::None));
    const auto runs = [](const MonostableCandidate& c, std::size_t i) {
      return DeliveredRun{kFitSettings[i], c.runs[i] > 0, c.runs[i], 0};
    };
    const auto built = [&](const MonostableChoice& c) {
      std::vector<Part> rows = MonostablePanelOf(r.panelParts, c);
      ShowBuilt(rows, r.timer, r.diode, supply);
      return rows;
    };
    for (std::size_t i = 1; i < found.size(); ++i)
      report.alternatives.push_back({BuiltParts(PanelLines(built(found[i].parts)), r.timer, r.diode, supply),
                                     DeliveredOf(r, found[i], runs), found[i].standing.error});
    report.meetsGoal = found[0].standing.meetsGoal;
    report.coversSpread = found[0].standing.coversSpread;
    report.error = found[0].standing.error;
    panel = built(found[0].parts);
    r.monostable = DrawnMonostableParts(found[0].parts, r.monostable.supply, r.timer);
  }
  r.panelParts = std::move(panel);
  r.parts = BuiltParts(PanelLines(r.panelParts), r.timer, r.diode, supply);
  r.fit = std::move(report);
  r.delivered.runs.clear();
  Deliver(r);
}

}  // namespace

DesignResult RunDesign(const CircuitKind& circuit, const DesignState& inputs, ValueSource& files) {
  const Design design = circuit.calculate(inputs, files);
  if (design.stop) throw DesignStopped{kExitFatalStop, StopMessage(*design.stop, design.values)};
  DesignResult r;
  r.kind = &circuit;
  r.circuit = CircuitOf(circuit);
  r.design = design.values;
  r.title = std::string(circuit.panel().title);
  r.panelParts = design.parts;
  r.parts = PanelLines(design.parts);
  r.timingResistance = design.timingResistance;
  r.resistorFile = std::string(design.resistorFile);
  r.potentiometerFile = std::string(kPotentiometerFile);
  return r;
}

int RunDesignCommand(const std::vector<std::string>& args, std::string& out, std::string& err,
                     const fs::path& defaultDriveC) {
  DesignOptions o;
  try {
    o = ParseDesignOptions(args, defaultDriveC);
  } catch (const UsageError& e) {
    err += UsageLine("design", e.what);
    return kExitUsage;
  }
  if (o.help) {
    out += *o.help;
    return 0;
  }
  if (const auto problem = ExportsProblem(o.schematic, o.spice, o.plot, o.bom, o.driveC)) {
    err += ErrorLine("design", *problem);
    return kExitUsage;
  }
  DesignResult result;
  DriveCValues files(o.driveC);
  try {
    result = RunDesign(*o.kind, EnteredValues(o), files);
  } catch (const DesignStopped& stop) {
    err += ErrorLine("design", stop.message);
    return stop.status;
  }
  const double astableSupply = o.supply;
  result.timer = o.timer;
  result.diode = o.circuit == Circuit::Astable ? o.diode : DiodeKind::None;
  result.resistorTolerance = ResistorSpread(o, result.design.toleranceClass);
  result.astable = AstablePartsOf(result, astableSupply);
  result.monostable = MonostablePartsOf(result);
  result.parts = BuiltParts(result.parts, result.timer, result.diode, SupplyOf(result));
  Deliver(result);
  SpreadBands bands;
  try {
    bands = SpreadBandsOf(o.supplyRange, o.temperature, SupplyOf(result));
  } catch (const UsageError& e) {
    err += UsageLine("design", e.what);
    return kExitUsage;
  }
  if (o.fit) {
    try {
      Fit(result, o, files, bands);
    } catch (const NoFit& e) {
      err += ErrorLine("design", e.what());
      return kExitUsage;
    } catch (const FitFailed& e) {
      err += ErrorLine("design", e.what());
      return kExitFailed;
    }
  }
  AddSpread(result, bands, o.triggerWidth);
  try {
    const SimDeadline deadline = SimDeadlineAfter(std::chrono::duration<double>(o.simTimeout));
    std::optional<Simulation> sim;
    if (o.simulate) sim = Simulate(result, astableSupply, deadline, o.triggerWidth);
    if (sim && o.monteCarlo)
      sim->monteCarlo = RunMonteCarlo(result, bands, *o.monteCarlo, o.seed, result.fit ? result.fit->aimPot : 0.5,
                                      deadline);
    std::ostringstream text;
    if (o.format == "json") WriteJson(text, result, sim);
    else if (o.format == "csv") WriteCsv(text, result, sim);
    else WriteText(text, result, sim);
    if (o.schematic) WriteSchematic(result, *o.schematic);
    if (o.spice) WriteWholeFile(*o.spice, Netlist(result, o.pot, astableSupply));
    if (o.bom) WriteWholeFile(*o.bom, BomCsv(BomOf(result)));
    if (o.plot) WritePlot(result, o.pot, astableSupply, deadline, *o.plot);
    out += text.str();
    if (sim && sim->monteCarlo && sim->monteCarlo->stopped) return MonteCarloStopped(*sim->monteCarlo, "design", err);
    return SimulationStatus(sim, "design", err);
  } catch (const std::exception& e) {
    err += ErrorLine("", FailureReason(e));
    return kExitFailed;
  }
}

}  // namespace trilloben
