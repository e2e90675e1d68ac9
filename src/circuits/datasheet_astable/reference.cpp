/*
 * Simulates the bare RA, RB and C astable and measures its output. The ideal period sets the
 * length of the run and the shortest feature that counts, and a run that stops early throws before
 * anything is measured.
 */
#include "circuits/datasheet_astable/reference.h"

#include "circuits/drawn/netlist.h"
#include "sim/simulate.h"

namespace trilloben {

std::string WriteDatasheetAstableNetlist(const DatasheetAstable& c, const Transient& t) {
  return NetLine("* datasheet 555 astable") + NetModels(c.timer, DiodeKind::None, std::nullopt, t.maxStep) +
         NetSupply(c.supply) + NetElement("RA", "vcc", "dis", c.ra, "rail to pin 7") +
         NetElement("RB", "dis", kCapacitorNode, c.rb, "pin 7 to pins 2 and 6") +
         NetCapacitor("C", kCapacitorNode, "0", c.c, 0, "timing capacitor to ground") +
         NetControlCapacitor("CC", 1e-8, c.supply) + NetTimer(c.timer, kCapacitorNode, kCapacitorNode, "dis") +
         NetAnalysis(t) + NetLine(".end");
}

std::optional<OscillationMeasurement> SimulateDatasheetAstable(const DatasheetAstable& c) {
  // C charges through RA + RB but discharges through RB alone, so RB counts twice; 0.693 is ln 2.
  // With 1 kΩ, 10 kΩ and 10 nF the period is about 146 µs.
  const double expectedPeriod = 0.693 * (c.ra + 2 * c.rb) * c.c;
  const Transient t = OscillationTransient(expectedPeriod);
  const Waveform w = RunNgspice(WriteDatasheetAstableNetlist(c, t), {kOutNode});
  if (const auto unfinished = UnfinishedRun(w, t.stop)) throw SimulationError(*unfinished);
  return MeasureOscillation(w.time, w.Trace(kOutNode), OutputLevel(c.supply, c.timer), kGlitchShare * expectedPeriod);
}

}  // namespace trilloben
