// The timer families and the diodes the circuits can be built with, as data
// from their datasheets. Each figure names its source beside it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace trilloben {

enum class TimerFamily { NE555, TLC555, ICM7555 };
enum class DiodeKind { D1N4001, D1N4148, None };

struct TimerData {
  TimerFamily family;
  std::string_view name;
  bool cmos;
  double supplyMin;          // V
  double supplyMax;          // V
  double outputHighDrop;     // V under the supply at a light load
  double outputLow;          // V over ground while the output is low
  // Pin 7 while the output is low: its saturation voltage in series with
  // its on-resistance.
  double dischargeSaturation;  // V
  double dischargeOn;          // ohms
  // Input currents, typical and the datasheet's maximum. Pin 6's flows in
  // all through the timing; pin 2's only while pin 2 is under the trigger
  // level (its comparator's input stage is off above it).
  double thresholdCurrent;     // A into pin 6, typical
  double thresholdCurrentMax;  // A
  double triggerCurrent;       // A out of pin 2, typical
  double triggerCurrentMax;    // A
  double pinCapacitance;       // F from each of pins 2 and 6 to ground, typical
  double responseTime;       // s from a comparator crossing to the output and pin 7 switching, typical
  double frequencyLimit;     // Hz, the fastest astable the datasheet promises
  double shortestPulse;      // s, the shortest monostable pulse its timing is good for
};

struct DiodeData {
  DiodeKind kind;
  std::string_view name;     // as the command line spells it
  std::string_view model;    // the SPICE model's name; empty for none
  // The junction's Shockley relation with series resistance, as its SPICE
  // model: V = n Vt ln(1 + I / Is) + I Rs (with no recombination current).
  double saturationCurrent;  // A
  double emission;           // n
  double seriesResistance;   // ohms
  // Its recombination current at low forward currents,
  // ISR (e^(V / (NR Vt)) - 1), beside the Shockley current.
  double recombinationCurrent;   // A, ISR; 0 where the model gives none
  double recombinationEmission;  // NR
  double transitTime;        // s, what sets the reverse recovery
  double recoveryTime;       // s, the datasheet's reverse recovery time
  // Junction capacitance CJO / (1 + V / VJ)^M at V volts reversed.
  double junctionCapacitance;  // F, CJO
  double junctionPotential;    // V, VJ
  double gradingExponent;      // M
  std::string_view spiceRest;  // the model's other parameters, as SPICE writes them
};

// The spread the timing must hold across, the same for every family: the
// datasheets give no comparator delay and no pin capacitance, so the model
// takes the range that DIP-8 timers of all three kinds show on the bench.
inline constexpr double kFastestResponse = 50e-9;   // s
inline constexpr double kSlowestResponse = 200e-9;  // s
inline constexpr double kLeastPinCapacitance = 2e-12;  // F per pin
inline constexpr double kMostPinCapacitance = 10e-12;  // F per pin
// The diode's stored charge at the slow end of its spread (TT twice the
// model's: the published models are fitted to fast samples).
inline constexpr double kSlowestTransitScale = 2;

// The figures one evaluation of the circuit runs on: a timer's and a
// diode's typical figures, or a corner of their spread.
struct ModelFigures {
  double response = 0;          // s
  double pinCapacitance = 0;    // F per pin (2 and 6)
  double thresholdCurrent = 0;  // A into pin 6
  double triggerCurrent = 0;    // A out of pin 2 while it is under the trigger level
  double transitScale = 1;      // the diode's transit time, times its model's
  double dropShift = 0;         // V added to the diode's forward drop
};

// The typical figures of a family (with its diode's own).
ModelFigures TypicalFigures(TimerFamily timer);
// The corners of the spread: response, pin capacitance, input currents
// (typical or maximum) and the diode's recovery, each at either end.
inline constexpr std::size_t kSpreadCornerCount = 16;
using SpreadCornerList = std::array<ModelFigures, kSpreadCornerCount>;
SpreadCornerList SpreadCorners(TimerFamily timer);
// The same figures with every parasitic at its maximum and the others typical.
ModelFigures MaximumParasitics(TimerFamily timer);

// The thermal voltage kT/q at the simulator's default 27 degrees C.
inline constexpr double kThermalVoltage = 0.025865;

const TimerData& Timer(TimerFamily family);
const DiodeData& Diode(DiodeKind kind);
std::span<const TimerData> Timers();
std::span<const DiodeData> Diodes();

// Names as the command line takes them, matched without regard to case.
std::optional<TimerFamily> TimerNamed(std::string_view name);
std::optional<DiodeKind> DiodeNamed(std::string_view name);

// The voltage across the diode carrying `current` amperes forward.
double DiodeDrop(const DiodeData& d, double current);
// Its saturation current with the drop shifted by `volts`, and its
// recombination current likewise.
double ShiftedSaturation(const DiodeData& d, double volts);
double ShiftedRecombination(const DiodeData& d, double volts);

// The diode's reverse recovery as every text quotes it: the datasheet's
// trr.
double RecoveryFigure(DiodeKind kind);

// Its capacitance with `volts` across it in reverse.
double DiodeCapacitance(const DiodeData& d, double volts);

}  // namespace trilloben
