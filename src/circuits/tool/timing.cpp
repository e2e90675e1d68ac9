/*
 * Turns charging and discharging currents into the times and frequency of an astable. AstableCycle
 * finds where each half really starts, then has SwingTime integrate the current function over the
 * capacitor's voltage for each half. DiodePathCurrent, JunctionChargeSwing and HeldByDischarge
 * give the currents, charges and source levels of such circuits. Nothing here keeps state or
 * throws of itself: failure shows as an infinite time or as `oscillates` left false.
 */
#include "circuits/tool/timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trilloben {

namespace {

constexpr int kPanels = 4;
// Half of a symmetric rule: SwingTime uses each node on both sides of a panel's middle, eight
// points a panel.
constexpr double kNodes[] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                             0.9602898564975363};
constexpr double kWeights[] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                               0.1012285362903763};
constexpr int kBisections = 200;

}  // namespace

double SwingTime(double farads, double from, double to, const std::function<double(double)>& current) {
  const double inf = std::numeric_limits<double>::infinity();
  // The nodes never fall on the ends, so these are tested apart; the negated comparison also
  // catches NaN.
  if (!(current(from) > 0 && current(to) > 0)) return inf;
  const double width = (to - from) / kPanels;
  double sum = 0;
  for (int p = 0; p < kPanels; ++p) {
    const double mid = from + width * (p + 0.5), half = width / 2;
    for (int i = 0; i < 4; ++i) {
      const double a = current(mid + half * kNodes[i]), b = current(mid - half * kNodes[i]);
      if (!(a > 0 && b > 0)) return inf;
      sum += kWeights[i] * (1 / a + 1 / b) * half;
    }
  }
  // A falling swing has negative width, hence the abs. With 1 uF, 3 V to 6 V at a steady 1 mA, the
  // sum is 3000 and the time 3 ms.
  return farads * std::abs(sum);
}

// With the junction's own voltage n Vt u, the diode carries Is (e^u - 1)
// and its recombination current ISR (e^(u n / NR) - 1),
// drops n Vt u + that times Rs, and the resistor across it carries the drop
// over its ohms; the path's voltage grows with u, so halving on u finds it.
DiodeData DiodeAt(const DiodeData& d, const ModelFigures& f) {
  DiodeData at = d;
  if (d.kind == DiodeKind::None) return at;
  at.saturationCurrent = ShiftedSaturation(d, f.dropShift);
  at.recombinationCurrent = ShiftedRecombination(d, f.dropShift);
  at.transitTime = d.transitTime * f.transitScale;
  return at;
}

double DiodePathCurrent(double series, double across, const DiodeData& d, double volts) {
  if (!(volts > 0)) return 0;
  if (d.kind == DiodeKind::None) return across > 0 ? volts / (series + across) : 0;
  const double nvt = d.emission * kThermalVoltage;
  const auto at = [&](double u, double& amps) {
    const double diode = d.saturationCurrent * std::expm1(u) +
                         d.recombinationCurrent * std::expm1(u * d.emission / d.recombinationEmission);
    const double drop = nvt * u + diode * d.seriesResistance;
    amps = diode + (across > 0 ? drop / across : 0);
    return amps * series + drop;
  };
  // At `hi` the saturation current alone drops more than `volts` across a `series` of a milliohm
  // or more; the floor avoids dividing by zero.
  double lo = 0, hi = std::log1p(volts / (std::max(series, 1e-3) * d.saturationCurrent)) + 1;
  double amps = 0;
  for (int i = 0; i < kBisections && hi - lo > 1e-12; ++i) {
    const double mid = (lo + hi) / 2;
    (at(mid, amps) > volts ? hi : lo) = mid;
  }
  at((lo + hi) / 2, amps);
  return amps;
}

AstableFigures AstableCycle(double farads, double supply, double td,
                            const std::function<double(double)>& charge,
                            const std::function<double(double)>& discharge, SwitchingCharges kicks) {
  AstableFigures f;
  const double vth = supply * kThresholdShare, vtr = supply * kTriggerShare;
  const double highEnd = charge(vth), lowEnd = discharge(vtr);
  if (!(farads > 0 && highEnd > 0 && lowEnd > 0)) return f;
  // The capacitor overruns the trip point during the delay: 1 mA for 100 ns on 1 nF starts the
  // next half 0.1 V further out, less the charge gained.
  const double highFrom = vtr + (kicks.gainedAtRise - lowEnd * td) / farads;
  const double lowFrom = vth + (highEnd * td - kicks.lostAtFall) / farads;
  // Kicks larger than the overrun may move a start inside the band, but not past the opposite trip
  // point.
  if (!(lowFrom > vtr && highFrom < vth)) return f;
  const double high = SwingTime(farads, highFrom, vth, charge) + td;
  const double low = SwingTime(farads, lowFrom, vtr, discharge) + td;
  if (!(std::isfinite(high) && std::isfinite(low))) return f;
  f.oscillates = true;
  f.high = high;
  f.low = low;
  f.frequency = 1 / (high + low);
  f.duty = high / (high + low);
  return f;
}

double JunctionChargeSwing(const DiodeData& d, double forward, double reverse) {
  if (d.kind == DiodeKind::None) return 0;
  const double m = d.gradingExponent, vj = d.junctionPotential;
  // The closed form needs a grading exponent other than 1. With M = 0.5, VJ = 1 V and 3 V reversed
  // it gives CJO times 2 V.
  const double depleted = d.junctionCapacitance * vj / (1 - m) * (std::pow(1 + std::max(reverse, 0.0) / vj, 1 - m) - 1);
  return depleted + d.junctionCapacitance * std::max(forward, 0.0);
}

DischargeSource HeldByDischarge(double supply, double feed, const TimerData& timer) {
  const double rd = timer.dischargeOn, sat = timer.dischargeSaturation;
  // With 9 V, a 1 kOhm feed, 10 ohm on-resistance and no saturation voltage: 0.089 V behind 9.9
  // ohm.
  return {(supply * rd + sat * feed) / (feed + rd), feed * rd / (feed + rd)};
}

}  // namespace trilloben
