// The simulation check: ngspice at each setting of R3 reported, and the
// trigger held as a finger holds a button where the circuit has one.
#include "study/study.h"

namespace trilloben {

Simulation Simulate(const Study& s, SimDeadline deadline, double triggerWidth) {
  Simulation sim;
  sim.asked = s.delivered.asked.value_or(0);
  sim.supply = s.parts.supply;
  for (const double pot : s.pots) sim.rows.push_back(s.kind->simulate(s.parts, pot, deadline));
  if (s.kind->trigger != nullptr) sim.held = s.kind->trigger(s.parts, triggerWidth, deadline);
  return sim;
}

}  // namespace trilloben
