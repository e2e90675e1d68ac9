// What the tool's circuits share in accounting for a design: its timing
// capacitor as the bill of materials orders it, for the spread's sources
// and the leakage.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/warnings.h"
#include "bom/bom.h"
#include "circuits/circuit.h"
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

// The leakage warnings of the rows' `capacitor`, from the circuit's own
// leakage for that kind and rating.
template <typename Parts>
std::vector<Warning> LeakageWarningsOf(const Parts& parts, const std::vector<BomPart>& rows,
                                       const std::string& capacitor, TimerFamily timer, double supply,
                                       Leakage (*leakage)(const Parts&, CapacitorKind, double)) {
  const OrderedCapacitor o = OrderedCapacitorOf(rows, capacitor, timer, supply);
  return LeakageWarnings(leakage(parts, o.kind, o.ratedVolts), capacitor, o.kind, timer);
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

// Builds for the Monte Carlo: the parts the names give scaled by each
// draw, at its supply.
std::vector<DrawnBuild> ToolBuilds(const CircuitParts& parts, const SpreadPartNames& names, bool astable,
                                   const SpreadParts& kinds, const SpreadBands& bands, int count, std::uint64_t seed);

// A pot setting in the words of the warnings: "0.5".
std::string SettingText(double setting);

}  // namespace trilloben
