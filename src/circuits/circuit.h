// One row of the circuits' table: everything the study, the writers and
// the menu need of a circuit, as plain data and free functions. A field a
// circuit has no use for is empty or null, and whoever reads the row skips
// it: a circuit without faithful screens leaves them null, one without a
// trigger leaves `trigger` null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/parts.h"
#include "analysis/quantity.h"
#include "analysis/warnings.h"
#include "bom/bom.h"
#include "design/design.h"
#include "design/value_source.h"
#include "display/display.h"
#include "fit/fit.h"
#include "fit/series.h"
#include "program/program.h"
#include "schematic/schematic.h"
#include "sim/netlist.h"
#include "sim/ngspice.h"
#include "sim/plot.h"
#include "spread/leakage.h"
#include "spread/recovery.h"
#include "spread/spread.h"
#include "text/notation.h"

namespace trilloben {

// --- the parts, one list in one encoding ------------------------------------

// One row of a parts list, as the study carries it and every writer prints it.
struct PanelLine {
  std::string part;   // the reference: "R1", "IC1", "Vcc"
  std::string shown;  // what the results panel shows (UTF-8, the ohm sign as U+03A9)
  std::optional<double> value;
  std::string unit;  // "ohm", "F", "Hz", "s", "V"; empty for a fixed part
  std::string text;  // the part as built, in the tool's notation: "8.45 kΩ", "1N4148"
};

// A circuit's parts: its list, and what the list names by its text (the
// timer, the diode) as the models take them. The circuit's functions read
// the values by reference (ValueOf).
struct CircuitParts {
  std::vector<PanelLine> lines;
  TimerFamily timer = TimerFamily::NE555;
  DiodeKind diode = DiodeKind::None;
  double supply = 9;  // V, the Vcc row's
  // The timer's and the diode's figures; none: the family's typical ones.
  std::optional<ModelFigures> figures = std::nullopt;
};

// The value of `reference`; 0 where the list has none.
inline double ValueOf(const CircuitParts& parts, std::string_view reference) {
  for (const PanelLine& line : parts.lines)
    if (line.part == reference) return line.value.value_or(0);
  return 0;
}

struct PartValue {
  std::string_view reference;
  double value = 0;
};
// The parts with these values; the lines' texts follow them.
inline CircuitParts WithPartValues(CircuitParts parts, const std::vector<PartValue>& values) {
  for (const PartValue& v : values)
    for (PanelLine& line : parts.lines)
      if (line.part == v.reference && line.value) {
        line.value = v.value;
        line.text = PartValueText(v.value, line.unit);
      }
  return parts;
}

// A part as the tool's own schematic labels it.
struct DrawnPart {
  std::string reference;  // "R1"
  std::string text;       // "15 kΩ", "1N4148", "NE555"
  bool polarised = false;
};

struct DrawingParts {
  std::string title;
  std::vector<DrawnPart> parts;  // a part not listed (D1 without a diode) is not drawn
};

// --- what a circuit asks and delivers ---------------------------------------

// A value the circuit's design asks for, as a command-line option.
struct CircuitInput {
  std::string_view option;     // "--frequency"
  std::string_view valueName;  // "HZ"
  std::string_view help;
  float DesignState::*field;   // where the faithful form stores it; null for a tool circuit
  std::string_view (*rejection)(float stored);  // the form's check: its message, or empty
  Unit unit;                   // what a number on the command line may carry
  float lowest;                // the range, for the command line's plain words
  std::string_view lowestText, highestText;
  double typical = 0;          // an ordinary ask, for the tests that walk the table
};

// A word the design asks for, as a command-line option: "--trigger button".
struct CircuitChoice {
  std::string_view option;     // "--trigger"
  std::string_view valueName;  // "KIND"
  std::string_view help;
  std::span<const std::string_view> words;  // the first is the default
};

// What each reference of the parts list does, for the bill of materials.
struct ReferenceRole {
  std::string_view reference;
  PartRole role;
};

// An option of `analyse`: the part it gives and how. A part with a default
// may be left out; one without must be given.
struct ReferenceOption {
  std::string_view reference;  // the parts list's: "R1"
  std::string_view option;     // "--r1"
  std::string_view valueName = "";  // "OHMS"; empty for a part named by a word (--diode, --timer)
  std::string_view help = "";
  Unit unit = Unit::None;
  // The value when the option is not given, from the supply; null: required.
  // Nothing where the supply makes it too large, which `defaultWords` ("supply
  // / 0.1 mA") explains.
  std::optional<double> (*byDefault)(double supply) = nullptr;
  std::string_view defaultWords = "";
};

// A part `analyse` is not given, fixed as drawn.
struct FixedPart {
  std::string_view reference;  // "C2"
  double value;
  std::string_view unit;   // "F"
  std::string_view shown;  // as the panel shows it: ".1uf"
};

// The figure a circuit delivers, and the words its reports use for it.
struct CircuitFigure {
  std::string_view word;  // "frequency", "pulse"; also the JSON key
  std::string_view unit;  // "Hz", "s"
  bool duty = false;      // it also has a duty worth telling
  std::string_view span;  // what one figure lasts: "period", "pulse"
  // A rate (Hz) falls as a timer's timing stretches; a time grows with it.
  bool rate = false;
};

struct CircuitWords {
  std::string_view noFigure;     // a delivered run without one: "no clean oscillation"
  std::string_view noneOnTrack;  // "These parts do not oscillate anywhere on R3's track."
  std::string_view notSimulated;  // a simulated run without one: "no oscillation"
  std::string_view notSimulatedFinding;  // "the circuit did not oscillate in the simulation."
  std::string_view someBuildsFail;  // the spread's: "some builds do not oscillate"
  std::string_view diodeAcross;  // the part a diode sits across ("R2"); empty: the circuit takes none
  std::string_view timingCapacitor;  // "C1"
  std::string_view triggerNetwork;   // the trigger's parts, for the recovery: "R2 C1"
  std::string_view analyseTitle;     // the report's title for given parts
  std::string_view analyseUsage;     // `analyse`'s usage line, after "trilloben analyse NAME"
  std::string_view analyseAbout;     // what `analyse NAME` says, a paragraph
};

// A figure of the faithful calculation the report lists under the parts.
struct DesignTarget {
  std::string_view name;  // "resistor target"
  std::string_view key;   // "resistor_target"
  float DesignState::*field;
};

// What the parts give with R3 at one setting of its track.
struct DeliveredRun {
  double pot = 0;
  bool works = false;  // it times as it should, cleanly
  double value = 0;    // the figure, in the figure's unit
  double duty = 0;     // where the figure has a duty: the fraction the output is high
  // It does not time cleanly (a warning says why): no figure is told.
  bool unstable = false;
};

// --- the simulation ---------------------------------------------------------

struct SimulationRow {
  double pot = 0;
  bool worked = false;
  double measured = 0;  // the figure
  double duty = 0;
  int glitches = 0;
  bool keepsSwitching = false;  // the output switches on and off instead of timing
  std::string switching;        // why, in a sentence, when it does
  std::string error;  // why the simulator could not finish; empty when it did
};

// The trigger held down as a finger holds a button.
struct HeldTrigger {
  double width = 0;  // s
  bool worked = false;
  double pulse = 0;        // s, what the user sees
  double pin2Highest = 0;  // V once the press ends
  std::string error;
};

// What the findings are told of the design: the figure asked (0 for given
// parts) and the duty asked, where a fit was asked one.
struct FindingsAsk {
  double asked = 0;
  std::optional<double> duty;
  bool given = false;
  bool hasPot = true;  // false: built without R3, one run as built
};

// One run for --plot: the waveform and how it is drawn. Throws on a run the
// simulator could not finish.
struct PlotRun {
  Waveform waveform;
  PlotLayout layout;
};
inline constexpr Rgb kPlotOutColour{0, 70, 200}, kPlotCapacitorColour{200, 30, 30}, kPlotPinColour{0, 140, 60};

// A build drawn from the spread, and how much longer its own timer times
// than the typical one the simulator has.
struct DrawnBuild {
  CircuitParts parts;
  double timerFactor = 1;
};

// --- the fit ----------------------------------------------------------------

struct FitAskOf {
  double asked = 0;
  std::optional<double> duty;  // a fraction; for a figure with a duty
  double resistorSpread = 0.01;
  int alternatives = 0;  // the runners-up asked for
  int ranked = 0;        // the runners-up to rank: more than asked where a guarantee looks through them
  bool diodeGiven = false;  // else the fit may choose the diode
};

// One candidate: the values it gives the designed parts, and how it stands.
struct FitFound {
  std::vector<PartValue> values;
  std::vector<DeliveredRun> runs;  // at kFitSettings
  double error = 0;                // at half track, signed
  bool meetsGoal = false;
  bool coversSpread = false;
};

struct FitOutcome {
  std::vector<FitFound> found;  // best first
  std::string noneFound;        // the line when `found` is empty
  std::optional<DiodeKind> diode;  // the diode the fit chose, when it chose one
  std::string diodeChoice;         // why
};

// Nothing the stocks hold, within the timer's limits, can deliver the ask;
// what() says why, as the command's line (status 2).
struct NoFit : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a design of the tool's own is asked: the inputs' values by option,
// and the build.
struct DesignAsk {
  std::vector<PartValue> inputs;  // {"--frequency", 1000}: by option, not by reference
  TimerFamily timer = TimerFamily::NE555;
  bool timerGiven = false;  // else a circuit that needs another family may choose it
  std::optional<DiodeKind> diode;  // where it was given
  double supply = 9;
  double resistorTolerance = 0.01;
  // The words given for the row's `choices`, by option: {"--trigger",
  // "pulse"}; a choice not given takes its first word.
  std::vector<std::pair<std::string_view, std::string>> words = {};
};

// --- the row ----------------------------------------------------------------

struct CircuitKind {
  std::string_view name;       // on the command line: "astable"
  std::string_view menuLabel;  // after "(1) " on the main menu
  // For help, the manual and the README: what it is in one line, and a
  // worked example with what it gives; empty for the faithful circuits,
  // which their screens describe.
  std::string_view summary = "";
  std::string_view example = "";
  std::string_view exampleGives = "";

