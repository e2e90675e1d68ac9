#include "cli/design_command.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "circuits/circuits.h"
#include "cli/options.h"
#include "cli/report.h"
#include "cli/spread_options.h"
#include "cli/stop_message.h"
#include "design/drive_c.h"
#include "files/input_file.h"
#include "files/printable.h"
#include "fit/series.h"
#include "host/error_line.h"
#include "host/exit_status.h"
#include "host/no_case.h"
#include "screen/single.h"
#include "text/notation.h"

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
  std::map<std::string, double> inputs;  // by option
  std::vector<std::pair<std::string_view, std::string>> words;  // the choices given, by option
  double supply = kDefaultSupply;  // where --supply is not an input
  float toleranceClass = 1;
  TimerFamily timer = TimerFamily::NE555;
  bool timerGiven = false;
  DiodeKind diode = DiodeKind::D1N4001;
  double triggerWidth = kDefaultTriggerWidth;
  fs::path driveC;
  bool fitted = false;
  FitOptions fit;
  std::optional<std::string> supplyRange, temperature;  // --supply-range, --temp as given
  ReportOptions report;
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
  bool noTrim = false;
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
  for (const CircuitChoice& choice : kind.choices)
    text(std::string(choice.option), std::string(choice.valueName), std::string(choice.help));
  if (!IsInput(kind, "--supply"))
    text("--supply", "VOLTS", "the supply for the delivered values and the simulation (default 9 V)");
  text("--tolerance", "CLASS", "resistor tolerance class: 1, 5 or 10 (default 1)");
  // A circuit designed from standard values picks its diode from the ask.
  if (!kind.words.diodeAcross.empty())
    text("--diode", "DIODE",
         "the diode across " + std::string(kind.words.diodeAcross) +
             (kind.calculate != nullptr ? ": 1N4001 (as drawn, the default), 1N4148 or none"
                                        : ": 1N4148, 1N4001 or none (default: as the design chooses)"));
  text("--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555");
  if (kind.trigger != nullptr)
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
  if (kind.figure.duty && kind.fit != nullptr)
    text("--duty", "PERCENT", "the duty at half track, 5 to 95 (implies --fit)");
  text("--supply-range", "LO:HI", "the spread's supply band in volts (default the supply ±10 %)");
  text("--temp", "LO:HI", "the spread's temperature band in degrees C (default 0:70)");
  text("--alternatives", "N", "with --fit: the N next-best combinations (0 to 100)");
  text("--guarantee", "PERCENT",
       "with --fit: only parts whose every build, R3 trimmed, stays within PERCENT of the ask");
  if (kind.fit != nullptr && Named(line, "--no-trim"))
    sub.add_flag("--no-trim", line.noTrim,
                 "with --fit: no pot; R1 and R2 alone time it, and --guarantee holds untrimmed");
  text("--series", "SERIES", "with --fit: resistors from E6, E12, E24, E48, E96 or E192");
  text("--cap-series", "SERIES", "with --fit: capacitors from E3, E6 (the default) or E12");
}

