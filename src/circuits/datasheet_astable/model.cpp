// How the datasheet astable times.
//
// Charging (output high, pin 7 open): the rail drives C through RA and RB,
// and pin 6 draws the threshold current Ith out of the node:
//   i(v) = (Vs - v) / (RA + RB) - Ith,
// so C charges towards Vs - Ith (RA + RB) with RC time (RA + RB) C, from
// Vtr = Vs / 3 to Vth = 2 Vs / 3: (RA + RB) C ln 2 when Ith is nothing.
// With D1 across RB the chain is RA in series with RB || D1, solved for
// the diode's Shockley relation with its series resistance at each v; the
// charge then follows RA and the diode's drop Vd:
//   about RA C ln((Vs - Vd - Vtr) / (Vs - Vd - Vth)).
// Discharging (output low): pin 7's switch, its saturation Vsat and its
// on-resistance Rd, holds node A, fed by RA from the rail, at
// V0 = (Vs Rd + Vsat RA) / (RA + Rd) behind R0 = RA || Rd; C discharges
// through RB (D1 is reversed) towards V0:
//   i(v) = (v - V0) / (RB + R0) + Ith,  about RB C ln 2.
// Each half lasts the response time td longer and starts past the trip
// point by i td / C (circuits/tool/timing.h). When pin 7 falls, D1 hands
// back the charge its forward current left in it, TT times that current
// at the end of the charge (the charge lasts far longer than TT), and C
// pays for it: the discharge starts q / C lower. A 1N4148 (TT 11.5 ns)
// costs a fraction of a percent; a 1N4001 (5.7 us) far more, which is why
// the design takes the 1N4148. The diode's own capacitance does the same
// at each switching: pin 7 falls from Vth + Vd to nothing, and the charge
// its junction gives up as it goes from Vd forward to Vth reversed comes
// out of C; as pin 7 rises again RA puts that charge back through it, in
// RA Cj, before the charge proper begins.
// The figures are the parts' (the family's typical ones unless they carry
// others), as the netlist's: Ith, the
// response time, and each of pins 2 and 6 adds its capacitance Cp to C's
// node, so the capacitor that times is C + 2 Cp.
#include "circuits/datasheet_astable/datasheet_astable.h"

#include <algorithm>

namespace trilloben {

AstableFigures DeliveredDatasheetAstable(const DatasheetAstableParts& p) {
  if (!(p.ra > 0 && p.rb > 0 && p.c > 0 && p.supply > 0)) return {};
  const TimerData& timer = Timer(p.timer);
  const ModelFigures figures = p.figures.value_or(TypicalFigures(p.timer));
  const DiodeData diode = DiodeAt(Diode(p.diode), figures);
  const double vs = p.supply, ith = figures.thresholdCurrent;
  const DischargeSource held = HeldByDischarge(vs, p.ra, timer);
  const bool withDiode = diode.kind != DiodeKind::None;
  const auto charge = [&](double v) {
    return withDiode ? DiodePathCurrent(p.ra, p.rb, diode, vs - v) - ith : (vs - v) / (p.ra + p.rb) - ith;
  };
  const auto discharge = [&](double v) { return (v - held.volts) / (p.rb + held.ohms) + ith; };
  SwitchingCharges kicks;
  if (withDiode) {
    // The diode's share of the current as the charge ends.
    const double vth = vs * kThresholdShare;
    const double total = DiodePathCurrent(p.ra, p.rb, diode, vs - vth);
    const double acrossRb = vs - vth - total * p.ra;
    const double drop = DiodeDrop(diode, total);
    kicks.lostAtFall = diode.transitTime * std::max(total - acrossRb / p.rb, 0.0) +
                       JunctionChargeSwing(diode, drop, vth);
    kicks.gainedAtRise = JunctionChargeSwing(diode, drop, vs * kTriggerShare);
  }
  return AstableCycle(TimingFarads(p.c, 2, figures), vs, figures.response, charge, discharge, kicks);
}

}  // namespace trilloben
