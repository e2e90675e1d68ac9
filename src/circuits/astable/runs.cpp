#include "circuits/astable/runs.h"

#include <algorithm>
#include <chrono>

namespace trilloben {

namespace {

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
  run.measured = MeasureOscillation(run.waveform.time, run.waveform.Trace(kOutNode),
                                OutputLevel(c.supply, c.timer), kGlitchShare * t.expected);
  return run;
}

AstableRun SimulateAstable(const AstableCircuit& c, double) {
  return SimulateAstable(c, SimDeadlineAfter(kDefaultSimTimeout));
}

}  // namespace trilloben