// Words wrapped at 80 columns, as a terminal shows help: `lead` starts the
// first line, `indent` the others.
std::string WrappedHelp(const std::string& text, const std::string& lead, const std::string& indent) {
  constexpr std::size_t kWidth = 80;
  std::string out, line = lead;
  bool bare = lead.empty();  // no word (nor lead) on the line yet
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (!bare && DisplayWidth(line) + 1 + DisplayWidth(word) > kWidth) {
      out += line + "\n";
      line = indent;
      bare = true;
    }
    line += (bare ? "" : " ") + word;
    bare = false;
  }
  return out + line + "\n";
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
      "value files, drawing and parts list, and prints the parts list; the tool's\n"
      "own circuits from standard values:\n";
  for (const CircuitKind& kind : Circuits())
    if (!kind.summary.empty()) usage += WrappedHelp(std::string(kind.summary), "  " + std::string(kind.name) + ":", "    ");
  usage += "See trilloben design CIRCUIT --help for a circuit's options and an example.";
  line.app = MakeCommandLine("trilloben design", usage, kDesignFooter);
  for (const CircuitKind& kind : Circuits()) {
    if (named != nullptr && named != &kind) continue;
    const std::string head = "Usage: trilloben design " + std::string(kind.name) + InputsUsage(kind) +
                             " [--tolerance CLASS] [OPTIONS]\n\n";
    CLI::App* sub = AddSubcommandLine(
        *line.app, std::string(kind.name),
        kind.summary.empty()
            ? head + "Designs the " + std::string(kind.name) +
                  " as the interactive program does, with the same checks,\n"
                  "value files, drawing and parts list, and prints the parts list."
            : head + WrappedHelp("Designs " + std::string(kind.summary) + ", from standard values.", "", "") +
                  "\nExample: " + std::string(kind.example) + "\n" +
                  WrappedHelp(std::string(kind.exampleGives) + ".", "  gives", "  "),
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
  o.fitted = line.fit;
  // A circuit that asks for its duty takes it as an input, not as a fit's.
  if (const auto text = IsInput(*o.kind, "--duty") ? std::nullopt : Given(line, sub, "--duty")) {
    const double duty = Number(*text, Unit::Percent, "--duty");
    if (!(duty >= 5 && duty <= 95)) throw UsageError{"--duty must be from 5 to 95 percent"};
    o.fit.duty = duty / 100;
    o.fitted = true;
  }
  const auto alternatives = Given(line, sub, "--alternatives");
  const auto series = Given(line, sub, "--series");
  const auto capSeries = Given(line, sub, "--cap-series");
  const auto guarantee = Given(line, sub, "--guarantee");
  o.fit.noTrim = line.noTrim;
  if (!o.fitted && (alternatives || series || capSeries || guarantee || o.fit.noTrim))
    throw UsageError{std::string(alternatives ? "--alternatives"
                                 : series     ? "--series"
                                 : capSeries  ? "--cap-series"
                                 : guarantee  ? "--guarantee"
                                              : "--no-trim") +
                     " goes with --fit"};
  if (guarantee) {
    const double percent = Number(*guarantee, Unit::Percent, "--guarantee");
    if (!(percent > 0 && percent <= 100)) throw UsageError{"--guarantee must be above 0 and at most 100 percent"};
    o.fit.guarantee = percent / 100;
  }
  if (alternatives) {
    const double n = Number(*alternatives, Unit::None, "--alternatives");
    if (!(n >= 0 && n <= 100) || n != std::floor(n))
      throw UsageError{"--alternatives must be a whole number from 0 to 100"};
    o.fit.alternatives = static_cast<int>(n);
  }
  if (series) {
    o.fit.series = ParseSeries(*series);
    if (!o.fit.series || *o.fit.series == Series::E3)
      throw UsageError{"--series must be E6, E12, E24, E48, E96 or E192 (got " + PrintableText(*series, 200) + ")"};
  }
  if (capSeries) {
    const auto s = ParseSeries(*capSeries);
    if (!s || (*s != Series::E3 && *s != Series::E6 && *s != Series::E12))
      throw UsageError{"--cap-series must be E3, E6 or E12 (got " + PrintableText(*capSeries, 200) + ")"};
    o.fit.capSeries = *s;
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
  for (const CircuitChoice& choice : o.kind->choices) {
    const auto text = Given(line, *sub, std::string(choice.option));
    if (!text) continue;
    std::string words;
    for (const std::string_view word : choice.words) {
      if (*text == word) o.words.push_back({choice.option, *text});
      words += (words.empty() ? "" : " or ") + std::string(word);
    }
    if (o.words.empty() || o.words.back().first != choice.option)
      throw UsageError{std::string(choice.option) + " must be " + words + " (got " + PrintableText(*text, 200) + ")"};
  }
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
    o.fit.diodeGiven = true;
  }
  if (const auto text = Given(line, *sub, "--timer")) {
    const auto timer = TimerNamed(*text);
    if (!timer) throw UsageError{"--timer must be NE555, TLC555 or ICM7555 (got " + PrintableText(*text, 200) + ")"};
    o.timer = *timer;
    o.timerGiven = true;
    o.fit.timerGiven = true;
  }
  if (const auto text = Given(line, *sub, "--trigger-width")) {
    o.triggerWidth = SingleNumber(*text, Unit::Seconds, "--trigger-width");
    if (!(o.triggerWidth > 0)) throw UsageError{"--trigger-width must be greater than zero"};
  }
  if (const auto text = Given(line, *sub, "--sim-timeout")) {
    o.report.simTimeout = SimTimeoutSeconds(*text);
  }
  if (const auto dir = Given(line, *sub, "--drive-c")) {
    o.driveC = *dir;
    if (const auto problem = FolderProblem(o.driveC))
      throw UsageError{"--drive-c " + PrintableText(*dir, 200) + ": " + *problem};
  }
  if (const auto format = Given(line, *sub, "--format")) {
    o.report.format = *format;
    if (o.report.format != "text" && o.report.format != "json" && o.report.format != "csv")
      throw UsageError{"--format must be text, json or csv (got " + PrintableText(o.report.format, 200) + ")"};
  }
  if (const auto file = Given(line, *sub, "--schematic")) {
    o.report.schematic = *file;
    if (!EndsWithNoCase(*file, ".png") && !EndsWithNoCase(*file, ".svg"))
      throw UsageError{"--schematic takes a name ending in .png or .svg (got " + PrintableText(*file, 200) + ")"};
  }
  if (const auto file = Given(line, *sub, "--spice")) o.report.spice = *file;
  if (const auto file = Given(line, *sub, "--bom")) o.report.bom = *file;
  if (const auto file = Given(line, *sub, "--plot")) {
    o.report.plot = *file;
    if (!EndsWithNoCase(*file, ".png"))
      throw UsageError{"--plot takes a name ending in .png (got " + PrintableText(*file, 200) + ")"};
  }
  if (const auto text = Given(line, *sub, "--pot")) {
    o.report.pot = Number(*text, Unit::None, "--pot");
    if (!(o.report.pot >= 0 && o.report.pot <= 1)) throw UsageError{"--pot must be from 0 to 1"};
  }
  o.supplyRange = Given(line, *sub, "--supply-range");
  o.temperature = Given(line, *sub, "--temp");
  o.report.simulate = line.simulate;
  ParseMonteCarlo(Given(line, *sub, "--monte-carlo"), Given(line, *sub, "--seed"), o.report.simulate, o.report.monteCarlo, o.report.seed);
  ParseFitOptions(o, line, *sub);
  return o;
}

// The design stopped: status 2 with the entry form's message for a value the
// form rejects, 255 with the stop told in plain words (the file and the folder).
struct DesignStopped {
  int status = 0;
  std::string message;
};

// The form's range in plain words: "--frequency must be at least 0.09 Hz".
std::string Refusal(const CircuitInput& input, double entered, float stored) {
  const std::string option(input.option);
  // A value so small that it rounds to zero is still above zero.
  if (!(entered > 0)) return option + " must be greater than zero";
  if (!(stored > 0)) return option + " must be at least " + std::string(input.lowestText);
  if (stored < input.lowest) return option + " must be at least " + std::string(input.lowestText);
  return option + " must be at most " + std::string(input.highestText);
}

// The input as stored, refused where the form would refuse it.
float Entered(const CircuitInput& input, double entered) {
  const float stored = RoundToSingle(entered);
  if (input.rejection != nullptr && !input.rejection(stored).empty())
    throw DesignStopped{kExitUsage, Refusal(input, entered, stored)};
  return stored;
}

DesignAsk ToolAsk(const DesignOptions& o) {
  DesignAsk ask;
  for (const CircuitInput& input : o.kind->inputs) {
    const double entered = o.inputs.at(std::string(input.option));
    Entered(input, entered);
    ask.inputs.push_back({input.option, entered});
    if (input.option == "--supply") ask.supply = entered;
  }
  if (!IsInput(*o.kind, "--supply")) ask.supply = o.supply;
  ask.timer = o.timer;
  ask.timerGiven = o.timerGiven;
  if (o.fit.diodeGiven) ask.diode = o.diode;
  ask.words = o.words;
  ask.resistorTolerance = ResistorSpread(o.fit.series, o.toleranceClass);
  return ask;
}

DesignState EnteredValues(const DesignOptions& o) {
  DesignState d;
  for (const CircuitInput& input : o.kind->inputs) {
    d.*input.field = Entered(input, o.inputs.at(std::string(input.option)));
  }
  d.toleranceClass = o.toleranceClass;
  return d;
}

}  // namespace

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
  if (const auto problem = ExportsProblem(o.report.schematic, o.report.spice, o.report.plot, o.report.bom, o.driveC)) {
    err += ErrorLine("design", *problem);
    return kExitUsage;
  }
  Study study;
  DriveCValues files(o.driveC);
  try {
    study = o.kind->calculate != nullptr ? RunDesign(*o.kind, EnteredValues(o), files)
                                         : RunToolDesign(*o.kind, ToolAsk(o));
  } catch (const DesignStopped& stop) {
    err += ErrorLine("design", stop.message);
    return stop.status;
  } catch (const DesignHalted& halt) {
    err += ErrorLine("design", StopMessage(halt.stop, halt.values));
    return kExitFatalStop;
  } catch (const NoFit& e) {
    err += ErrorLine("design", e.what());
    return kExitUsage;
  }
  if (o.kind->calculate == nullptr) study.design.toleranceClass = o.toleranceClass;
  Build(study, o.timer, o.diode, o.supply);
  if (!HasPot(*o.kind)) study.pots = {0.5};
  study.resistorTolerance = ResistorSpread(o.fit.series, o.toleranceClass);
  Deliver(study);
  SpreadBands bands;
  try {
    bands = SpreadBandsOf(o.supplyRange, o.temperature, study.parts.supply);
  } catch (const UsageError& e) {
    err += UsageLine("design", e.what);
    return kExitUsage;
  }
  if (o.fitted) {
    try {
      Fit(study, o.fit, files, bands);
    } catch (const NoFit& e) {
      err += ErrorLine("design", e.what());
      return kExitUsage;
    } catch (const FitFailed& e) {
      err += ErrorLine("design", e.what());
      return kExitFailed;
    }
  }
  AddSpread(study, bands, o.triggerWidth);
  o.report.monteCarloPot = study.fit ? study.fit->aimPot : 0.5;
  return Report(study, o.report, bands, o.triggerWidth, "design", out, err);
}

}  // namespace trilloben
