// Running ngspice in batch mode on a netlist and reading back its traces.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trilloben {

// The simulator is missing, failed, or gave nothing to read; what() says
// which in a sentence for the user.
struct SimulationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Node voltages over time, one column per node asked for.
struct Waveform {
  std::vector<double> time;                  // s
  std::vector<std::string> nodes;
  std::vector<std::vector<double>> volts;    // volts[i] belongs to nodes[i]
  std::string log;                           // the end of what ngspice printed, made printable
  const std::vector<double>& Trace(std::string_view node) const;
};

// The first executable called `name` in the directories of `searchPath`
// (colon-separated, as PATH).
std::optional<std::filesystem::path> FindProgram(std::string_view name, std::string_view searchPath);

// The moment by which every simulator run of one command must be done, so
// that several runs share one time limit.
using SimDeadline = std::chrono::steady_clock::time_point;
inline constexpr std::chrono::seconds kDefaultSimTimeout{120};
// Now plus `timeout` (seconds).
SimDeadline SimDeadlineAfter(std::chrono::duration<double> timeout);

// Runs the netlist (a whole one, ending in ".end") through ngspice in
// batch mode in a scratch directory and returns the voltages of `nodes`.
// ngspice runs in a process group of its own; the whole group is killed
// when the deadline passes, and when SIGTERM, SIGINT or SIGHUP arrive
// meanwhile (the signal then takes its course, after the scratch directory
// is gone). Throws SimulationError; its log, quoted in the message, is made
// printable. Several threads may run it at once.
Waveform RunNgspice(const std::string& netlist, const std::vector<std::string>& nodes,
                    SimDeadline deadline);
// The same with the default time limit from now.
Waveform RunNgspice(const std::string& netlist, const std::vector<std::string>& nodes);

// Parses the table that ngspice's wrdata writes with one time column and
// a header line.
Waveform ParseWrdata(std::string_view text, const std::vector<std::string>& nodes);

}  // namespace trilloben
