#include "sim/simulate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace trilloben {

namespace {

// A run that stops this short of its end did not finish.
constexpr double kFinishedShare = 1 - 1e-6;

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g s", s);
  return text;
}

// The log's line that says why, or its last line.
std::string Reason(const std::string& log) {
  std::string last;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    start = end + 1;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::size_t at = line.find("imestep too small");
    if (at != std::string::npos) return line.substr(at > 0 ? at - 1 : 0);
    if (line.find("rror") != std::string::npos || line.find("singular") != std::string::npos)
      return line;
    if (line.find("ngspice") == std::string::npos && line.find("aborted") == std::string::npos)
      last = line;
  }
  return last;
}

// The output, the capacitor and the pins watching it.
std::vector<std::string> Watched(const std::string& pins) {
  if (pins == kCapacitorNode) return {kOutNode, kCapacitorNode};
  return {kOutNode, kCapacitorNode, pins};
}

void NamePins(Waveform& w, const std::string& pins, const char* watch) {
  if (pins != kCapacitorNode || w.time.empty()) return;
  std::vector<double> same = w.Trace(kCapacitorNode);
  w.nodes.emplace_back(watch);
  w.volts.push_back(std::move(same));
}

}  // namespace

void RequireNgspice() {
  const char* path = std::getenv("PATH");
  if (!FindProgram("ngspice", path != nullptr ? path : "/usr/bin:/bin"))
    throw SimulationError(
        "ngspice is not installed, so the circuit cannot be simulated; install the Debian "
        "package ngspice (apt-get install ngspice)");
}

bool RunToStop(const std::string& netlist, const std::vector<std::string>& nodes, double stop,
               SimDeadline deadline, Waveform& w, std::string& error) {
  try {
    w = RunNgspice(netlist, nodes, deadline);
  } catch (const SimulationError& e) {
    error = e.what();
    return false;
  }
  if (const auto unfinished = UnfinishedRun(w, stop)) {
    error = *unfinished;
    return false;
  }
  return true;
}

bool RunWatched(const std::string& netlist, const std::string& pins, const char* watch, double stop,
                SimDeadline deadline, Waveform& w, std::string& error) {
  const bool finished = RunToStop(netlist, Watched(pins), stop, deadline, w, error);
  NamePins(w, pins, watch);
  return finished;
}

double HighestAfter(const Waveform& w, const std::string& node, double from) {
  const std::vector<double>& v = w.Trace(node);
  double top = -1e300;
  for (std::size_t i = 0; i < w.time.size(); ++i)
    if (w.time[i] >= from) top = std::max(top, v[i]);
  return top;
}

double LowestBetween(const Waveform& w, const std::string& node, double from, double to) {
  const std::vector<double>& v = w.Trace(node);
  double bottom = 1e300;
  for (std::size_t i = 0; i < w.time.size(); ++i)
    if (w.time[i] >= from && w.time[i] <= to) bottom = std::min(bottom, v[i]);
  return bottom;
}

std::optional<std::string> UnfinishedRun(const Waveform& w, double stop) {
  const double reached = w.time.empty() ? 0 : w.time.back();
  if (reached >= stop * kFinishedShare) return std::nullopt;
  std::string text = "ngspice gave up at " + Seconds(reached) + " of the " + Seconds(stop) + " run";
  const std::string why = Reason(w.log);
  return why.empty() ? text : text + ": " + why;
}

}  // namespace trilloben
