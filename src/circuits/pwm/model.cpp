// How the PWM circuit times, with the wiper at x of the track from end 1
// (track P).
//
// Charging (output high, pin 7 open): the rail drives C through R1, x P
// and D1; D2 is reversed (its cathode sits on pin 7, above C by D1's drop
// and more), and the rest of the track carries nothing:
//   i(v) through R1 + x P and D1 with Vs - v across them, less Ith,
// solved for the diode's Shockley relation with its series resistance.
// Discharging (output low): pin 7's switch (its saturation Vsat and its
// on-resistance Rd) holds the wiper, fed by R1 from the rail, at
// V0 = (Vs Rd + Vsat R1) / (R1 + Rd) behind R0 = R1 || Rd; C
// discharges through D2, R2 and (1 - x) P into it, D1 reversed:
//   i(v) through (1 - x) P + R2 + R0 and D2 with v - V0 across them, plus Ith.
// With a diode drop Vd in each path, the charge runs towards Vs - Vd and
// the discharge towards Vd, so with the trip points at a third and two
// thirds both take ln((2 Vs / 3 - Vd) / (Vs / 3 - Vd)) per ohm-farad:
//   high = (R1 + x P) C k,  low = ((1 - x) P + R2) C k,
// and the period, (R1 + P + R2) C k, does not depend on x. It moves a
// little only as the diodes' drops follow their currents and with R0.
// The duty runs from R1 / (R1 + P + R2) at x = 0 to
// (R1 + P) / (R1 + P + R2) at x = 1.
//
// At each switching the diodes hand charge to C or take it (the timing
// helpers' SwitchingCharges): as pin 7 falls, D1 gives back its stored
// charge (TT times its current) and its junction's charge as it goes from
// forward to reversed by Vth, and D2's junction swings from reversed by
// D1's drop and the wiper's share to forward: all of it comes out of C. As
// pin 7 rises D2 gives back its stored charge and both junctions swing
// back: C gains.
//
// The figures are the parts' (the family's typical ones unless they carry
// others), as the netlist's: Ith, the
// response time, and pins 2 and 6 each add their capacitance Cp to C's
// node, so the capacitor that times is C + 2 Cp.
#include "circuits/pwm/pwm.h"

#include <algorithm>

namespace trilloben {

namespace {
// The wiper's share never goes under the track's end resistance, a few
// ohms; the netlist's halves likewise.
constexpr double kLeastHalf = 1;  // ohms
}  // namespace

AstableFigures DeliveredPwm(const PwmParts& p, double setting) {
  if (!(p.r1 > 0 && p.pot > 0 && p.r2 >= 0 && p.c > 0 && p.supply > 0)) return {};
  const TimerData& timer = Timer(p.timer);
    const double x = std::clamp(setting, 0.0, 1.0);
  const double toEnd1 = std::max(x * p.pot, kLeastHalf), toEnd2 = std::max((1 - x) * p.pot, kLeastHalf);
  const ModelFigures figures = p.figures.value_or(TypicalFigures(p.timer));
  const DiodeData diode = DiodeAt(Diode(p.diode), figures);
  const double vs = p.supply, ith = figures.thresholdCurrent;
  const DischargeSource held = HeldByDischarge(vs, p.r1, timer);
  const double chargeOhms = p.r1 + toEnd1, dischargeOhms = toEnd2 + p.r2 + held.ohms;
  const auto charge = [&](double v) { return DiodePathCurrent(chargeOhms, 0, diode, vs - v) - ith; };
  const auto discharge = [&](double v) {
    return DiodePathCurrent(dischargeOhms, 0, diode, v - held.volts) + ith;
  };
  const double vth = vs * kThresholdShare, vtr = vs * kTriggerShare;
  // The diodes' currents and drops as each half ends.
  const double chargeEnd = DiodePathCurrent(chargeOhms, 0, diode, vs - vth);
  const double dischargeEnd = DiodePathCurrent(dischargeOhms, 0, diode, vtr - held.volts);
  const double d1 = DiodeDrop(diode, chargeEnd), d2 = DiodeDrop(diode, dischargeEnd);
  SwitchingCharges kicks;
  kicks.lostAtFall = diode.transitTime * chargeEnd + JunctionChargeSwing(diode, d1, vth - held.volts) +
                     JunctionChargeSwing(diode, d2, d1 + chargeEnd * toEnd1);
  kicks.gainedAtRise = diode.transitTime * dischargeEnd +
                       JunctionChargeSwing(diode, d2, d1 + chargeEnd * toEnd1) +
                       JunctionChargeSwing(diode, d1, d2 + dischargeEnd * (toEnd2 + p.r2));
  return AstableCycle(TimingFarads(p.c, 2, figures), vs, figures.response, charge, discharge, kicks);
}

}  // namespace trilloben
