// Designing the datasheet monostable for a pulse: for each capacitor of the
// stock, the R the model needs (R scaled to the pulse until it holds), then
// the series' values either side of it, with E12 capacitors as well where
// E6 leaves the product R C too coarse; and the trigger's network.
#include <algorithm>
#include <cmath>

#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "fit/fit.h"

namespace trilloben {

namespace {

constexpr int kRefinements = 8;

bool Ideal(double pulse, DatasheetMonostableParts& p) {
  p.r = pulse / (std::log(3.0) * p.c);
  for (int i = 0; i < kRefinements; ++i) {
    const MonostableFigures f = DeliveredDatasheetMonostable(p);
    if (!f.normal || !(f.pulse > 0)) return false;
    p.r *= pulse / f.pulse;
  }
  return std::isfinite(p.r);
}

// The pull-up for about kPullUpCurrent; with a pulse trigger, the largest
// coupling capacitor (and if need be a smaller pull-up, down to a
// milliampere's) that lets pin 2 back within kTriggerLowShare of the pulse.
bool TriggerNetwork(const DatasheetMonostableAsk& ask, DatasheetMonostableParts& p) {
  p.pullUp = Nearest(ask.stock.resistors, ask.supply / kPullUpCurrent);
  if (ask.trigger == MonostableTrigger::Button) return true;
  const double lowest = Nearest(ask.stock.resistors, ask.supply / (10 * kPullUpCurrent));
  const double holds = kTriggerLowShare * ask.pulse / std::log(1.5);  // the most R2 C2 may be
  const std::vector<double> caps = SeriesValues(ask.stock.capacitors, 100e-12, kLargestCoupling);
  for (auto c = caps.rbegin(); c != caps.rend(); ++c) {
    const std::vector<double> below = SeriesValues(ask.stock.resistors, lowest, std::min(p.pullUp, holds / *c));
    if (below.empty()) continue;
    p.pullUp = below.back();
    p.coupling = *c;
    return true;
  }
  return false;
}

Ranking<DatasheetMonostableParts> Search(const DatasheetMonostableAsk& ask, const DatasheetMonostableParts& base,
                                         const std::vector<double>& capacitors, std::size_t keep) {
  const double most = MostTimingOhms(Timer(ask.timer), ask.supply);
  Ranking<DatasheetMonostableParts> best{keep};
  for (const double c : capacitors) {
    DatasheetMonostableParts ideal = base;
    ideal.c = c;
    if (!Ideal(ask.pulse, ideal)) continue;
    for (const double r : Around(ask.stock.resistors, ideal.r, kLeastTimingOhms, most)) {
      DatasheetMonostableParts p = ideal;
      p.r = r;
      const MonostableFigures f = DeliveredDatasheetMonostable(p);
      if (!f.normal) continue;
      best.Offer(p, {std::abs(f.pulse / ask.pulse - 1) / kFitValueTolerance, Awkwardness({r})});
    }
  }
  return best;
}

}  // namespace

std::vector<DatasheetMonostableParts> DesignDatasheetMonostables(const DatasheetMonostableAsk& ask,
                                                                 std::size_t count) {
  if (!(ask.pulse > 0 && ask.supply > 0)) return {};
  DatasheetMonostableParts base;
  base.supply = ask.supply;
  base.timer = ask.timer;
  base.trigger = ask.trigger;
  if (!TriggerNetwork(ask, base)) return {};
  return CoarseOrFiner(Search(ask, base, Capacitors(ask.stock), count),
                       [&] { return Search(ask, base, Capacitors(FinerCapacitors(ask.stock)), count); });
}

std::optional<DatasheetMonostableParts> DesignDatasheetMonostable(const DatasheetMonostableAsk& ask) {
  const std::vector<DatasheetMonostableParts> best = DesignDatasheetMonostables(ask, 1);
  if (best.empty()) return std::nullopt;
  return best.front();
}

}  // namespace trilloben
