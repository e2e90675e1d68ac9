// A tool circuit's row of the circuits' table, from the circuit's own
// functions: each takes the circuit's parts struct, the row's take the
// table's parts. `C` gives
//   Parts, and Of(CircuitParts) -> Parts, AskOf(DesignAsk) -> its ask;
//   rows, design, designs, deliver, warnings, netlist, simulate, plot,
//   spread, leakage: its functions (deliver gives AstableFigures for an
//   oscillator, a figures struct of its own with a DeliveredRunOf overload
//   otherwise);
//   words (ToolCircuitWords), noDesign (the circuit as NoDesign names it),
//   BuildNames() (the parts the Monte Carlo scales);
//   pot: whether its functions take R3's setting after the parts;
//   held, recovery: where it has them.
// The findings follow the figures (ToolAstableFindings for an oscillator,
// ToolPulseFindings otherwise); the row's own data (inputs, roles, options,
// figure, words) and its drawing are left for the circuit to fill.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "circuits/circuit.h"
#include "circuits/tool/account.h"
#include "circuits/tool/row.h"
#include "circuits/tool/simulation.h"
#include "circuits/tool/timing.h"

namespace trilloben {

inline DeliveredRun DeliveredRunOf(const AstableFigures& f, double pot) {
  return {pot, f.oscillates, f.frequency, f.duty, !f.oscillates};
}

template <class C>
struct ToolAdapters {
  using Parts = typename C::Parts;

  // The circuit's function at R3's setting `pot`, where it has a pot.
  template <class F, class... Rest>
  static decltype(auto) At(F f, const Parts& p, double pot, Rest&&... rest) {
    if constexpr (C::pot)
      return f(p, pot, std::forward<Rest>(rest)...);
    else
      return f(p, std::forward<Rest>(rest)...);
  }

  static CircuitParts PartsOf(const Parts& p) {
    DiodeKind diode = DiodeKind::None;
    if constexpr (requires { p.diode; }) diode = p.diode;
    return CircuitPartsOf(C::rows(p), p.timer, diode, p.supply);
  }

  static CircuitParts Designed(const DesignAsk& ask) {
    const auto p = C::design(C::AskOf(ask));
    if (!p) NoDesign(C::noDesign);
    return PartsOf(*p);
  }

  static std::vector<CircuitParts> Designs(const DesignAsk& ask, std::size_t count) {
    std::vector<CircuitParts> out;
    for (const Parts& p : C::designs(C::AskOf(ask), count)) out.push_back(PartsOf(p));
    return out;
  }

  static DeliveredRun Delivered(const CircuitParts& parts, double pot) {
    return DeliveredRunOf(At(C::deliver, C::Of(parts), pot), pot);
  }

  static std::vector<Warning> Warned(const CircuitParts& parts, double asked) {
    return C::warnings(C::Of(parts), asked);
  }

  static std::string Netlist(const CircuitParts& parts, double pot) { return At(C::netlist, C::Of(parts), pot); }

  // The Monte Carlo asks for a figure-only run; these circuits run whole.
  static SimulationRow Simulated(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail) {
    SimulationRow row = At(C::simulate, C::Of(parts), pot, deadline);
    row.pot = pot;
    return row;
  }

  static PlotRun Plotted(const CircuitParts& parts, double pot, SimDeadline deadline) {
    return At(C::plot, C::Of(parts), pot, deadline);
  }

  static Spread Spreads(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                        const std::vector<double>& pots, std::optional<double>, double) {
    if constexpr (C::pot)
      return C::spread(C::Of(parts), kinds, bands, pots);
    else
      return C::spread(C::Of(parts), kinds, bands);
  }

  static Leakage Leaks(const CircuitParts& parts, CapacitorKind kind, double rated) {
    return C::leakage(C::Of(parts), kind, rated);
  }

  static constexpr bool Oscillates() {
    return std::is_same_v<decltype(At(C::deliver, std::declval<const Parts&>(), 0.0)), AstableFigures>;
  }

  static std::vector<DrawnBuild> Builds(const CircuitParts& parts, const SpreadParts& kinds,
                                        const SpreadBands& bands, int count, std::uint64_t seed) {
    return ToolBuilds(parts, C::BuildNames(), Oscillates(), kinds, bands, count, seed);
  }

  static HeldTrigger Held(const CircuitParts& parts, double width, SimDeadline deadline) {
    return C::held(C::Of(parts), width, deadline);
  }

  static Recovery Recovered(const CircuitParts& parts, double, double low) { return C::recovery(C::Of(parts), low); }
};

template <class C>
CircuitKind ToolKindOf() {
  using A = ToolAdapters<C>;
  CircuitKind k;
  k.name = C::words.name;
  k.summary = C::words.summary;
  k.example = C::words.example;
  k.exampleGives = C::words.gives;
  k.design = &A::Designed;
  k.designs = &A::Designs;
  k.deliver = &A::Delivered;
  k.warnings = &A::Warned;
  k.netlist = &A::Netlist;
  k.simulate = &A::Simulated;
  k.plot = &A::Plotted;
  k.spread = &A::Spreads;
  k.leakage = &A::Leaks;
  k.builds = &A::Builds;
  k.findings = A::Oscillates() ? ToolAstableFindings : ToolPulseFindings;
  if constexpr (requires { C::held; }) k.trigger = &A::Held;
  if constexpr (requires { C::recovery; }) k.recovery = &A::Recovered;
  return k;
}

// The design ask's fields every tool circuit's ask has.
template <class Ask>
Ask ToolAskOf(const DesignAsk& ask) {
  Ask a;
  a.supply = ask.supply;
  a.timer = ask.timer;
  a.stock = StockOf(ask);
  return a;
}

}  // namespace trilloben
