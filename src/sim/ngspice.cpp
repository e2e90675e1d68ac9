#include "sim/ngspice.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "files/input_file.h"
#include "files/printable.h"

extern char** environ;

namespace trilloben {

namespace fs = std::filesystem;

namespace {

constexpr std::array kStopSignals{SIGTERM, SIGINT, SIGHUP};
// Read by every thread that runs ngspice, written by the handler.
std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
extern "C" void NoteStopSignal(int signal) { gStopSignal.store(signal); }

// While ngspice runs, the signals that would end the program are only
// noted, so that its process group can be killed first. Runs in several
// threads share one noting: the first run in puts the handlers in, the last
// out puts them back and raises a noted signal again.
class StopSignalsNoted {
 public:
  StopSignalsNoted() {
    const std::lock_guard lock(mutex_);
    if (users_++ > 0) return;
    gStopSignal.store(0);
    struct sigaction note {};
    note.sa_handler = NoteStopSignal;
    sigemptyset(&note.sa_mask);
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
      ::sigaction(kStopSignals[i], &note, &saved_[i]);
      // A signal the program was told to ignore (nohup) stays ignored.
      if (saved_[i].sa_handler == SIG_IGN) ::sigaction(kStopSignals[i], &saved_[i], nullptr);
    }
  }
  StopSignalsNoted(const StopSignalsNoted&) = delete;
  StopSignalsNoted& operator=(const StopSignalsNoted&) = delete;
  ~StopSignalsNoted() {
    const std::lock_guard lock(mutex_);
    if (--users_ > 0) return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) ::sigaction(kStopSignals[i], &saved_[i], nullptr);
    if (const int signal = gStopSignal.load(); signal != 0) ::raise(signal);
  }

 private:
  static inline std::mutex mutex_;
  static inline int users_ = 0;
  static inline std::array<struct sigaction, kStopSignals.size()> saved_{};
};

