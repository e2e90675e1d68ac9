// How a 555 times a capacitor, whatever charges it: the trip points, the
// time to swing between them with a current that depends on the capacitor's
// voltage, and a whole astable cycle with the timer's response time.
//
// The timer's comparators trip at Vth = 2/3 Vs (pin 6) and Vtr = 1/3 Vs
// (pin 2), set by its internal divider with pin 5 decoupled. A capacitor
// carried by a current i(v) towards the trip point moves there in
//   t = C ∫ dv / i(v),
// which for a resistor R towards a level V∞ is R C ln((V∞ - v0) / (V∞ - v1)).
// Paths through a diode have no closed form, so the integral is taken
// numerically (Gauss-Legendre on four panels; the integrand is smooth and
// the currents at the two ends differ by a few times at most).
//
// Each switching lags its comparator crossing by the timer's response time
// td, during which the capacitor runs on with the current it had: each half
// lasts td longer, and the next half starts i td / C beyond the trip point.
#pragma once

#include <functional>

#include "analysis/parts.h"

namespace trilloben {

inline constexpr double kThresholdShare = 2.0 / 3.0;  // of the supply
inline constexpr double kTriggerShare = 1.0 / 3.0;

// What the timing capacitor's node holds besides C: pins 2 and 6 tied to
// it each add the figures' pin capacitance.
inline double TimingFarads(double c, int pinsOnIt, const ModelFigures& f) {
  return c + pinsOnIt * f.pinCapacitance;
}

// The time for `farads` to swing from `from` to `to` carried by `current`
// (amperes in the direction of travel, a function of the capacitor's
// voltage). Infinite when the current does not stay positive.
double SwingTime(double farads, double from, double to, const std::function<double(double)>& current);

// The diode as the figures have it: its drop shifted by `dropShift` and its
// stored charge scaled by `transitScale`.
DiodeData DiodeAt(const DiodeData& diode, const ModelFigures& figures);

// The current through `series` ohms and a diode (anode first) in series,
// with `volts` across the two; the diode may have `across` ohms in
// parallel with it (0: none). 0 for no forward voltage.
double DiodePathCurrent(double series, double across, const DiodeData& diode, double volts);

// What an astable delivers.
struct AstableFigures {
  bool oscillates = false;  // false: the capacitor cannot reach one of the trip points
  double frequency = 0;     // Hz
  double duty = 0;          // the output's high share of the period
  double high = 0;          // s
  double low = 0;           // s
};

// A capacitor between the two trip points: charged while the output is high
// by `charge(v)`, discharged while it is low by `discharge(v)` (both
// positive amperes). `lostAtFall` (coulombs) is what the capacitor loses
// at once as the output falls: the charge a diode that carried the charge
// current hands back as it recovers, and what its capacitance carries
// across as pin 7 falls; `gainedAtRise` what it gains as pin 7 rises again.
struct SwitchingCharges {
  double lostAtFall = 0;
  double gainedAtRise = 0;
};
AstableFigures AstableCycle(double farads, double supply, double responseTime,
                            const std::function<double(double)>& charge,
                            const std::function<double(double)>& discharge, SwitchingCharges kicks = {});

// The charge a diode's depletion capacitance takes as its voltage goes from
// `forward` volts forward to `reverse` volts reversed: the integral of
// CJO / (1 + V / VJ)^M over the reversed part, and CJO times the forward
// part (near enough: it is a few tenths of a volt).
double JunctionChargeSwing(const DiodeData& diode, double forward, double reverse);

// The level pin 7's switch holds a node fed from the rail through `feed`
// ohms. The switch is its saturation voltage Vsat in series with its
// on-resistance Rd, so the node sits at the source
// (Vs Rd + Vsat feed) / (feed + Rd) behind feed || Rd (Vsat is nothing
// for a CMOS timer's switch).
struct DischargeSource {
  double volts = 0;
  double ohms = 0;
};
DischargeSource HeldByDischarge(double supply, double feed, const TimerData& timer);

}  // namespace trilloben
