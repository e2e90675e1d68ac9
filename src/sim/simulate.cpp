#include "sim/simulate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "analysis/delivered.h"

namespace trilloben {

namespace {

// A run that stops this short of its end did not finish.
constexpr double kFinishedShare = 1 - 1e-6;

// Throws when ngspice is missing altogether: then no run can say anything
// and the command cannot simulate at all.
void RequireNgspice() {
  const char* path = std::getenv("PATH");
  if (!FindProgram("ngspice", path != nullptr ? path : "/usr/bin:/bin"))
    throw SimulationError(
        "ngspice is not installed, so the circuit cannot be simulated; install the Debian "
        "package ngspice (apt-get install ngspice)");
}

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

// Runs a netlist and turns every failure of the simulator into the run's
// error text.
bool Run(const std::string& netlist, const std::vector<std::string>& nodes, double stop,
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

double Highest(const Waveform& w, const std::string& node, double from) {
  const std::vector<double>& v = w.Trace(node);
  double top = -1e300;
  for (std::size_t i = 0; i < w.time.size(); ++i)
    if (w.time[i] >= from) top = std::max(top, v[i]);
  return top;
}

double Lowest(const Waveform& w, const std::string& node, double from, double to) {
  const std::vector<double>& v = w.Trace(node);
  double bottom = 1e300;
  for (std::size_t i = 0; i < w.time.size(); ++i)
    if (w.time[i] >= from && w.time[i] <= to) bottom = std::min(bottom, v[i]);
  return bottom;
}

AstableParts PartsOf(const AstableCircuit& c) {
  return {c.r1, c.r2, c.potentiometer, c.c1, c.supply, c.timer, c.diode, c.figures};
}

// The output, the capacitor and the pins watching it, which without a pot
// are the capacitor's node: asked for once, kept under both names.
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

bool RunWatched(const std::string& netlist, const std::string& pins, const char* watch, double stop,
                SimDeadline deadline, Waveform& w, std::string& error) {
  const bool finished = Run(netlist, Watched(pins), stop, deadline, w, error);
  NamePins(w, pins, watch);
  return finished;
}

// Where the diode may trip the timer, or the parts cannot oscillate
// normally, a short run past the first charge
// shows whether the output settles into periods or keeps switching; a full
// run of the latter takes the simulator many minutes, since it follows
// every switching. The first charge's length is known to a fraction of a
// percent, and the switching may start that much early: the probe gets a
// few seconds, and running out of them means it met the switching.
constexpr double kProbeShare = 0.02;      // of the period, after the first charge
constexpr double kLongestProbe = 100e-6;  // s
constexpr int kSwitchingEdges = 10;       // rises in that window that mean it keeps switching
constexpr auto kProbeBudget = std::chrono::seconds(5);
constexpr double kBeforeFirstFall = 0.98;  // of the first charge: a run that stops short of it
constexpr double kAfterFirstFall = 1.005;  // of the first charge: a run that surely passes it

bool KeepsSwitching(const AstableCircuit& c, const Transient& full, SimDeadline deadline,
                    Waveform& w, std::string& error) {
  const AstableParts parts = PartsOf(c);
  const bool normal = DeliveredAstable(parts, c.potSetting).oscillates;
  if (normal && !DiodeKnocksTimer(parts, c.potSetting)) return false;
  const double firstHigh = AstableFirstHigh(parts, c.potSetting);
  if (!(firstHigh > 0)) return false;
  Transient probe = full;
  probe.stop = firstHigh * kAfterFirstFall + std::min(kProbeShare * full.expected, kLongestProbe);
  const std::string pins = PinsNode(c);
  const SimDeadline budget = std::min(deadline, std::chrono::steady_clock::now() + kProbeBudget);
  std::string probeError;
  if (RunWatched(AstableNetlistToRun(c, probe), pins, kAstableWatchNode, probe.stop, budget, w, probeError)) {
    const Edges edges = OutputEdges(w.time, w.Trace(kOutNode), OutputLevel(c.supply, c.timer), 0);
    const auto after =
        std::lower_bound(edges.rises.begin(), edges.rises.end(), firstHigh * kBeforeFirstFall);
    return edges.rises.end() - after > kSwitchingEdges;
  }
  if (budget == deadline || std::chrono::steady_clock::now() < budget) {
    error = probeError;
    return false;
  }
  // The waveform up to where the switching starts, for the plot.
  Transient before = full;
  before.stop = firstHigh * kBeforeFirstFall;
  RunWatched(AstableNetlistToRun(c, before), pins, kAstableWatchNode, before.stop, deadline, w, error);
  return true;
}

}  // namespace

SwitchingCause SwitchingCauseOf(const AstableCircuit& c) {
  switch (AstableTiming(PartsOf(c), c.potSetting)) {
    case TimingCause::DiodeCapacitance: return SwitchingCause::DiodeCapacitance;
    case TimingCause::DiodeRecovery: return SwitchingCause::DiodeRecovery;
    case TimingCause::Clean: return SwitchingCause::None;
    default: return SwitchingCause::PotTooLarge;
  }
}

std::string SwitchingCauseText(const AstableCircuit& c, SwitchingCause cause) {
  const std::string lead = "the output keeps switching every fraction of a microsecond instead of timing: ";
  switch (cause) {
    case SwitchingCause::PotTooLarge: return lead + TimingCauseText(TimingCause::PotTooLarge, c.diode);
    case SwitchingCause::DiodeRecovery: return lead + TimingCauseText(TimingCause::DiodeRecovery, c.diode);
    case SwitchingCause::DiodeCapacitance:
      return lead + TimingCauseText(TimingCause::DiodeCapacitance, c.diode);
    case SwitchingCause::None: break;
  }
  return lead + "the timer answers a disturbance of pins 2 and 6 at each switching.";
}

std::optional<std::string> UnfinishedRun(const Waveform& w, double stop) {
  const double reached = w.time.empty() ? 0 : w.time.back();
  if (reached >= stop * kFinishedShare) return std::nullopt;
  std::string text = "ngspice gave up at " + Seconds(reached) + " of the " + Seconds(stop) + " run";
  const std::string why = Reason(w.log);
  return why.empty() ? text : text + ": " + why;
}

AstableRun SimulateAstable(const AstableCircuit& c, SimDeadline deadline, RunDetail detail) {
  RequireNgspice();
  const Transient t = AstableTransientFor(c, detail);
  AstableRun run;
  run.potSetting = c.potSetting;
  run.keepsSwitching = KeepsSwitching(c, t, deadline, run.waveform, run.error);
  if (run.keepsSwitching) run.switchingCause = SwitchingCauseOf(c);
  if (run.keepsSwitching || !run.error.empty()) return run;
  run.waveform = {};
  if (!RunWatched(AstableNetlistToRun(c, t), PinsNode(c), kAstableWatchNode, t.stop, deadline, run.waveform,
                  run.error))
    return run;
  run.measured = MeasureAstable(run.waveform.time, run.waveform.Trace(kOutNode),
                                OutputLevel(c.supply, c.timer), kGlitchShare * t.expected);
  return run;
}

MonostableRun SimulateMonostable(const MonostableCircuit& c, SimDeadline deadline, RunDetail detail) {
  RequireNgspice();
  const Transient t = MonostableTransientFor(c, detail);
  MonostableRun run;
  run.potSetting = c.potSetting;
  run.triggerAt = t.triggerAt;
  if (!RunWatched(MonostableNetlistToRun(c, t), PinsNode(c), kMonostableWatchNode, t.stop, deadline,
                  run.waveform, run.error))
    return run;
  run.pulse = MeasurePulse(run.waveform.time, run.waveform.Trace(kOutNode),
                           OutputLevel(c.supply, c.timer), t.triggerAt, kGlitchShare * t.expected);
  return run;
}

HeldTriggerRun SimulateHeldTrigger(const MonostableCircuit& c, double width, SimDeadline deadline) {
  RequireNgspice();
  const Transient t = HeldTriggerTransient(c, width);
  HeldTriggerRun run;
  run.width = width;
  run.triggerAt = t.triggerAt;
  if (!Run(MonostableNetlistToRun(c, t), {kOutNode, kCapacitorNode, kTriggerNode}, t.stop,
           deadline, run.waveform, run.error))
    return run;
  const double release = t.triggerAt + t.triggerWidth;
  run.pulse = MeasurePulse(run.waveform.time, run.waveform.Trace(kOutNode),
                           OutputLevel(c.supply, c.timer), t.triggerAt, kGlitchShare * t.expected);
  run.pin2Lowest = Lowest(run.waveform, kTriggerNode, t.triggerAt, release);
  run.pin2Highest = Highest(run.waveform, kTriggerNode, release);
  return run;
}

AstableRun SimulateAstable(const AstableCircuit& c, double) {
  return SimulateAstable(c, SimDeadlineAfter(kDefaultSimTimeout));
}

MonostableRun SimulateMonostable(const MonostableCircuit& c, double) {
  return SimulateMonostable(c, SimDeadlineAfter(kDefaultSimTimeout));
}

std::optional<AstableMeasurement> SimulateDatasheetAstable(const DatasheetAstable& c) {
  const double expectedPeriod = 0.693 * (c.ra + 2 * c.rb) * c.c;
  const Transient t = AstableTransient(expectedPeriod);
  const Waveform w = RunNgspice(WriteDatasheetAstableNetlist(c, t), {kOutNode});
  if (const auto unfinished = UnfinishedRun(w, t.stop)) throw SimulationError(*unfinished);
  return MeasureAstable(w.time, w.Trace(kOutNode), OutputLevel(c.supply, c.timer),
                        kGlitchShare * expectedPeriod);
}

std::optional<PulseMeasurement> SimulateDatasheetMonostable(const DatasheetMonostable& c) {
  const Transient t = MonostableTransient(1.1 * c.r * c.c);
  const Waveform w = RunNgspice(WriteDatasheetMonostableNetlist(c, t), {kOutNode});
  if (const auto unfinished = UnfinishedRun(w, t.stop)) throw SimulationError(*unfinished);
  return MeasurePulse(w.time, w.Trace(kOutNode), OutputLevel(c.supply, c.timer), t.triggerAt,
                      kGlitchShare * 1.1 * c.r * c.c);
}

}  // namespace trilloben
