// The PWM circuit, the usual LED dimmer and motor speed control: R1 from
// the rail to pin 7 and the pot R3's wiper; from the wiper, the track's
// end 1 through D1 (anode on the track) to pins 2 and 6, and its end 2
// through R2 and D2 (cathode towards the track) from them; C1 from pins 2
// and 6 to ground, C2 on pin 5. C1 charges through R1, the wiper's share of
// the track towards end 1 and D1, and discharges through D2, R2 and the
// rest of the track into pin 7, so turning the pot moves resistance from
// one half to the other: the duty follows it and the period hardly moves.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/parts.h"
#include "analysis/warnings.h"
#include "bom/bom.h"
#include "circuits/circuit.h"
#include "circuits/tool/simulation.h"
#include "circuits/tool/stock.h"
#include "circuits/tool/words.h"
#include "circuits/tool/timing.h"
#include "schematic/schematic.h"
#include "sim/netlist.h"
#include "spread/spread.h"

namespace trilloben {

struct PwmParts {
  double r1 = 0;   // ohms, rail to pin 7
  double pot = 0;  // R3's whole track
  double r2 = 0;   // in the discharge path
  double c = 0;    // C1, farads
  double cv = 10e-9;  // C2 on pin 5
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
  DiodeKind diode = DiodeKind::D1N4148;  // D1 and D2
  // The timer's and the diode's figures; none: the family's typical ones.
  std::optional<ModelFigures> figures = std::nullopt;
};

// `setting`: the share of the track between the wiper and end 1, 0 to 1;
// the duty is least at 0 and most at 1.
AstableFigures DeliveredPwm(const PwmParts& parts, double setting);

struct PwmAsk {
  double frequency = 0;  // Hz, with the wiper halfway
  double leastDuty = 0.1;  // at setting 0
  double mostDuty = 0.9;   // at setting 1
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
  ToolStock stock;
  // The pots to choose from: 1, 2 and 5 of each decade, 1 kOhm to 1 MOhm.
  std::vector<double> pots = {1e3, 2e3, 5e3, 10e3, 20e3, 50e3, 100e3, 200e3, 500e3, 1e6};
};

std::optional<PwmParts> DesignPwm(const PwmAsk& ask);
// The design and its search's runners-up, best first, `count` at most.
std::vector<PwmParts> DesignPwms(const PwmAsk& ask, std::size_t count);

// R1, R2, R3, C1, C2, D1, D2, IC1, Vcc.
std::vector<BomPart> PwmRows(const PwmParts& parts);
// At `setting`, the netlist's parameter `pot`.
std::string PwmNetlist(const PwmParts& parts, double setting);
Transient PwmTransient(const PwmParts& parts, double setting);
// Its schematic from the parts' texts alone, as the circuits' table draws it.
Drawing PwmDrawing(const DrawingParts& parts);

// --simulate's run and --plot's at `setting` (as the datasheet astable's).
SimulationRow PwmSimulated(const PwmParts& parts, double setting, SimDeadline deadline);
PlotRun PwmPlot(const PwmParts& parts, double setting, SimDeadline deadline);

inline constexpr ToolCircuitWords kPwmWords{
    "pwm",
    "the PWM dimmer and motor control: a pot between two steering diodes sets the duty, the frequency hardly moves",
    "trilloben design pwm --frequency 1k --least-duty 5 --most-duty 95",
    "R1 3.4 kΩ, R2 3.32 kΩ, the pot R3 50 kΩ, C1 22 nF, D1 and D2 1N4148: 1.00 to 1.02 kHz, a duty of 6.1 % "
    "to 93.8 % from end to end"};

// The settings it is judged and spread at: the pot's two ends and halfway.
inline constexpr std::array<double, 3> kPwmSettings{0.0, 0.5, 1.0};
// Its warnings and its spread at kPwmSettings (as the datasheet astable's).
// `asked`: the figure designed for, 0 for given parts.
std::vector<Warning> PwmWarnings(const PwmParts& parts, double asked = 0);
Spread PwmSpread(const PwmParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                 std::span<const double> settings = kPwmSettings);
Leakage PwmLeakage(const PwmParts& parts, CapacitorKind kind, double ratedVolts);

// Its row of the circuits' table.
CircuitKind PwmKind();

}  // namespace trilloben
