// The Monte Carlo check: builds drawn from the spread's distributions, each
// run through ngspice, on every core, with the percentiles the analytic
// ±3σ band stands for.
#include <poll.h>
#include <sched.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <thread>

#include "study/study.h"

namespace trilloben {
namespace {

// StopsNoted keeps its saved actions in the same order as this list, so an index into one is an
// index into the other.
constexpr std::array kStops{SIGINT, SIGTERM, SIGHUP};
// Set by the handler and read in RunMonteCarlo's loop. A handler may safely write little more than
// a volatile sig_atomic_t, so it only raises this flag and the loop does the killing.
volatile std::sig_atomic_t gStopped = 0;
extern "C" void NoteStop(int) { gStopped = 1; }

// While the workers run, a stop signal is noted here and passed on to them.
class StopsNoted {
 public:
  StopsNoted() {
    gStopped = 0;
    struct sigaction note {};
    note.sa_handler = NoteStop;
    sigemptyset(&note.sa_mask);
    for (std::size_t i = 0; i < kStops.size(); ++i) {
      ::sigaction(kStops[i], &note, &saved_[i]);
      // A signal that was ignored on entry, as under nohup, goes back to being ignored, so it
      // doesn't stop the runs.
      if (saved_[i].sa_handler == SIG_IGN) ::sigaction(kStops[i], &saved_[i], nullptr);
    }
  }
  StopsNoted(const StopsNoted&) = delete;
  StopsNoted& operator=(const StopsNoted&) = delete;
  ~StopsNoted() {
    for (std::size_t i = 0; i < kStops.size(); ++i) ::sigaction(kStops[i], &saved_[i], nullptr);
  }
  // A forked worker inherits NoteStop, which would merely set the worker's own copy of the flag.
  // Putting the earlier actions back lets the SIGTERM passed on by the parent act on it as it
  // would have before.
  void DefaultInChild() const {
    for (std::size_t i = 0; i < kStops.size(); ++i) ::sigaction(kStops[i], &saved_[i], nullptr);
  }

 private:
  std::array<struct sigaction, kStops.size()> saved_{};
};

// Goes on after a partial write or an interrupted one; on any other error the rest is dropped
// without a report.
void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

// One run's figure, or NaN when it gave none.
double RunOne(const Study& s, const DrawnBuild& build, double pot, SimDeadline deadline) {
  // Whatever the simulation throws ends here as NaN, which the parent counts as a failed run. Let
  // out, it would unwind a forked worker into the parent's code.
  try {
    const SimulationRow run = s.kind->simulate(build.parts, pot, deadline, RunDetail::Figure);
    // The build's timer factor stretches times, so a rate is divided by it: with a factor of 1.25,
    // 100 Hz becomes 80 Hz, while 1 s becomes 1.25 s.
    if (run.worked && run.error.empty())
      return s.kind->figure.rate ? run.measured / build.timerFactor : run.measured * build.timerFactor;
  } catch (...) {
  }
  return std::nan("");
}

void Progress(int done, int runs) {
  constexpr int kWidth = 40;
  // 250 of 1000 runs fill 250 * 40 / 1000 = 10 places; with no runs the bar is full rather than a
  // division by zero.
  const int filled = runs > 0 ? done * kWidth / runs : kWidth;
  char line[128];
  const int n = std::snprintf(line, sizeof line, "\rMonte Carlo [%s%s] %d/%d", std::string(filled, '#').c_str(),
                              std::string(kWidth - filled, '.').c_str(), done, runs);
  // snprintf returns the length it wanted, which can exceed the buffer, so the size written is
  // capped at the 127 characters that fit.
  if (n > 0) WriteAll(STDERR_FILENO, line, std::min(static_cast<std::size_t>(n), sizeof line - 1));
}

void ClearProgress() {
  const std::string blank = "\r" + std::string(70, ' ') + "\r";
  WriteAll(STDERR_FILENO, blank.data(), blank.size());
}

// The cores this process may run on: its affinity where the system tells it.
std::size_t Cores() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<std::size_t>(CPU_COUNT(&set));
#endif
  // hardware_concurrency may return 0 when the count is unknown; one worker is the least.
  return std::max(1u, std::thread::hardware_concurrency());
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  // Text read but not yet ended by a newline, as a read may stop in the middle of a line.
  std::string pending;
};

}  // namespace

// Hyndman and Fan's eighth: median-unbiased whatever the distribution, so a
// tail percentile of a thousand runs is not pulled in towards the middle as
// the plain (n - 1) p reading pulls it.
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return std::nan("");
  const double n = static_cast<double>(sorted.size());
  // The values must be in ascending order. For 1000 values and p = 0.135, h is about 1.68, so the
  // result lies 68 % of the way from the smallest to the second smallest.
  const double h = (n + 1.0 / 3) * p / 100 + 1.0 / 3;  // 1-based rank
  // These two bounds also keep below + 1 inside the vector. With 100 values, p = 0.135 gives h of
  // about 0.47, hence the smallest value itself.
  if (h <= 1) return sorted.front();
  if (h >= n) return sorted.back();
  const std::size_t below = static_cast<std::size_t>(std::floor(h)) - 1;
  return sorted[below] + (sorted[below + 1] - sorted[below]) * (h - std::floor(h));
}

