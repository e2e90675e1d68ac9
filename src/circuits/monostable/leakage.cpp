#include "circuits/monostable/leakage.h"

#include <cmath>

namespace trilloben {

Leakage MonostableLeakage(const MonostableParts& p, CapacitorKind kind, double ratedVolts) {
  const MonostableDelivery d = DeliveredMonostable(p, 0.5);
  // R3 stands in series with C2, so as pins 6 and 7 reach the threshold
  // what charges C2 is what R1 passes; C2 itself is then a little below it.
  Leakage l = ChargingLeakage(kind, p.c2, ratedVolts, p.timer, p.supply, p.r1,
                              d.normal ? d.pulse / std::log(3.0) : (p.r1 + p.r3) * p.c2);
  l.timing = d.normal ? d.pulse : 1.1 * (p.r1 + p.r3) * p.c2;
  return l;
}

}  // namespace trilloben
