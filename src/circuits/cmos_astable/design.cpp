// Designing the CMOS astable for a frequency: for each capacitor, the R the
// model needs (R scaled to the period until it holds), then the series'
// values either side of it; E12 capacitors as well where E6 leaves the
// product R C too coarse.
#include <cmath>

#include "circuits/cmos_astable/cmos_astable.h"
#include "fit/fit.h"

namespace trilloben {

namespace {

constexpr int kRefinements = 8;

Ranking<CmosAstableParts> Search(const CmosAstableAsk& ask, const std::vector<double>& capacitors,
                                 std::size_t keep) {
  const double most = MostTimingOhms(Timer(ask.timer), ask.supply);
  Ranking<CmosAstableParts> best{keep};
  for (const double c : capacitors) {
    CmosAstableParts p{1 / (ask.frequency * 2 * std::log(2.0) * c), c, 10e-9, ask.supply, ask.timer};
    bool fine = true;
    for (int i = 0; i < kRefinements && fine; ++i) {
      const AstableFigures f = DeliveredCmosAstable(p);
      fine = f.oscillates;
      if (fine) p.r *= f.frequency / ask.frequency;
    }
    if (!fine) continue;
    for (const double r : Around(ask.stock.resistors, p.r, CmosAstableLeastOhms(ask.supply), most)) {
      CmosAstableParts q = p;
      q.r = r;
      const AstableFigures f = DeliveredCmosAstable(q);
      if (!f.oscillates) continue;
      best.Offer(q, {std::abs(f.frequency / ask.frequency - 1) / kFitValueTolerance, Awkwardness({r})});
    }
  }
  return best;
}

}  // namespace

double CmosAstableLeastOhms(double supply) { return supply * kThresholdShare / kCmosAstableMostAmps; }

std::vector<CmosAstableParts> DesignCmosAstables(const CmosAstableAsk& ask, std::size_t count) {
  if (!(ask.frequency > 0 && ask.supply > 0) || !Timer(ask.timer).cmos) return {};
  return CoarseOrFiner(Search(ask, Capacitors(ask.stock), count),
                       [&] { return Search(ask, Capacitors(FinerCapacitors(ask.stock)), count); });
}

std::optional<CmosAstableParts> DesignCmosAstable(const CmosAstableAsk& ask) {
  const std::vector<CmosAstableParts> best = DesignCmosAstables(ask, 1);
  if (best.empty()) return std::nullopt;
  return best.front();
}

}  // namespace trilloben
