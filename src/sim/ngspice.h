// Running ngspice in batch mode on a netlist and reading back its traces.
#pragma once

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
  const std::vector<double>& Trace(std::string_view node) const;
};

// The first executable called `name` in the directories of `searchPath`
// (colon-separated, as PATH).
std::optional<std::filesystem::path> FindProgram(std::string_view name, std::string_view searchPath);

// Runs the netlist (a whole one, ending in ".end") through ngspice in
// batch mode in a scratch directory and returns the voltages of `nodes`.
// Throws SimulationError.
Waveform RunNgspice(const std::string& netlist, const std::vector<std::string>& nodes);

// Parses the table that ngspice's wrdata writes with one time column and
// a header line.
Waveform ParseWrdata(std::string_view text, const std::vector<std::string>& nodes);

}  // namespace trilloben
