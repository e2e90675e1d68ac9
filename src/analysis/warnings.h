// Warnings about a design or a set of parts: each a stable code and one
// plain sentence. The limits follow the chosen timer's datasheet. A warning
// never stops anything; the caller prints them all.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/parts.h"

namespace trilloben {

enum class WarningCode {
  Above100kHz,          // the entry form's own advice
  FrequencyAboveLimit,  // faster than the timer is good for
  PulseBelowLimit,      // shorter than the timer can time
  ResistorBelow1k,      // pin 7 sinks a lot, its own resistance skews the timing
  ResistorAboveLimit,   // the timer's input current no longer negligible
  CapacitorAbove1000u,  // electrolytic leakage
  CapacitorBelow100p,   // strays and pin capacitance
  HeldTrigger,          // the coupling network holds pin 2 low longer than the pulse
  SupplyOutsideTimer,   // outside the timer's supply range
  SlowDiode,            // the diode's reverse recovery disturbs the switching
  CapacitorLeakage,     // the leakage takes more than 1 % of the charging current
  NeverTimesOut,        // the leakage takes all of it
  SlowRecovery,         // the monostable needs longer than its pulse before the next trigger
  UnstableTiming,       // a setting of R3 where the circuit does not time cleanly
  SensitiveTiming,      // a knife edge: small moves of the diode or the parasitics move it much
  TriggerAboveSupply,   // the monostable's release kicks pin 2 above the supply
};

// "above-100khz", "frequency-above-limit", ...
std::string_view WarningCodeName(WarningCode code);

struct Warning {
  WarningCode code;
  std::string text;  // one sentence, ending with a full stop
};

// The checks every circuit's warnings are made of; each adds its warning
// to `out` when it stands.
void CheckSupply(std::vector<Warning>& out, const TimerData& timer, double supply);
struct NamedPart {
  std::string_view name;
  double value;
};
void CheckSmallResistors(std::vector<Warning>& out, std::initializer_list<NamedPart> parts);
// `total` the resistance pin 6's current flows through, `names` its parts ("R1 + R2").
void CheckLargeTiming(std::vector<Warning>& out, const TimerData& timer, double supply, double total,
                      std::string_view names);
void CheckCapacitor(std::vector<Warning>& out, std::string_view name, double farads);
void CheckFrequency(std::vector<Warning>& out, TimerFamily timer, double fastest);
// Nothing for a pulse that is not finite.
void CheckPulse(std::vector<Warning>& out, TimerFamily timer, double shortest);

// A press as long as the one --simulate holds by default: what the
// release kick is judged at.
inline constexpr double kUsualPress = 50e-3;  // s
// A knife edge: the timing moves by more than this share for a diode drop
// kSensitiveDrop off, or any parasitic kSensitiveShare off its typical.
inline constexpr double kSensitiveMove = 0.10;
inline constexpr double kSensitiveDrop = 0.05;   // V
inline constexpr double kSensitiveShare = 0.5;

// The figures moved one at a time, each by what a knife edge is judged
// at: the diode's drop either way, and each parasitic by half its typical
// either way.
std::array<ModelFigures, 10> NudgedFigures(const ModelFigures& figures);

// The settings of R3 where the circuit does not time cleanly, each with
// its cause; and those where it stands on a knife edge (`diode`: the
// circuit has one whose drop counts).
void CheckUnstable(std::vector<Warning>& out, const std::vector<std::pair<double, std::string>>& bad);
void CheckSensitive(std::vector<Warning>& out, const std::vector<double>& pots, bool diode);

// A warning's figure with an SI prefix and its unit, three significant
// figures: "37 ms".
std::string WarningFigure(double value, std::string_view unit);
void AddWarning(std::vector<Warning>& out, WarningCode code, std::string text);

// The largest timing resistance (R1 + R2 + R3, or R1 + R3) the timer's
// threshold current allows at this supply.
double LargestTimingResistance(TimerFamily timer, double supply);

// True when the diode's transit time passes a hundredth of `period`: its
// stored charge then takes a visible share of each discharge. The finer
// test, for given parts, is the drawn astable's DiodeRecoveryTrips.
bool DiodeTooSlow(DiodeKind diode, double period);

}  // namespace trilloben
