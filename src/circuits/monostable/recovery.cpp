#include "circuits/monostable/recovery.h"

#include <algorithm>
#include <cmath>

namespace trilloben {

Recovery MonostableRecovery(const MonostableParts& p, double potSetting, double pressWidth) {
  Recovery rec;
  const double vs = p.supply;
  const double rd = Timer(p.timer).dischargeOn;
  const double r = p.r3 * std::clamp(std::isnan(potSetting) ? 0.0 : potSetting, 0.0, 1.0);
  // Pin 7 holds node A at v0 behind r0; the pulse ended with pins 6 and 7 at
  // two-thirds of the supply, C2 the drop across r below that.
  const double v0 = vs * rd / (p.r1 + rd), r0 = p.r1 * rd / (p.r1 + rd);
  const double trip = vs - (vs / 3) * (p.r1 + r) / p.r1;
  const double network = p.r2 * p.c1;
  const double kick = network > 0 ? -std::expm1(-pressWidth / network) : 0;
  rec.trigger = kick > 1.0 / 3 ? network * std::log(3 * kick) : 0;
  if (trip > v0 && vs > trip) {
    // The pulse from vc0 is (R1 + r) C2 ln((Vs - vc0) / (Vs - trip)); whole
    // within kFullPulse means Vs - vc0 >= (Vs - trip) L^(1 - kFullPulse).
    const double whole = (vs - v0) / (vs - trip);
    const double vc0 = vs - (vs - trip) * std::pow(whole, 1 - kFullPulse);
    rec.tau = (r + r0) * p.c2;
    rec.discharge = vc0 > v0 ? rec.tau * std::log((trip - v0) / (vc0 - v0)) : 0;
  }
  rec.time = std::max(rec.discharge, rec.trigger);
  return rec;
}

}  // namespace trilloben
