#include "analysis/parts.h"

#include <array>
#include <algorithm>
#include <cmath>

#include "host/no_case.h"

namespace trilloben {

namespace {

// Sources: NE555: Texas Instruments SLFS022 (NA555/NE555/SA555/SE555),
// "Electrical Characteristics" and "Switching Characteristics", typical
// values at 25 degrees C unless a maximum is said. TLC555: Texas
// Instruments SLFS043 (TLC555) and SLFS078 (TLC555-Q1). ICM7555: Renesas
// (formerly Intersil) FN2867 (ICM7555/ICM7556).
constexpr std::array<TimerData, 3> kTimers{{
    {TimerFamily::NE555, "NE555", false,
     4.5, 16,   // recommended supply, NE555: 4.5 V to 16 V
     1.7,       // VOH 13.3 V at VCC = 15 V, IOH = -100 mA: 1.7 V under the rail
     0.1,       // VOL 0.1 V typical at VCC = 15 V, IOL = 10 mA
     0.05, 10,  // discharge switch on-state: about 0.15 V at 10 mA, typical; a bipolar
                // switch, so taken as 50 mV of saturation and 10 ohms
     30e-9, 250e-9,   // threshold current: 30 nA typical, 250 nA maximum
     0.5e-6, 2e-6,    // trigger current at 0 V: 0.5 uA typical, 2 uA maximum (NE555)
     5e-12,     // no datasheet figure: a DIP-8 pin with its transistor base, 2 to 10 pF
     100e-9,    // output pulse rise and fall times: 100 ns each
     100e3,     // TI's parametric table gives 0.1 MHz as the NE555's maximum frequency
     10e-6},    // turn-off time under 2 us (LM555/NE555 features): a shorter pulse is mostly that
    {TimerFamily::TLC555, "TLC555", true,
     2, 15,     // VDD 2 V to 15 V
     0.2,       // VOH 4.8 V at VDD = 5 V, IOH = -1 mA
     0.1,       // VOL about 0.1 V at VDD = 5 V, IOL = 3.2 mA
     0, 15,     // discharge switch on-state: 0.15 V at IOL = 10 mA, VDD = 5 V; a MOS switch,
                // so a resistance alone
     10e-12, 150e-12,  // threshold current: 10 pA typical; 150 pA taken as its maximum at 25 C
     10e-12, 150e-12,  // trigger current: 10 pA typical, as the threshold's
     5e-12,     // no datasheet figure: a DIP-8 pin with its MOS gate, 2 to 10 pF
     180e-9,    // the fmax test (RA 470, RB 200, CT 200 pF: 0.12 us of RC time) runs at
                // 2.1 MHz typical, a 0.48 us period: about 180 ns per switching
     1.2e6,     // fmax in astable mode: 1.2 MHz minimum, 2.1 MHz typical
     1e-6},     // about two half periods at fmax; shorter pulses are the timer's own delay
    {TimerFamily::ICM7555, "ICM7555", true,
     2, 18,     // guaranteed supply voltage range 2 V to 18 V
     0.3,       // output high within a few tenths of a volt of VDD at 1 mA
     0.1,       // output low within about 0.1 V of ground at a few mA
     0, 20,     // discharge output: about 0.2 V at 10 mA; a MOS switch
     20e-12, 10e-9,   // "extremely low input currents": 20 pA typical; no maximum is given,
                      // 10 nA (the leakage the datasheet allows its other pins) is taken
     20e-12, 10e-9,   // trigger current: as the threshold's
     5e-12,     // no datasheet figure: a DIP-8 pin with its MOS gate, 2 to 10 pF
     200e-9,    // "high speed operation: 1 MHz" leaves about 200 ns per switching
     1e6,       // 1 MHz
     1e-6}}};   // as the TLC555: about two half periods at its top frequency

// The diodes' figures are their widely published SPICE models (the
// parameters the simulation uses too) and their datasheets' reverse
// recovery times.
constexpr std::array<DiodeData, 3> kDiodes{{
    {DiodeKind::D1N4001, "1N4001", "D1N4001",
     14.11e-9, 1.984, 33.89e-3,  // IS, N, RS of the published 1N4001 model
     0, 2,                       // no ISR in that model
     5.7e-6,                     // TT of that model
     2e-6,                       // 1N4001 datasheets (Vishay, Diodes Inc.): trr about 2 us
     25.89e-12, 0.3245, 0.44,    // CJO, VJ, M of that model (datasheets: 15 pF at 4 V, 1 MHz)
     "IKF=94.81 XTI=3 EG=1.11 FC=0.5 BV=50 IBV=10u"},
    {DiodeKind::D1N4148, "1N4148", "D1N4148",
     2.682e-9, 1.836, 0.5664,    // IS, N, RS of the published 1N4148 model
     1.565e-9, 2,                // ISR, NR of that model: a fifth of the current at 1 mA
     11.54e-9,                   // TT of that model
     4e-9,                       // 1N4148 datasheets: trr at most 4 ns
     4e-12, 0.5, 0.3333,         // CJO, VJ, M of that model (datasheets: 4 pF at 0 V)
     "IKF=44.17m XTI=3 EG=1.11 FC=0.5 BV=100 IBV=100u"},
    {DiodeKind::None, "none", "", 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, ""}}};

}  // namespace

const TimerData& Timer(TimerFamily family) {
  for (const TimerData& t : kTimers)
    if (t.family == family) return t;
  return kTimers[0];
}

const DiodeData& Diode(DiodeKind kind) {
  for (const DiodeData& d : kDiodes)
    if (d.kind == kind) return d;
  return kDiodes[0];
}

std::span<const TimerData> Timers() { return kTimers; }
std::span<const DiodeData> Diodes() { return kDiodes; }

std::optional<TimerFamily> TimerNamed(std::string_view name) {
  for (const TimerData& t : kTimers)
    if (EqualsNoCase(t.name, name)) return t.family;
  return std::nullopt;
}

std::optional<DiodeKind> DiodeNamed(std::string_view name) {
  for (const DiodeData& d : kDiodes)
    if (EqualsNoCase(d.name, name)) return d.kind;
  return std::nullopt;
}

double DiodeDrop(const DiodeData& d, double current) {
  if (d.kind == DiodeKind::None || current <= 0) return 0;
  // The junction's voltage: the Shockley current alone gives it from above,
  // and Newton's steps on the convex sum come down onto it.
  const double nvt = d.emission * kThermalVoltage, rvt = d.recombinationEmission * kThermalVoltage;
  double v = nvt * std::log1p(current / d.saturationCurrent);
  for (int i = 0; i < 60 && d.recombinationCurrent > 0; ++i) {
    const double value = d.saturationCurrent * std::expm1(v / nvt) +
                         d.recombinationCurrent * std::expm1(v / rvt) - current;
    const double slope = d.saturationCurrent * std::exp(v / nvt) / nvt +
                         d.recombinationCurrent * std::exp(v / rvt) / rvt;
    const double next = v - value / slope;
    if (!(next < v) || v - next <= 1e-12) break;
    v = next;
  }
  return v + current * d.seriesResistance;
}

double ShiftedSaturation(const DiodeData& d, double volts) {
  return d.saturationCurrent * std::exp(-volts / (d.emission * kThermalVoltage));
}

double ShiftedRecombination(const DiodeData& d, double volts) {
  return d.recombinationCurrent * std::exp(-volts / (d.recombinationEmission * kThermalVoltage));
}

double RecoveryFigure(DiodeKind kind) { return Diode(kind).recoveryTime; }

ModelFigures TypicalFigures(TimerFamily timer) {
  const TimerData& t = Timer(timer);
  return {t.responseTime, t.pinCapacitance, t.thresholdCurrent, t.triggerCurrent, 1, 0};
}

ModelFigures MaximumParasitics(TimerFamily timer) {
  const TimerData& t = Timer(timer);
  return {t.responseTime, kMostPinCapacitance, t.thresholdCurrentMax, t.triggerCurrentMax,
          kSlowestTransitScale, 0};
}

SpreadCornerList SpreadCorners(TimerFamily timer) {
  const TimerData& t = Timer(timer);
  SpreadCornerList corners{};
  std::size_t n = 0;
  // The harshest first, so that a judgement that stops at the first
  // failing corner stops soon: the fastest comparator, the diode's most
  // stored charge, the least pin capacitance to soak up its kick.
  for (const double response : {kFastestResponse, kSlowestResponse})
    for (const double transit : {kSlowestTransitScale, 1.0})
      for (const double pins : {kLeastPinCapacitance, kMostPinCapacitance})
        for (const bool most : {true, false})
          corners[n++] = {response, pins, most ? t.thresholdCurrentMax : t.thresholdCurrent,
                          most ? t.triggerCurrentMax : t.triggerCurrent, transit, 0};
  return corners;
}

double DiodeCapacitance(const DiodeData& d, double volts) {
  if (d.kind == DiodeKind::None) return 0;
  return d.junctionCapacitance / std::pow(1 + std::max(volts, 0.0) / d.junctionPotential, d.gradingExponent);
}

}  // namespace trilloben