  // The faithful screens, null for a circuit the screens never drew.
  void (*enter)(Program&) = nullptr;  // the entry form, filling p.design
  Design (*calculate)(const DesignState& entered, ValueSource& files) = nullptr;
  const Schematic& (*schematic)() = nullptr;
  const ResultsPanel& (*panel)() = nullptr;
  std::span<const DesignTarget> targets = {};  // the calculation's figures the report lists

  std::span<const CircuitInput> inputs = {};  // what the design asks, in its order
  std::span<const CircuitChoice> choices = {};  // and the words it asks
  // The tool's own design from standard values, for a circuit without a
  // faithful calculation; the lines in the parts list's order. Throws NoFit
  // where no values deliver the ask.
  CircuitParts (*design)(const DesignAsk& ask) = nullptr;
  // That design and the runners-up of its search, best first, `count` at
  // most: the alternatives of --fit. Null: none to offer.
  std::vector<CircuitParts> (*designs)(const DesignAsk& ask, std::size_t count) = nullptr;
  std::span<const ReferenceRole> roles = {};
  std::span<const ReferenceOption> analyseOptions = {};  // in the help's order
  std::span<const FixedPart> fixedParts = {};  // the parts `analyse` takes as drawn
  CircuitFigure figure = {};
  CircuitWords words = {};

