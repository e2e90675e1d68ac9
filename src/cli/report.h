// What `design` and `analyse` share beside the study and its report: the
// numbers on their command lines, the simulation's status, and the
// schematic export.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/quantity.h"
#include "report/report.h"
#include "study/study.h"
#include "text/plain.h"

namespace trilloben {

inline constexpr double kDefaultSupply = 9;             // V, inside the panel's "5 to 15 Vdc"
inline constexpr double kDefaultTriggerWidth = 0.05;    // s, a press on a push button
inline constexpr double kDefaultSimTimeoutSeconds = 120;
inline constexpr double kMostSimTimeoutSeconds = 86400;  // a day: any longer is a mistake

// Code page 437 bytes as UTF-8.
std::string Utf8(std::string_view cp437);
// "astable or monostable"
std::string CircuitNames();
// A number with units; anything left over throws UsageError naming the option.
double Number(const std::string& text, Unit unit, const std::string& option);
// The same for a part's value or a supply, which the calculations take as
// it is: a number outside single precision is refused.
double SingleNumber(const std::string& text, Unit unit, const std::string& option);
// --sim-timeout's seconds: more than zero, at most kMostSimTimeoutSeconds.
double SimTimeoutSeconds(const std::string& text);

// How a command reports its study: the format, the exports, the
// simulation check and its Monte Carlo.
struct ReportOptions {
  std::string format = "text";
  std::optional<std::filesystem::path> schematic, spice, plot, bom;
  double pot = 0.5;  // R3's setting for --spice and --plot
  bool simulate = false;
  double simTimeout = kDefaultSimTimeoutSeconds;
  std::optional<int> monteCarlo;  // runs
  std::uint64_t seed = kDefaultSeed;
  double monteCarloPot = 0.5;
};

// Simulates where asked, writes the report to `out` and the exports; the
// exit status, with a line on `err` for a failure.
int Report(const Study& study, const ReportOptions& o, const SpreadBands& bands, double triggerWidth,
           std::string_view command, std::string& out, std::string& err);

// 1, with a line on `err`, when a run could not finish; else 0.
int SimulationStatus(const std::optional<Simulation>& sim, std::string_view command, std::string& err);

// The faithful design as the results screen shows it; a fitted or analysed
// design as the tool's own schematic.
void WriteSchematic(const Study& r, const std::filesystem::path& file);

}  // namespace trilloben
