// How the CMOS astable times.
//
// The output is C1's only source: high, it stands the datasheet's drop Vd
// under the rail (0.2 V for the TLC555, 0.3 V for the ICM7555, at about a
// milliampere) and charges C1 through R towards Voh = Vs - Vd; low, it
// stands at ground and discharges C1 through R towards 0. Pin 6 draws the
// threshold current Ith throughout:
//   charge    i(v) = (Voh - v) / R - Ith,  R C ln((Voh - Vtr) / (Voh - Vth)),
//   discharge i(v) = v / R + Ith,          R C ln(Vth / Vtr) = R C ln 2,
// from Vtr = Vs / 3 to Vth = 2 Vs / 3 and back. With Vd nothing both halves
// are R C ln 2 and the duty 50 %; the drop lengthens the high half, at 9 V
// on a TLC555 to R C ln(5.8 / 2.8), a duty of 51.2 %. A bipolar NE555's
// output stops 1.7 V under the rail, which takes the duty to 63 % at 9 V:
// the circuit is a CMOS timer's. Each half lasts the response time longer
// and starts past its trip point by i td / C (circuits/tool/timing.h).
// Pin 7 is left open; its switch carries nothing.
#include "circuits/cmos_astable/cmos_astable.h"

namespace trilloben {

AstableFigures DeliveredCmosAstable(const CmosAstableParts& p) {
  if (!(p.r > 0 && p.c > 0 && p.supply > 0)) return {};
  const TimerData& timer = Timer(p.timer);
  const double high = p.supply - timer.outputHighDrop, ith = timer.thresholdCurrent;
  return AstableCycle(p.c, p.supply, timer.responseTime, [&](double v) { return (high - v) / p.r - ith; },
                      [&](double v) { return v / p.r + ith; });
}

}  // namespace trilloben