  // The parts as numbers, from a faithful design's stored values (the
  // calculation's state, the build's timer, diode and supply).
  CircuitParts (*partsOf)(const DesignState& designed, const std::vector<PanelLine>& lines,
                          TimerFamily timer, DiodeKind diode, double supply) = nullptr;
  DeliveredRun (*deliver)(const CircuitParts& parts, double pot) = nullptr;
  // `asked` is the figure designed for, 0 for given parts.
  std::vector<Warning> (*warnings)(const CircuitParts& parts, double asked) = nullptr;

  // The circuit with R3 at `pot` of its track, as an ngspice netlist.
  std::string (*netlist)(const CircuitParts& parts, double pot) = nullptr;
  // RunDetail::Figure: only what the figure needs, for the Monte Carlo.
  SimulationRow (*simulate)(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail detail) = nullptr;
  PlotRun (*plot)(const CircuitParts& parts, double pot, SimDeadline deadline) = nullptr;
  // Null for a circuit without a trigger.
  HeldTrigger (*trigger)(const CircuitParts& parts, double width, SimDeadline deadline) = nullptr;
  // What the simulated runs that worked say in a hobbyist's words.
  void (*findings)(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                   std::vector<std::string>& said) = nullptr;

  // The spread and its warnings; null for a circuit without one.
  Spread (*spread)(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                   const std::vector<double>& pots, std::optional<double> asked, double aimPot) = nullptr;
  Leakage (*leakage)(const CircuitParts& parts, CapacitorKind kind, double ratedVolts) = nullptr;
  // Null for a circuit whose timing capacitor needs no time to recover.
  Recovery (*recovery)(const CircuitParts& parts, double pot, double pressWidth) = nullptr;
  std::vector<DrawnBuild> (*builds)(const CircuitParts& parts, const SpreadParts& kinds,
                                    const SpreadBands& bands, int count, std::uint64_t seed) = nullptr;

  // Standard values for the circuit as drawn that deliver the ask, for the
  // designed parts; throws NoFit. Null for a circuit that is designed from
  // standard values already.
  FitOutcome (*fit)(const FitAskOf& ask, const CircuitParts& designed, const FitStock& stock) = nullptr;
  // The worst case of every build with R3 trimmed at `aimPot`, a fraction
  // of the ask; nothing where the trim cannot cover the builds.
  std::optional<double> (*trimmedWorst)(const CircuitParts& parts, const SpreadParts& kinds,
                                        const SpreadBands& bands, double asked, double aimPot) = nullptr;

  // The tool's own schematic of the circuit with these parts.
  Drawing (*drawing)(const DrawingParts& parts) = nullptr;
};

}  // namespace trilloben
