/*
 * Works out C1's leakage at half track, from the delivered times where the circuit oscillates and
 * from ln 2 RC formulas where it does not.
 */
#include "circuits/astable/leakage.h"

#include <cmath>

namespace trilloben {

Leakage AstableLeakage(const AstableParts& p, CapacitorKind kind, double ratedVolts) {
  const AstableDelivery d = DeliveredAstable(p, 0.5);
  // A high time of ln 2 RC divided by ln 2 gives back RC: 0.693 ms becomes 1 ms.
  Leakage l = ChargingLeakage(kind, p.c1, ratedVolts, p.timer, p.supply, p.r1 + p.r2 + p.r3,
                              d.oscillates ? d.high / std::log(2.0) : (p.r1 + p.r2 + p.r3) * p.c1);
  l.timing = d.oscillates ? 1 / d.frequency : std::log(2.0) * (p.r1 + 2 * p.r2 + 2 * p.r3) * p.c1;
  return l;
}

}  // namespace trilloben
