// A tool circuit's row of the circuits' table, from the circuit's own
// functions: each of those takes the circuit's parts struct, the row's take
// the table's parts. The circuit gives them as one ToolCircuit, a row of
// its own; the adapters between the two are written here once.
#pragma once

#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "circuits/circuit.h"
#include "circuits/tool/account.h"
#include "circuits/tool/row.h"
#include "circuits/tool/simulation.h"
#include "circuits/tool/timing.h"
#include "circuits/tool/words.h"

namespace trilloben {

// The parts the Monte Carlo scales.
struct ToolBuildNames {
  std::string_view r1, r2, r3, c;
  std::string_view r3Type = "cermet trimmer";
};

// A circuit with a pot takes R3's setting after its parts in deliver,
// netlist, simulate and plot, and the pots' settings after the bands in
// spread. Its deliver gives AstableFigures for an oscillator, else figures
// of its own with a DeliveredRunOf overload beside them.
template <class Of, class AskOf, class Rows, class Design, class Designs, class Deliver, class Warnings,
          class Netlist, class Simulate, class Plot, class SpreadOf, class LeakageOf>
struct ToolCircuit {
  ToolCircuitWords words;
  std::string_view noDesign;  // the circuit as NoDesign names it
  ToolBuildNames buildNames;
  Of of;        // the table's parts as its own
  AskOf askOf;  // the design ask as its own
  Rows rows;
  Design design;
  Designs designs;
  Deliver deliver;
  Warnings warnings;
  Netlist netlist;
  Simulate simulate;
  Plot plot;
  SpreadOf spread;
  LeakageOf leakage;
};

// Spelled out for compilers without deduction from an aggregate's members.
template <class Of, class AskOf, class Rows, class Design, class Designs, class Deliver, class Warnings,
          class Netlist, class Simulate, class Plot, class SpreadOf, class LeakageOf>
ToolCircuit(ToolCircuitWords, std::string_view, ToolBuildNames, Of, AskOf, Rows, Design, Designs, Deliver, Warnings,
            Netlist, Simulate, Plot, SpreadOf, LeakageOf)
    -> ToolCircuit<Of, AskOf, Rows, Design, Designs, Deliver, Warnings, Netlist, Simulate, Plot, SpreadOf, LeakageOf>;

inline DeliveredRun DeliveredRunOf(const AstableFigures& f, double pot) {
  return {pot, f.oscillates, f.frequency, f.duty, !f.oscillates};
}

template <const auto& C>
struct ToolAdapters {
  using Parts = std::remove_cvref_t<decltype(C.of(std::declval<const CircuitParts&>()))>;
  static constexpr bool kPot = std::is_invocable_v<decltype(C.deliver), const Parts&, double>;

  // The circuit's function at R3's setting `pot`, where it has a pot.
  template <class F, class... Rest>
  static decltype(auto) At(const F& f, const Parts& p, double pot, Rest&&... rest) {
    if constexpr (kPot)
      return f(p, pot, std::forward<Rest>(rest)...);
    else
      return f(p, std::forward<Rest>(rest)...);
  }

  static constexpr bool Oscillates() {
    return std::is_same_v<decltype(At(C.deliver, std::declval<const Parts&>(), 0.0)), AstableFigures>;
  }

  static CircuitParts PartsOf(const Parts& p) {
    DiodeKind diode = DiodeKind::None;
    if constexpr (requires { p.diode; }) diode = p.diode;
    return CircuitPartsOf(C.rows(p), p.timer, diode, p.supply);
  }

  static CircuitParts Designed(const DesignAsk& ask) {
    const auto p = C.design(C.askOf(ask));
    if (!p) NoDesign(C.noDesign);
    return PartsOf(*p);
  }

  static std::vector<CircuitParts> Designs(const DesignAsk& ask, std::size_t count) {
    std::vector<CircuitParts> out;
    for (const Parts& p : C.designs(C.askOf(ask), count)) out.push_back(PartsOf(p));
    return out;
  }

  static DeliveredRun Delivered(const CircuitParts& parts, double pot) {
    return DeliveredRunOf(At(C.deliver, C.of(parts), pot), pot);
  }

  static std::vector<Warning> Warned(const CircuitParts& parts, double asked) {
    return C.warnings(C.of(parts), asked);
  }

  static std::string Netlist(const CircuitParts& parts, double pot) { return At(C.netlist, C.of(parts), pot); }

  // The Monte Carlo asks for a figure-only run; these circuits run whole.
  static SimulationRow Simulated(const CircuitParts& parts, double pot, SimDeadline deadline, RunDetail) {
    SimulationRow row = At(C.simulate, C.of(parts), pot, deadline);
    row.pot = pot;
    return row;
  }

  static PlotRun Plotted(const CircuitParts& parts, double pot, SimDeadline deadline) {
    return At(C.plot, C.of(parts), pot, deadline);
  }

  static Spread Spreads(const CircuitParts& parts, const SpreadParts& kinds, const SpreadBands& bands,
                        const std::vector<double>& pots, std::optional<double>, double) {
    if constexpr (kPot)
      return C.spread(C.of(parts), kinds, bands, pots);
    else
      return C.spread(C.of(parts), kinds, bands);
  }

  static Leakage Leaks(const CircuitParts& parts, CapacitorKind kind, double rated) {
    return C.leakage(C.of(parts), kind, rated);
  }

  static std::vector<DrawnBuild> Builds(const CircuitParts& parts, const SpreadParts& kinds,
                                        const SpreadBands& bands, int count, std::uint64_t seed) {
    const ToolBuildNames& n = C.buildNames;
    const SpreadPartNames names{std::string(n.r1), std::string(n.r2), std::string(n.r3), std::string(n.c),
                                std::string(n.r3Type)};
    return ToolBuilds(parts, names, Oscillates() ? TimerMode::Oscillating : TimerMode::OneShot, kinds, bands, count, seed);
  }
};

// The row with the circuit's functions and names filled; its own data
// (inputs, roles, options, figure, words) and drawing are the circuit's to
// fill. The findings follow the figures.
template <const auto& C>
CircuitKind ToolKindOf() {
  using A = ToolAdapters<C>;
  CircuitKind k;
  k.name = C.words.name;
  k.summary = C.words.summary;
  k.example = C.words.example;
  k.exampleGives = C.words.gives;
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
