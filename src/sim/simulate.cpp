#include "sim/simulate.h"

namespace trilloben {

AstableRun SimulateAstable(const AstableCircuit& c, double askedFrequency) {
  const Transient t = AstableTransient(1 / askedFrequency);
  AstableRun run;
  run.potSetting = c.potSetting;
  run.waveform =
      RunNgspice(WriteAstableNetlist(c, t), {kOutNode, kCapacitorNode, kAstableWatchNode});
  run.measured = MeasureAstable(run.waveform.time, run.waveform.Trace(kOutNode),
                                OutputLevel(c.supply), kGlitchShare / askedFrequency);
  return run;
}

MonostableRun SimulateMonostable(const MonostableCircuit& c, double askedPulse) {
  const Transient t = MonostableTransient(askedPulse);
  MonostableRun run;
  run.potSetting = c.potSetting;
  run.triggerAt = t.triggerAt;
  run.waveform =
      RunNgspice(WriteMonostableNetlist(c, t), {kOutNode, kCapacitorNode, kMonostableWatchNode});
  run.pulse = MeasurePulse(run.waveform.time, run.waveform.Trace(kOutNode), OutputLevel(c.supply),
                           t.triggerAt, kGlitchShare * askedPulse);
  return run;
}

std::optional<AstableMeasurement> SimulateDatasheetAstable(const DatasheetAstable& c) {
  const double expectedPeriod = 0.693 * (c.ra + 2 * c.rb) * c.c;
  const Waveform w = RunNgspice(WriteDatasheetAstableNetlist(c, AstableTransient(expectedPeriod)),
                                {kOutNode});
  return MeasureAstable(w.time, w.Trace(kOutNode), OutputLevel(c.supply),
                        kGlitchShare * expectedPeriod);
}

std::optional<PulseMeasurement> SimulateDatasheetMonostable(const DatasheetMonostable& c) {
  const Transient t = MonostableTransient(1.1 * c.r * c.c);
  const Waveform w = RunNgspice(WriteDatasheetMonostableNetlist(c, t), {kOutNode});
  return MeasurePulse(w.time, w.Trace(kOutNode), OutputLevel(c.supply), t.triggerAt,
                      kGlitchShare * 1.1 * c.r * c.c);
}

}  // namespace trilloben
