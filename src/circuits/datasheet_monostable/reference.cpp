#include "circuits/datasheet_monostable/reference.h"

#include "circuits/drawn/netlist.h"
#include "sim/simulate.h"

namespace trilloben {

std::string WriteDatasheetMonostableNetlist(const DatasheetMonostable& c, const Transient& t) {
  return NetLine("* datasheet 555 monostable") + NetModels(c.timer, DiodeKind::None, std::nullopt, t.maxStep) +
         NetSupply(c.supply) + NetTriggerPulse("trig", c.supply, t) +
         NetElement("R", "vcc", kCapacitorNode, c.r, "rail to pins 6 and 7") +
         NetCapacitor("C", kCapacitorNode, "0", c.c, 0, "timing capacitor to ground") +
         NetControlCapacitor("CC", 1e-8, c.supply) + NetTimer(c.timer, "trig", kCapacitorNode, kCapacitorNode) +
         NetAnalysis(t) + NetLine(".end");
}

std::optional<PulseMeasurement> SimulateDatasheetMonostable(const DatasheetMonostable& c) {
  const Transient t = PulseTransient(1.1 * c.r * c.c);
  const Waveform w = RunNgspice(WriteDatasheetMonostableNetlist(c, t), {kOutNode});
  if (const auto unfinished = UnfinishedRun(w, t.stop)) throw SimulationError(*unfinished);
  return MeasurePulse(w.time, w.Trace(kOutNode), OutputLevel(c.supply, c.timer), t.triggerAt,
                      kGlitchShare * 1.1 * c.r * c.c);
}

}  // namespace trilloben
