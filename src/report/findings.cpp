#include <algorithm>

#include "circuits/circuits.h"
#include "report/format.h"
#include "text/notation.h"
#include "text/plain.h"

namespace trilloben {
namespace {

// What the numbers mean, in a hobbyist's words.
// What the held trigger did, in a sentence.
std::string HeldFinding(const HeldTrigger& held, double asked, double supply) {
  const std::string press = "Held for " + WithUnit(held.width, "s") + ", the trigger ";
  if (!held.error.empty()) return press + "run could not be simulated: " + held.error;
  if (!held.worked) return press + "gave no output pulse in the simulation.";
  std::string said = press + "gives a pulse of " + WithUnit(held.pulse, "s");
  if (asked > 0 && held.pulse > asked * 1.1)
    said += ", longer than the " + WithUnit(asked, "s") + " designed: while pin 2 is held low the pulse cannot end";
  else
    said += ", as designed";
  said += ". When the press ends, pin 2 rises to " + FigureText(held.pin2Highest, "V", 3);
  return said + (held.pin2Highest > supply * 1.05
                     ? ", above the " + FigureText(supply, "V") + " supply, which pin 2 is not rated for."
                     : ".");
}

}  // namespace

std::vector<std::string> Findings(const Study& r, const Simulation& sim) {
  std::vector<std::string> said;
  std::vector<const SimulationRow*> worked;
  for (const SimulationRow& row : sim.rows) {
    const std::string at = PotShown(r) ? "With " + SettingOf(r, row.pot) + " of its track " : "In the simulation ";
    if (row.worked) worked.push_back(&row);
    else if (!row.error.empty())
      said.push_back(at + "the simulator failed, so this says nothing about the circuit: " + row.error);
    else if (row.keepsSwitching)
      said.push_back(at + row.switching);
    else
      said.push_back(at + std::string(r.kind->words.notSimulatedFinding));
  }
  if (sim.held) said.push_back(HeldFinding(*sim.held, sim.asked, sim.supply));
  if (worked.empty()) return said;
  if (!(sim.asked > 0)) {
    // Given parts: nothing was asked, so the findings say what came out.
    double lo = worked.front()->measured, hi = lo;
    for (const SimulationRow* row : worked) {
      lo = std::min(lo, row->measured);
      hi = std::max(hi, row->measured);
    }
    const std::string unit(r.kind->figure.unit);
    said.push_back("In the simulation these parts give " + WithUnit(lo, unit) +
                   (lo == hi ? "" : " to " + WithUnit(hi, unit)) + ".");
    return said;
  }
  r.kind->findings({sim.asked, r.fit ? r.fit->duty : std::nullopt, r.analysed, r.hasPot}, worked, said);
  int glitches = 0;
  for (const SimulationRow* row : worked) glitches += row->glitches;
  bool slowDiode = false;
  for (const Warning& w : r.warnings) slowDiode = slowDiode || w.code == WarningCode::SlowDiode;
  if (glitches > 0)
    said.push_back("The output also shows short spikes at its switching edges (" +
                   std::to_string(glitches) + " in the runs), each shorter than a fiftieth of the " +
                   std::string(r.kind->figure.span) +
                   "; a counter fed from Out may count them." +
                   (slowDiode ? " They come from the " + std::string(Diode(r.parts.diode).name) +
                                    "'s slow reverse recovery; " +
                                    (r.parts.diode == DiodeKind::D1N4148
                                         ? "a circuit without the diode (--diode none) does not make them."
                                         : "a fast diode such as the 1N4148 (--diode 1N4148) does not make them.")
                              : ""));
  if (r.analysed)
    said.push_back("These are the simulated circuit's facts for the parts given.");
  else if (r.fit)
    said.push_back("These are the simulated facts of the fitted parts; the program's own "
                   "design is listed beside them unchanged.");
  else
    said.push_back("The design itself is left as the program makes it; these are the "
                   "simulated circuit's facts, not changes to it.");
  return said;
}

// Where the panel's figure and what the parts give part ways, in one sentence.
std::string DeliveredSummary(const Study& r) {
  const Delivered& d = r.delivered;
  std::vector<const DeliveredRun*> working;
  for (const DeliveredRun& run : d.runs)
    if (run.works) working.push_back(&run);
  const std::string what(r.kind->figure.word), unit(r.kind->figure.unit);
  if (working.empty()) return std::string(r.kind->words.noneOnTrack);
  double lo = working.front()->value, hi = lo;
  for (const DeliveredRun* run : working) {
    lo = std::min(lo, run->value);
    hi = std::max(hi, run->value);
  }
  const std::string range = WithUnit(lo, unit) + (lo == hi ? "" : " to " + WithUnit(hi, unit));
  if (!PotShown(r)) {
    if (!d.asked) return "These parts give " + range + ".";
    return "Asked for " + WithUnit(*d.asked, unit) + ", these parts give " + range + " (" + Ratio(lo / *d.asked) +
           " times what was asked).";
  }
  if (!d.asked) return "These parts give " + range + " over R3's track.";
  const std::string asked = WithUnit(*d.asked, unit);
  std::string said = "The panel shows the " + what + " asked, " + asked + "; these parts give " +
                     range + " over R3's track";
  if (*d.asked >= lo * 0.999 && *d.asked <= hi * 1.001) return said + ", so R3 can set it.";
  const std::string low = Ratio(lo / *d.asked), high = Ratio(hi / *d.asked);
  return said + " (" + low + (low == high ? "" : " to " + high) +
         " times what was asked), so R3 cannot reach it.";
}

std::string TimerChangeText(const Study& r, const TimerChange& c) {
  const std::string from(Timer(c.from).name), to(Timer(c.to).name);
  return "Timer: a " + to + " in place of the " + from + ", as no --timer was given: " +
         (c.fromRatio ? "the " + from + "'s best parts leak " + PercentText(*c.fromRatio, 2) +
                            " of the current charging " + std::string(r.kind->words.timingCapacitor) +
                            " near two-thirds of the supply"
                      : "no parts on the " + from + " deliver the ask") +
         ", the " + to + "'s " + PercentText(c.toRatio, 2) + ", under the 1 % a long delay keeps to. --timer " +
         from + " keeps it.";
}

// A design of the program's own that misses what was asked by more than its
// tolerance class anywhere on R3's track: the closing line names the fit.
std::optional<std::string> FitHint(const Study& r) {
  const Delivered& d = r.delivered;
  if (r.fit || r.analysed || r.kind->fit == nullptr || !d.asked || !(*d.asked > 0)) return std::nullopt;
  double lo = 0, hi = 0;
  bool any = false;
  for (const DeliveredRun& run : d.runs) {
    if (!run.works) continue;
    lo = any ? std::min(lo, run.value) : run.value;
    hi = any ? std::max(hi, run.value) : run.value;
    any = true;
  }
  const double tolerance = r.design.toleranceClass / 100.0;
  if (any && *d.asked >= lo * (1 - tolerance) && *d.asked <= hi * (1 + tolerance)) return std::nullopt;
  return "This design misses what was asked by more than its " + Plain(r.design.toleranceClass) +
         " % class; add --fit to choose standard values for the same circuit that deliver it.";
}

}  // namespace trilloben
