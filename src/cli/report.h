// What `design` and `analyse` share: the parts as numbers, what they
// deliver, the simulation check, and the report in text, JSON or CSV, with
// its exports.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/quantity.h"
#include "bom/bom.h"
#include "cli/design_command.h"
#include "cli/monte_carlo.h"
#include "sim/ngspice.h"

namespace trilloben {

inline constexpr double kDefaultAstableSupply = 9;      // V, inside the panel's "5 to 15 Vdc"
inline constexpr double kDefaultTriggerWidth = 0.05;    // s, a press on a push button
inline constexpr double kDefaultSimTimeoutSeconds = 120;
inline constexpr double kMostSimTimeoutSeconds = 86400;  // a day: any longer is a mistake

std::string Trim(std::string s);
// Code page 437 bytes as UTF-8.
std::string Utf8(std::string_view cp437);
std::vector<PanelLine> PanelLines(const std::vector<Part>& parts);
// The parts list as built: D1 the diode used (no D1 without one), IC1 the
// timer used, Vcc the supply used; `shown` stays the panel's.
std::vector<PanelLine> BuiltParts(std::vector<PanelLine> lines, TimerFamily timer, DiodeKind diode,
                                  double supply);
// The panel's rows for a design the screens never made (a fit): D1, IC1
// and Vcc shown as built.
void ShowBuilt(std::vector<Part>& panel, TimerFamily timer, DiodeKind diode, double supply);
// The design's bill of materials.
std::vector<BomRow> BomOf(const DesignResult& r);
// A stored single-precision value, as the shortest decimal that reads back.
std::string Plain(float value);
std::string Plain(double value);
// A value as the shortest decimal that reads back as the same double.
std::string Shortest(double value);
// "20 kHz", "1.5 ms": a computed figure in the tool's notation.
std::string WithUnit(double value, std::string_view unit);
// "astable or monostable"
std::string CircuitNames();
// A number with units; anything left over throws UsageError naming the option.
double Number(const std::string& text, Unit unit, const std::string& option);
// The same for a part's value or a supply, which the calculations take as
// it is: a number outside single precision is refused.
double SingleNumber(const std::string& text, Unit unit, const std::string& option);
// --sim-timeout's seconds: more than zero, at most kMostSimTimeoutSeconds.
double SimTimeoutSeconds(const std::string& text);

// The designed parts as numbers.
AstableParts AstablePartsOf(const DesignResult& r, double supply);
MonostableParts MonostablePartsOf(const DesignResult& r);
// Fills r.delivered and r.warnings from r's parts.
void Deliver(DesignResult& r);

struct Simulation {
  double supply = 0;
  double asked = 0;  // Hz or s; 0 for given parts
  std::vector<SimulationRow> rows;
  std::optional<HeldTrigger> held;
  std::optional<MonteCarlo> monteCarlo;  // with --monte-carlo
};

// Throws SimulationError when ngspice is not there; every other failure is
// a run's `error`.
Simulation Simulate(const DesignResult& r, double astableSupply, SimDeadline deadline,
                    double triggerWidth);
// 1, with a line on `err`, when a run could not finish; else 0.
int SimulationStatus(const std::optional<Simulation>& sim, std::string_view command, std::string& err);

// Text for JSON and CSV fields, quoted as each needs; a sentence as a bullet
// wrapped to 80 columns.
std::string Json(std::string_view text);
std::string Csv(std::string_view text);
std::string Wrapped(const std::string& text);

void WriteText(std::ostream& out, const DesignResult& r, const std::optional<Simulation>& sim);
void WriteJson(std::ostream& out, const DesignResult& r, const std::optional<Simulation>& sim);
void WriteCsv(std::ostream& out, const DesignResult& r, const std::optional<Simulation>& sim);

// The exports; each throws on a failure, its what() one line.
void WriteWholeFile(const std::filesystem::path& file, const std::string& text);
// The faithful design as the results screen shows it; a fitted or analysed
// design as the tool's own schematic.
void WriteSchematic(const DesignResult& r, const std::filesystem::path& file);
Drawing ToolDrawing(const DesignResult& r);
std::string Netlist(const DesignResult& r, double pot, double astableSupply);
void WritePlot(const DesignResult& r, double pot, double astableSupply, SimDeadline deadline,
               const std::filesystem::path& file);
// Why the exports cannot be written, looked at before anything is: none may
// be another, nor a file inside drive C:.
std::optional<std::string> ExportsProblem(const std::optional<std::filesystem::path>& schematic,
                                          const std::optional<std::filesystem::path>& spice,
                                          const std::optional<std::filesystem::path>& plot,
                                          const std::optional<std::filesystem::path>& bom,
                                          const std::optional<std::filesystem::path>& driveC);

}  // namespace trilloben
