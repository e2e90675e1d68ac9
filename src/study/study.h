// The design study beneath every face: one circuit's parts as one list,
// what they deliver at each setting of R3, the warnings, the fit, the
// spread and the simulation. It reads the circuit's row and names no
// circuit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "circuits/circuit.h"
#include "design/value_source.h"
#include "fit/series.h"

namespace trilloben {

struct Delivered {
  double supply = 0;             // V
  std::optional<double> asked;   // the figure; nothing for given parts
  std::vector<DeliveredRun> runs;
};

// A fitted design's runner-up: its parts in the panel's notation, what they
// deliver and how far that is from what was asked at half track.
struct FitAlternative {
  std::vector<PanelLine> parts;
  Delivered delivered;
  double error = 0;  // delivered / asked - 1, signed
};

// The timer the fit chose in place of the one asked by default, where the
// asked one's best parts leak more than 1 % of their charging current (or it
// found none) and this one's leak less.
struct TimerChange {
  TimerFamily from = TimerFamily::NE555, to = TimerFamily::TLC555;
  std::optional<double> fromRatio;  // the asked timer's best parts' leakage share; nothing where it found none
  double toRatio = 0;
};

struct FitReport {
  double asked = 0;
  std::optional<double> duty;  // the asked duty, a fraction
  double aimPot = 0.5;         // the setting of R3 the fit aims at
  double error = 0;            // the chosen design's delivered / asked - 1 there, signed
  std::string diodeChoice;     // why the fit chose the diode, when it chose one
  bool meetsGoal = false;
  bool coversSpread = false;
  std::optional<double> guarantee;  // --guarantee's bound, a fraction
  double guaranteedWorst = 0;       // the chosen design's worst case, R3 trimmed where it has one, a fraction
  std::vector<FitAlternative> alternatives;
  std::optional<TimerChange> timerChange;
  // The sentence naming the ranking that put the chosen design first.
  std::string_view rule;
  // The design was the circuit's own from standard values, with no other
  // design of the program's beside it and no trim to judge.
  bool ownDesign = false;
};

struct Study {
  const CircuitKind* kind = nullptr;
  DesignState design;  // what the faithful calculation found
  std::string title;
  std::vector<Part> panelParts;  // the faithful panel's rows, for its picture
  // The parts, designed, fitted or given; `parts.lines` is the parts list
  // every writer prints.
  CircuitParts parts;
  float timingResistance = 0;  // ohms
  std::string resistorFile;    // the DOS paths the lookups read
  std::string potentiometerFile;
  double resistorTolerance = 0.01;  // the class's or the series', a fraction
  bool analysed = false;  // the parts were given, not designed
  std::optional<FitReport> fit;  // the parts were fitted; `faithfulParts` the program's own
  std::vector<PanelLine> faithfulParts;
  std::optional<DesignAsk> ask;  // what the circuit's own design was asked
  std::vector<double> pots{0, 0.5, 1};  // the settings of R3 reported
  bool hasPot = true;  // false: --no-trim left R3 out, and `pots` is the one run as built
  Delivered delivered;
  std::optional<Spread> spread;      // what every build delivers
  std::optional<Recovery> recovery;  // at the setting of R3 that takes longest
  double recoveryPot = 0;
  double recoveryPulse = 0;  // s, the pulse there
  double recoveryPress = 0;  // s, the press it is told for
  std::vector<Warning> warnings;
};

// A value file stopped the faithful calculation.
struct DesignHalted {
  DesignStop stop;
  DesignState values;
};

// The circuit's faithful calculation on `inputs` (as stored, with the
// tolerance class). Throws DesignHalted.
Study RunDesign(const CircuitKind& circuit, const DesignState& inputs, ValueSource& files);
// A circuit's own design from standard values (the row's `design`), built
// as asked. Throws NoFit.
Study RunToolDesign(const CircuitKind& circuit, const DesignAsk& ask);
// The designed parts built with this timer and diode (a circuit that takes
// none gets none), from `supply` unless the design asked for the supply.
void Build(Study& s, TimerFamily timer, DiodeKind diode, double supply);

// The panel's rows in UTF-8, with their plain values.
std::vector<PanelLine> PanelLines(const std::vector<Part>& parts);
// The parts list as built: D1 the diode used (no D1 without one), IC1 the
// timer used, Vcc the supply used; `shown` stays the panel's.
std::vector<PanelLine> BuiltParts(std::vector<PanelLine> lines, TimerFamily timer, DiodeKind diode, double supply);

// Fills s.delivered and s.warnings from s's parts.
void Deliver(Study& s);
// The study's bill of materials.
std::vector<BomRow> BomOf(const Study& s);

// The fit's choices beside the design's, as the command line asks them.
struct FitOptions {
  std::optional<double> duty;  // a fraction
  int alternatives = 0;
  std::optional<Series> series;  // resistors from a series, not the class's file
  Series capSeries = Series::E6;
  std::optional<double> guarantee;  // a fraction
  bool diodeGiven = false;
  bool timerGiven = false;  // else the fit may take a CMOS timer where the asked one's parts leak
  bool noTrim = false;  // no pot: the fixed resistors time it alone, and the guarantee holds untrimmed
};
// The resistors' spread: the class's, or the series' own tolerance.
double ResistorSpread(const std::optional<Series>& series, float toleranceClass);
// A fit that found nothing to offer because a value file failed; what() says why (status 1).
struct FitFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Standard values for the circuit as drawn in place of the program's own,
// which stay as `faithfulParts`. Throws NoFit and FitFailed.
void Fit(Study& s, const FitOptions& o, ValueSource& files, const SpreadBands& bands);

// Fills s.spread and s.recovery and adds their warnings; `pressWidth` is the
// trigger press the recovery is told for.
void AddSpread(Study& s, const SpreadBands& bands, double pressWidth);

// What the spread takes from a bill of materials of these parts: the
// resistors' type, the trimmer's and the timing capacitor's tolerance and
// type, and the capacitor's rating.
struct SpreadKinds {
  SpreadParts parts;
  double ratedVolts = 16;
};
SpreadKinds SpreadKindsOf(const std::vector<BomRow>& bom, std::string_view capacitor, double resistorTolerance);

inline constexpr std::uint64_t kDefaultSeed = 1;

struct MonteCarlo {
  int runs = 0;    // asked for
  int done = 0;    // finished, worked or not
  int failed = 0;  // finished without a figure
  std::uint64_t seed = kDefaultSeed;
  double pot = 0.5;
  bool stopped = false;  // a signal stopped it; the figures are of the runs done
  // The 0.135th, 50th and 99.865th percentiles of the figure; nothing below
  // two figures.
  std::optional<std::array<double, 3>> percentiles;
};

struct Simulation {
  double supply = 0;
  double asked = 0;  // the figure; 0 for given parts
  std::vector<SimulationRow> rows;
  std::optional<HeldTrigger> held;
  std::optional<MonteCarlo> monteCarlo;  // with --monte-carlo
};

// Throws SimulationError when ngspice is not there; every other failure is
// a run's `error`. `triggerWidth` is the held press, for a circuit with a trigger.
Simulation Simulate(const Study& s, SimDeadline deadline, double triggerWidth);

// Runs `runs` builds with R3 at `pot`; the progress bar goes to stderr only
// when it is a terminal. A stop signal (Ctrl+C) ends the runs under way and
// leaves the result of those done.
MonteCarlo RunMonteCarlo(const Study& s, const SpreadBands& bands, int runs, std::uint64_t seed, double pot,
                         SimDeadline deadline);
// The percentile `p` (0 to 100) of `sorted`, median-unbiased: between the
// order statistics at rank (n + 1/3) p + 1/3, held to the first and last.
double Percentile(const std::vector<double>& sorted, double p);

}  // namespace trilloben
