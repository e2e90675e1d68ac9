// `trilloben design astable|monostable`: a design without the screens, on
// the program's own entry checks, calculations, drawings and panel, with
// exports and the simulation check.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/parts.h"
#include "analysis/warnings.h"
#include "circuits/circuits.h"
#include "design/value_source.h"
#include "spread/recovery.h"
#include "spread/spread.h"

namespace trilloben {

enum class Circuit { Astable, Monostable };
Circuit CircuitOf(const CircuitKind& kind);

struct Delivered {
  double supply = 0;             // V
  std::optional<double> asked;   // Hz or s; nothing for given parts
  std::vector<DeliveredRun> runs;
};

// A fitted design's runner-up: its parts in the panel's notation, what they
// deliver and how far that is from what was asked at half track.
struct FitAlternative {
  std::vector<PanelLine> parts;
  Delivered delivered;
  double error = 0;  // delivered / asked - 1, signed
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
  double guaranteedWorst = 0;       // the chosen design's worst case with R3 trimmed, a fraction
  std::vector<FitAlternative> alternatives;
};

struct DesignResult {
  const CircuitKind* kind = nullptr;
  Circuit circuit = Circuit::Astable;
  DesignState design;  // what the calculation found
  std::string title;
  std::vector<Part> panelParts;  // the calculation's parts list
  std::vector<PanelLine> parts;  // the same, in UTF-8
  float timingResistance = 0;  // ohms
  std::string resistorFile;    // the DOS paths the lookups read
  std::string potentiometerFile;
  TimerFamily timer = TimerFamily::NE555;
  DiodeKind diode = DiodeKind::D1N4001;
  double resistorTolerance = 0.01;  // the class's or the series', a fraction
  // The circuit as numbers, designed or given; the delivered values, the
  // netlists and the simulation work on these.
  AstableParts astable;
  MonostableParts monostable;
  bool analysed = false;  // the parts were given, not designed
  std::optional<FitReport> fit;  // the parts were fitted; `faithfulParts` the program's own
  std::vector<PanelLine> faithfulParts;
  std::vector<double> pots{0, 0.5, 1};  // the settings of R3 reported
  Delivered delivered;
  std::optional<Spread> spread;  // what every build delivers
  std::optional<Recovery> recovery;  // the monostable's, at the setting of R3 that takes longest
  double recoveryPot = 0;
  double recoveryPulse = 0;  // s, the pulse there
  double recoveryPress = 0;  // s, the press it is told for
  std::vector<Warning> warnings;
};

// The design stopped: status 2 with the entry form's message for a value the
// form rejects, 255 with the stop told in plain words (the file and the folder).
struct DesignStopped {
  int status = 0;
  std::string message;
};

// The circuit's calculation on the inputs in `inputs` (frequency, or pulse
// duration and supply voltage, and the tolerance class, as stored).
// Throws DesignStopped.
DesignResult RunDesign(const CircuitKind& circuit, const DesignState& inputs, ValueSource& files);

// `trilloben analyse`: args[0] is "analyse". As RunDesignCommand.
int RunAnalyseCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

// The command: args[0] is "design". What it prints goes to `out` and `err`.
// Returns the exit status.
int RunDesignCommand(const std::vector<std::string>& args, std::string& out, std::string& err,
                     const std::filesystem::path& defaultDriveC);

}  // namespace trilloben
