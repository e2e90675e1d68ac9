#include "sim/ngspice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace trilloben {

namespace fs = std::filesystem;

namespace {

constexpr auto kTimeLimit = std::chrono::minutes(2);

// A scratch directory that removes itself.
struct ScratchDirectory {
  fs::path path;
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "trilloben-sim-XXXXXX").string();
    if (pattern.find_first_of(" \t\"'") != std::string::npos) pattern = "/tmp/trilloben-sim-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
      throw SimulationError("cannot make a scratch directory for the simulation: " +
                            std::string(std::strerror(errno)));
    path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

// Inserts the batch commands before the netlist's ".end".
std::string WithBatchControl(const std::string& netlist, const fs::path& dataFile,
                             const std::vector<std::string>& nodes) {
  std::string control = ".control\nset wr_singlescale\nset wr_vecnames\nset numdgt=9\nrun\nwrdata " +
                        dataFile.string();
  for (const std::string& node : nodes) control += " v(" + node + ")";
  control += "\nquit\n.endc\n";
  const std::size_t end = netlist.rfind("\n.end");
  if (end == std::string::npos) return netlist + control + ".end\n";
  return netlist.substr(0, end + 1) + control + netlist.substr(end + 1);
}

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The last few lines of the simulator's log, for an error message.
std::string LogTail(const fs::path& log) {
  std::string text = ReadWhole(log);
  constexpr std::size_t kKeep = 600;
  if (text.size() > kKeep) text = "..." + text.substr(text.size() - kKeep);
  return text;
}

int RunAndWait(const fs::path& program, const fs::path& netlist, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::string arg0 = program.string(), batch = "-b", file = netlist.string();
  char* argv[] = {arg0.data(), batch.data(), file.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    throw SimulationError("cannot start ngspice: " + std::string(std::strerror(spawned)));
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 && errno != EINTR) throw SimulationError("lost track of ngspice");
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      throw SimulationError("ngspice took longer than two minutes and was stopped");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

const std::vector<double>& Waveform::Trace(std::string_view node) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i] == node) return volts[i];
  throw SimulationError("the simulation has no trace of node " + std::string(node));
}

std::optional<fs::path> FindProgram(std::string_view name, std::string_view searchPath) {
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t stop = searchPath.find(':', start);
    if (stop == std::string_view::npos) stop = searchPath.size();
    const std::string_view dir = searchPath.substr(start, stop - start);
    const fs::path candidate = fs::path(dir.empty() ? "." : std::string(dir)) / std::string(name);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = stop + 1;
  }
  return std::nullopt;
}

Waveform ParseWrdata(std::string_view text, const std::vector<std::string>& nodes) {
  Waveform w;
  w.nodes = nodes;
  w.volts.resize(nodes.size());
  std::istringstream in{std::string(text)};
  std::string line;
  std::getline(in, line);  // the header of vector names
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double t = 0;
    if (!(fields >> t)) continue;
    std::vector<double> row(nodes.size());
    bool complete = true;
    for (double& v : row) complete = complete && static_cast<bool>(fields >> v);
    if (!complete) continue;
    w.time.push_back(t);
    for (std::size_t i = 0; i < row.size(); ++i) w.volts[i].push_back(row[i]);
  }
  return w;
}

Waveform RunNgspice(const std::string& netlist, const std::vector<std::string>& nodes) {
  const char* path = std::getenv("PATH");
  const auto program = FindProgram("ngspice", path != nullptr ? path : "/usr/bin:/bin");
  if (!program)
    throw SimulationError(
        "ngspice is not installed, so the circuit cannot be simulated; install the Debian "
        "package ngspice (apt-get install ngspice)");
  ScratchDirectory scratch;
  const fs::path circuit = scratch.path / "circuit.cir";
  const fs::path data = scratch.path / "traces.txt";
  const fs::path log = scratch.path / "ngspice.log";
  {
    std::ofstream out(circuit, std::ios::binary);
    out << WithBatchControl(netlist, data, nodes);
    if (!out) throw SimulationError("cannot write the netlist for ngspice");
  }
  const int status = RunAndWait(*program, circuit, log);
  std::error_code ec;
  if (status != 0 || !fs::exists(data, ec))
    throw SimulationError("ngspice failed on the netlist:\n" + LogTail(log));
  Waveform w = ParseWrdata(ReadWhole(data), nodes);
  if (w.time.size() < 2) throw SimulationError("ngspice gave no traces:\n" + LogTail(log));
  return w;
}

}  // namespace trilloben