// A scratch directory that removes itself.
struct ScratchDirectory {
  fs::path path;
  ScratchDirectory() {
    std::error_code noTemp;  // TMPDIR naming no folder: the usual one
    fs::path temp = fs::temp_directory_path(noTemp);
    if (noTemp) temp = "/tmp";
    std::string pattern = (temp / "trilloben-sim-XXXXXX").string();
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

// Many times the finest run's traces (a few MB), and far below what would
// strain memory.
constexpr std::size_t kMostTraceBytes = 64u << 20;

std::string ReadTraces(const fs::path& file) {
  try {
    return ReadInputFile(file, "ngspice's traces", kMostTraceBytes);
  } catch (const InputError& e) {
    throw SimulationError(e.what());
  }
}

// The end of the simulator's log, for an error message: whatever it
// printed, nothing in it may act on the user's terminal.
std::string LogTail(const fs::path& log) {
  constexpr std::streamoff kKeep = 600;
  std::ifstream in(log, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  const std::streamoff from = std::max<std::streamoff>(0, size - kKeep);
  std::string text(static_cast<std::size_t>(size - from), '\0');
  in.seekg(from);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return (from > 0 ? "..." : "") + PrintableLines(text);
}

// Kills ngspice and whatever it started, then reaps it.
void KillGroup(pid_t pid) {
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

int RunAndWait(const fs::path& program, const fs::path& netlist, const fs::path& log,
               SimDeadline deadline) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // A group of its own: a time-out or a signal stops ngspice's children too,
  // and the terminal's Ctrl+C reaches only this program.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  // ngspice gets the signals' usual ways, whatever this program ignores.
  sigset_t usual;
  sigemptyset(&usual);
  sigaddset(&usual, SIGXFSZ);
  sigaddset(&usual, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &usual);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  std::string arg0 = program.string(), batch = "-b", file = netlist.string();
  char* argv[] = {arg0.data(), batch.data(), file.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0)
    throw SimulationError("cannot start ngspice: " + std::string(std::strerror(spawned)));
  for (;;) {
    // Seen ended but not yet reaped, so its process group cannot be reused
    // before the rest of it is killed.
    siginfo_t info{};
    const int waited = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (waited == 0 && info.si_pid == pid) {
      KillGroup(pid);
      return info.si_code == CLD_EXITED ? info.si_status : -1;
    }
    if (waited < 0 && errno != EINTR) {
      KillGroup(pid);
      throw SimulationError("lost track of ngspice");
    }
    if (gStopSignal.load() != 0) {
      KillGroup(pid);
      throw SimulationError("ngspice was stopped by a signal");
    }
    if (std::chrono::steady_clock::now() > deadline) {
      KillGroup(pid);
      throw SimulationError("ngspice ran out of the time allowed for the simulation and was stopped");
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

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next blank-separated number of `line` from `at` on.
bool NextNumber(std::string_view line, std::size_t& at, double& value) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  const char* first = line.data() + at;
  const char* last = line.data() + line.size();
  if (first < last && *first == '+') ++first;  // from_chars takes no plus sign
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc{} || (end != last && !IsBlank(*end))) return false;
  at = static_cast<std::size_t>(end - line.data());
  return true;
}

}  // namespace

Waveform ParseWrdata(std::string_view text, const std::vector<std::string>& nodes) {
  Waveform w;
  w.nodes = nodes;
  w.volts.resize(nodes.size());
  std::vector<double> row(nodes.size());
  bool header = true;  // the first line names the vectors
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (header) {
      header = false;
      continue;
    }
    std::size_t at = 0;
    double t = 0;
    if (!NextNumber(line, at, t)) continue;
    bool complete = true;
    for (double& v : row) complete = complete && NextNumber(line, at, v);
    if (!complete) continue;
    w.time.push_back(t);
    for (std::size_t i = 0; i < row.size(); ++i) w.volts[i].push_back(row[i]);
  }
  return w;
}

SimDeadline SimDeadlineAfter(std::chrono::duration<double> timeout) {
  // The clock's ticks hold about 290 years; a year is more than any run needs.
  constexpr std::chrono::duration<double> kYear(365.0 * 24 * 3600);
  if (!(timeout < kYear)) timeout = kYear;
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
}

Waveform RunNgspice(const std::string& netlist, const std::vector<std::string>& nodes) {
  return RunNgspice(netlist, nodes, SimDeadlineAfter(kDefaultSimTimeout));
}

Waveform RunNgspice(const std::string& netlist, const std::vector<std::string>& nodes,
                    SimDeadline deadline) {
  const char* path = std::getenv("PATH");
  const auto program = FindProgram("ngspice", path != nullptr ? path : "/usr/bin:/bin");
  if (!program)
    throw SimulationError(
        "ngspice is not installed, so the circuit cannot be simulated; install the Debian "
        "package ngspice (apt-get install ngspice)");
  const StopSignalsNoted signalsNoted;  // outlives the scratch directory
  ScratchDirectory scratch;
  const fs::path circuit = scratch.path / "circuit.cir";
  const fs::path data = scratch.path / "traces.txt";
  const fs::path log = scratch.path / "ngspice.log";
  {
    std::ofstream out(circuit, std::ios::binary);
    out << WithBatchControl(netlist, data, nodes);
    if (!out) throw SimulationError("cannot write the netlist for ngspice");
  }
  const int status = RunAndWait(*program, circuit, log, deadline);
  std::error_code ec;
  if (status != 0 || !fs::exists(data, ec))
    throw SimulationError("ngspice failed on the netlist:\n" + LogTail(log));
  Waveform w = ParseWrdata(ReadTraces(data), nodes);
  if (w.time.size() < 2) throw SimulationError("ngspice gave no traces:\n" + LogTail(log));
  w.log = LogTail(log);
  return w;
}

}  // namespace trilloben
