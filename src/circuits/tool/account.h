// What the tool's circuits share in accounting for a design: its timing
// capacitor as the bill of materials orders it, for the spread's sources
// and the leakage.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "analysis/warnings.h"
#include "bom/bom.h"
#include "circuits/circuit.h"
#include "circuits/tool/timing.h"
#include "spread/leakage.h"
#include "spread/spread.h"
#include "text/notation.h"

namespace trilloben {

// The spread's parts as the rows' bill of materials orders them, with
// resistors of `resistorTolerance`; `capacitor` the timing capacitor's
// reference.
SpreadParts ToolSpreadParts(const std::vector<BomPart>& rows, const std::string& capacitor, TimerFamily timer,
                            double supply, double resistorTolerance = 0.01);

// The timing capacitor `capacitor` as the rows' bill of materials orders it.
struct OrderedCapacitor {
  CapacitorKind kind = CapacitorKind::PolyesterFilm;
  double tolerance = 0.1;
  double ratedVolts = 0;
};
OrderedCapacitor OrderedCapacitorOf(const std::vector<BomPart>& rows, const std::string& capacitor,
                                    TimerFamily timer, double supply);

// The one setting a circuit without a pot is spread at.
inline constexpr std::array<double, 1> kNoPot{0.5};

// Adds the leakage warnings of the rows' `capacitor`, from the circuit's
// own leakage for that kind and rating.
template <typename Parts>
void AddLeakageWarnings(std::vector<Warning>& out, const Parts& parts, const std::vector<BomPart>& rows,
                        const std::string& capacitor, TimerFamily timer, double supply,
                        Leakage (*leakage)(const Parts&, CapacitorKind, double)) {
  const OrderedCapacitor o = OrderedCapacitorOf(rows, capacitor, timer, supply);
  const std::vector<Warning> leaks = LeakageWarnings(leakage(parts, o.kind, o.ratedVolts), capacitor, o.kind, timer);
  out.insert(out.end(), leaks.begin(), leaks.end());
}

// How far the parasitics' spread (every corner of SpreadCorners, and every
// parasitic at its maximum) moves a figure and its duty from the typical
// figures': the largest |corner / typical - 1| and |corner - typical| duty;
// infinite where a corner does not time.
struct ParasiticMove {
  double timing = 0;
  double duty = 0;
};
struct Timed {
  bool ok = false;
  double value = 0;
  double duty = 0;
};
template <typename Parts, typename At>
ParasiticMove MoveAcrossSpread(Parts parts, TimerFamily timer, At at) {
  parts.figures = std::nullopt;
  const Timed typical = at(parts);
  if (!typical.ok) return {HUGE_VAL, HUGE_VAL};
  const SpreadCornerList spread = SpreadCorners(timer);
  std::vector<ModelFigures> corners(spread.begin(), spread.end());
  corners.push_back(MaximumParasitics(timer));
  ParasiticMove most;
  for (const ModelFigures& f : corners) {
    parts.figures = f;
    const Timed t = at(parts);
    if (!t.ok) return {HUGE_VAL, HUGE_VAL};
    most.timing = std::max(most.timing, std::abs(t.value / typical.value - 1));
    most.duty = std::max(most.duty, std::abs(t.duty - typical.duty));
  }
  return most;
}
// The sensitive-timing warning where the spread can take the figure
// further than kFitLandingAcrossSpread from the ask (`typicalError` the
// typical figures' own |delivered / asked - 1|, 0 for given parts) or the
// duty as many points from the typical's.
void CheckParasiticMove(std::vector<Warning>& out, const ParasiticMove& move, double typicalError);

// The timing's warning: `unstable` where the parts do not time, else the
// timer's limit on the figure, a frequency where `rate`, else a pulse.
void CheckTimed(std::vector<Warning>& out, const Timed& t, TimerFamily timer, bool rate, const std::string& unstable);

inline Timed TimedOf(const AstableFigures& f) { return {f.oscillates, f.frequency, f.duty}; }
// The same for a circuit without a pot, whose parts deliver `typical`
// (figures of its own take a TimedOf overload beside them).
template <typename Parts, typename Figures>
void CheckParasiticMoveOf(std::vector<Warning>& out, const Parts& parts, Figures (*deliver)(const Parts&),
                          double typical, double asked) {
  const auto timed = [deliver](const Parts& q) { return TimedOf(deliver(q)); };
  CheckParasiticMove(out, MoveAcrossSpread(parts, parts.timer, timed), asked > 0 ? std::abs(typical / asked - 1) : 0);
}

// The spread of a circuit without a pot: each build of it the parts with
// its factors on the members `scaled` names (R1's factor on the member of
// R1, ...) and at its supply; `names` the parts as the spread names them.
template <typename Parts>
struct ScaledPart {
  double Parts::*part;
  double SpreadBuild::*factor;
};
template <typename Parts, typename Figures>
Spread ToolSpreadOf(const Parts& parts, Figures (*deliver)(const Parts&),
                    std::type_identity_t<std::vector<ScaledPart<Parts>>> scaled, const SpreadPartNames& names,
                    const SpreadParts& kinds, const SpreadBands& bands) {
  const SpreadModel model = [parts, deliver, scaled](const SpreadBuild& b, double) {
    Parts built = parts;
    for (const ScaledPart<Parts>& s : scaled) built.*s.part *= b.*s.factor;
    built.supply = b.supply;
    const Timed t = TimedOf(deliver(built));
    return SpreadValue{t.ok, t.value, t.duty};
  };
  return CircuitSpread(model, names, std::is_same_v<Figures, AstableFigures> ? TimerMode::Oscillating : TimerMode::OneShot, parts.timer, kinds, bands, kNoPot,
                       std::nullopt);
}

// Builds for the Monte Carlo: the parts the names give scaled by each
// draw, at its supply.
std::vector<DrawnBuild> ToolBuilds(const CircuitParts& parts, const SpreadPartNames& names, TimerMode mode,
                                   const SpreadParts& kinds, const SpreadBands& bands, int count, std::uint64_t seed);

// A pot setting in the words of the warnings: "0.5".
std::string SettingText(double setting);

}  // namespace trilloben
