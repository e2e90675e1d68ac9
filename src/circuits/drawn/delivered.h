// What the drawn circuits' delivered relations share: the trip points, the
// pot's share in circuit, what pin 7 holds while the output is low, why a
// setting does not time cleanly, and the settings every block shows.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "analysis/parts.h"

namespace trilloben {

// The comparators trip at these shares of the supply.
inline constexpr double kDrawnThreshold = 2.0 / 3.0;
inline constexpr double kDrawnTrigger = 1.0 / 3.0;
// Resistances the formulas divide by are kept above this.
inline constexpr double kDrawnLeastOhms = 1e-3;

// R3's share of its track in circuit: the setting held to 0 ... 1, and 0
// for a setting that is not a number. Inline, as the relations they serve:
// a fit calls them for every candidate.
inline double InCircuit(double track, double setting) {
  const double share = std::isnan(setting) ? 0 : std::clamp(setting, 0.0, 1.0);
  return std::max(track * share, kDrawnLeastOhms);
}

// What pin 7 holds node A at while the output is low, and the resistance
// behind it: R1 from the rail against the switch's saturation and
// on-resistance.
inline void DrawnDischargeSource(const TimerData& t, double r1, double supply, double& v0, double& r0) {
  const double rd = t.dischargeOn;
  v0 = (supply * rd + t.dischargeSaturation * r1) / (r1 + rd);
  r0 = r1 * rd / (r1 + rd);
}

// Why a setting does not time cleanly: one output rise and one fall a
// period (or one pulse a press), with no lock-up and no spike.
enum class TimingCause {
  Clean,
  PotTooLarge,       // R3 so large against R2 that pins 2 and 6 jump past both trip points
  NoDischarge,       // pin 7 cannot pull pins 2 and 6 down to the trigger level
  DiodeRecovery,     // the diode's stored charge drags pins 2 and 6 down as pin 7 falls
  DiodeCapacitance,  // its capacitance carries pin 7's fall across to pins 2 and 6
  InputCurrent,      // the timing current does not outrun pin 6's input current
  NoPulse,           // the monostable's pins 6 and 7 start at or above the threshold
};

// The cause in one plain sentence, naming the remedy.
std::string TimingCauseText(TimingCause cause, DiodeKind diode);

// The settings of R3 every delivered block shows.
inline constexpr std::array<double, 3> kPotSettings{0, 0.5, 1};

}  // namespace trilloben
