// The simulation check: ngspice at each setting of R3 reported, and the
// trigger held as a finger holds a button where the circuit has one.
#include <functional>
#include <future>

#include "study/study.h"

namespace trilloben {

// The runs go side by side, each ngspice on a core of its own, so the whole
// takes about as long as the slowest.
Simulation Simulate(const Study& s, SimDeadline deadline, double triggerWidth) {
  Simulation sim;
  sim.asked = s.delivered.asked.value_or(0);
  sim.supply = s.parts.supply;
  std::vector<std::future<SimulationRow>> rows;
  for (const double pot : s.pots)
    rows.push_back(std::async(std::launch::async, s.kind->simulate, std::cref(s.parts), pot, deadline,
                              RunDetail::Shown));
  std::optional<std::future<HeldTrigger>> held;
  if (s.kind->trigger != nullptr)
    held = std::async(std::launch::async, s.kind->trigger, std::cref(s.parts), triggerWidth, deadline);
  for (std::future<SimulationRow>& row : rows) sim.rows.push_back(row.get());
  if (held) sim.held = held->get();
  return sim;
}

}  // namespace trilloben
