/*
 * Runs the drawn monostable in ngspice and measures the pulse on its output, once for a short
 * press and once for a held one. Each run takes its time settings from netlist.cpp, writes the
 * netlist with them and measures from the moment of the press. A failed run comes back early with
 * its error and no pulse.
 */
#include "circuits/monostable/runs.h"

namespace trilloben {

MonostableRun SimulateMonostable(const MonostableCircuit& c, SimDeadline deadline, RunDetail detail) {
  RequireNgspice();
  const Transient t = MonostableTransientFor(c, detail);
  MonostableRun run;
  run.potSetting = c.potSetting;
  run.triggerAt = t.triggerAt;
  if (!RunWatched(MonostableNetlistToRun(c, t), PinsNode(c), kMonostableWatchNode, t.stop, deadline,
                  run.waveform, run.error))
    return run;
  // The glitch limit is a share of the expected pulse, so it scales with the parts.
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
  if (!RunToStop(MonostableNetlistToRun(c, t), {kOutNode, kCapacitorNode, kTriggerNode}, t.stop,
                 deadline, run.waveform, run.error))
    return run;
  // Uses the width in the netlist, which for a very short press is kShortestTrigger and not the
  // `width` asked for.
  const double release = t.triggerAt + t.triggerWidth;
  run.pulse = MeasurePulse(run.waveform.time, run.waveform.Trace(kOutNode),
                           OutputLevel(c.supply, c.timer), t.triggerAt, kGlitchShare * t.expected);
  run.pin2Lowest = LowestBetween(run.waveform, kTriggerNode, t.triggerAt, release);
  run.pin2Highest = HighestAfter(run.waveform, kTriggerNode, release);
  return run;
}

MonostableRun SimulateMonostable(const MonostableCircuit& c, double) {
  return SimulateMonostable(c, SimDeadlineAfter(kDefaultSimTimeout));
}

}  // namespace trilloben