MonteCarlo RunMonteCarlo(const Study& s, const SpreadBands& bands, int runs, std::uint64_t seed, double pot,
                         SimDeadline deadline) {
  MonteCarlo mc;
  mc.runs = runs;
  mc.seed = seed;
  mc.pot = pot;
  if (s.kind->builds == nullptr) return mc;
  const SpreadKinds k = SpreadKindsOf(BomOf(s), s.kind->words.timingCapacitor, s.resistorTolerance);
  // Drawn once, before any fork, so the workers share one list and the number of cores has no
  // effect on which builds a seed gives.
  const std::vector<DrawnBuild> builds = s.kind->builds(s.parts, k.parts, bands, runs, seed);

  const bool bar = ::isatty(STDERR_FILENO) == 1;
  const std::size_t cores = Cores();
  const std::size_t count = std::min(cores, static_cast<std::size_t>(std::max(runs, 1)));
  // Must stand before the first fork, as each worker restores the actions saved here.
  const StopsNoted stops;
  std::vector<Worker> workers;
  for (std::size_t w = 0; w < count; ++w) {
    int pipe[2];
    if (::pipe(pipe) != 0) break;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(pipe[0]);
      ::close(pipe[1]);
      break;
    }
    if (pid == 0) {
      // A worker: its share of the runs, one line each as it finishes.
      stops.DefaultInChild();
#ifdef __linux__
      // A worker outlives no parent, however it ends.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() == 1) ::_exit(0);
#endif
      ::close(pipe[0]);
      for (const Worker& other : workers) ::close(other.fd);
      // Worker w takes every count-th build: with 4 workers and 10 runs, worker 1 takes 1, 5 and
      // 9.
      for (std::size_t i = w; i < static_cast<std::size_t>(runs) && i < builds.size(); i += count) {
        const double value = RunOne(s, builds[i], pot, deadline);
        char line[64];
        // 17 significant digits bring a double back exactly when the parent reads it.
        const int n = std::snprintf(line, sizeof line, "%zu %.17g\n", i, value);
        if (n > 0) WriteAll(pipe[1], line, static_cast<std::size_t>(n));
      }
      ::_exit(0);
    }
    ::close(pipe[1]);
    // The parent's write end is closed before the next fork, so this worker alone holds it and its
    // exit reads as end of file below.
    workers.push_back({pid, pipe[0], ""});
  }

  std::vector<double> values;
  bool told = false;
  if (bar) Progress(0, runs);
  for (;;) {
    std::vector<pollfd> open;
    for (const Worker& w : workers)
      if (w.fd >= 0) open.push_back({w.fd, POLLIN, 0});
    if (open.empty()) break;
    // The workers are told once, and the loop goes on reading until their pipes close, so runs
    // already reported still count. None has been waited for yet, so the pids are still theirs.
    if (gStopped != 0 && !told) {
      for (const Worker& w : workers) ::kill(w.pid, SIGTERM);
      told = true;
      mc.stopped = true;
    }
    // The 100 ms limit bounds the wait when a signal lands between the check above and this call.
    if (::poll(open.data(), open.size(), 100) < 0 && errno != EINTR) break;
    for (Worker& w : workers) {
      if (w.fd < 0) continue;
      const auto polled = std::find_if(open.begin(), open.end(), [&](const pollfd& p) { return p.fd == w.fd; });
      if (polled == open.end() || polled->revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(w.fd);
        w.fd = -1;
        continue;
      }
      w.pending.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
        const std::string line = w.pending.substr(0, end);
        w.pending.erase(0, end + 1);
        const std::size_t space = line.find(' ');
        // The index before the space is not used, since the values are sorted later; a "nan" from
        // RunOne parses back to NaN and counts as failed.
        const double value = space == std::string::npos ? std::nan("") : std::strtod(line.c_str() + space + 1, nullptr);
        ++mc.done;
        if (std::isfinite(value) && value > 0) values.push_back(value);
        else ++mc.failed;
        if (bar) Progress(mc.done, runs);
      }
    }
  }
  for (const Worker& w : workers) {
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (bar) ClearProgress();
  if (gStopped != 0) mc.stopped = true;
  std::sort(values.begin(), values.end());
  // 0.135 % and 99.865 % are where a normal distribution has its -3σ and +3σ points.
  if (values.size() >= 2)
    mc.percentiles = std::array<double, 3>{Percentile(values, 0.135), Percentile(values, 50), Percentile(values, 99.865)};
  return mc;
}

}  // namespace trilloben
