// How the CMOS astable times.
//
// The output is C1's only source: high, it stands the datasheet's drop Vd
// under the rail (0.2 V for the TLC555, 0.3 V for the ICM7555, at about a
// milliampere) and charges C1 through R towards Voh = Vs - Vd; low, it
// stands the family's Vol (0.1 V) over ground and discharges C1 through R
// towards it. Both ways the output drives through its own resistance Ro,
// 10 ohms (as the timer's model gives it), in series with R, and pin 6
// draws the threshold current Ith throughout; with R' = R + Ro:
//   charge    i(v) = (Voh - v) / R' - Ith,  R' C ln((Voh - Vtr) / (Voh - Vth)),
//   discharge i(v) = (v - Vol) / R' + Ith,  R' C ln((Vth - Vol) / (Vtr - Vol)),
// from Vtr = Vs / 3 to Vth = 2 Vs / 3 and back. With Vd and Vol nothing
// both halves are R C ln 2 and the duty 50 %; the drop lengthens the high
// half and Vol the low half, at 9 V on a TLC555 to R C ln(5.8 / 2.8) and
// R C ln(5.9 / 2.9), a duty of 50.6 %. A bipolar NE555's output stops
// 1.7 V under the rail, which takes the duty to 63 % at 9 V: the circuit
// is a CMOS timer's. Each half lasts the response time longer and starts
// past its trip point by i td / C (circuits/tool/timing.h). Pin 7 is left
// open; its switch carries nothing. The figures are the parts' (the family's typical
// ones unless they carry others), as the netlist's: Ith, the response time, and pins 2 and 6 each
// add their capacitance Cp to C's node, so the capacitor that times is
// C + 2 Cp.
#include "circuits/cmos_astable/cmos_astable.h"

namespace trilloben {

namespace {
constexpr double kOutputOhms = 10;
}  // namespace

AstableFigures DeliveredCmosAstable(const CmosAstableParts& p) {
  if (!(p.r > 0 && p.c > 0 && p.supply > 0)) return {};
  const TimerData& timer = Timer(p.timer);
  const ModelFigures figures = p.figures.value_or(TypicalFigures(p.timer));
  const double high = p.supply - timer.outputHighDrop, low = timer.outputLow;
  const double ith = figures.thresholdCurrent, r = p.r + kOutputOhms;
  return AstableCycle(TimingFarads(p.c, 2, figures), p.supply, figures.response,
                      [&](double v) { return (high - v) / r - ith; }, [&](double v) { return (v - low) / r + ith; });
}

}  // namespace trilloben
