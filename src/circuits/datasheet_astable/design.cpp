// Designing the datasheet astable for a frequency and a duty: for each
// capacitor of the stock, the resistances the model needs (found by
// scaling RB to the low time and RA to the high time until both hold),
// then the series' values either side of each, scored by the model. Where
// the capacitor series is too coarse for the ask (short halves leave only
// one or two capacitors in range), the E12 capacitors are tried as well.
#include <algorithm>
#include <cmath>

#include "circuits/datasheet_astable/datasheet_astable.h"
#include "fit/fit.h"

namespace trilloben {

namespace {

constexpr int kRefinements = 12;
// Values tried on each side of each ideal resistance: RA and RB move the
// frequency and the duty together, so the best pair need not be the
// nearest values.
constexpr int kEach = 3;
constexpr double kLn2 = 0.69314718055994531;

// The ideal RA and RB for C; false when they leave every reasonable range.
bool Ideal(const DatasheetAstableAsk& ask, DatasheetAstableParts& p) {
  const double period = 1 / ask.frequency, high = ask.duty * period, low = period - high;
  p.rb = low / (kLn2 * p.c);
  p.ra = p.diode == DiodeKind::None ? high / (kLn2 * p.c) - p.rb : high / (kLn2 * p.c);
  if (!(p.ra > 0)) return false;
  for (int i = 0; i < kRefinements; ++i) {
    const AstableFigures f = DeliveredDatasheetAstable(p);
    if (!f.oscillates) return false;
    p.rb *= low / f.low;
    if (p.diode == DiodeKind::None) {
      const double sum = (p.ra + p.rb) * high / f.high;
      if (!(sum > p.rb)) return false;
      p.ra = sum - p.rb;
    } else {
      p.ra *= high / f.high;
    }
  }
  return std::isfinite(p.ra) && std::isfinite(p.rb);
}

Standing Score(const DatasheetAstableAsk& ask, const DatasheetAstableParts& p) {
  const AstableFigures f = DeliveredDatasheetAstable(p);
  if (!f.oscillates) return {1e300, 0};
  const double error = std::max(std::abs(f.frequency / ask.frequency - 1) / kFitValueTolerance,
                                std::abs(f.duty - ask.duty) / kFitDutyTolerance);
  return {error, Awkwardness({p.ra, p.rb})};
}

Ranking<DatasheetAstableParts> Search(const DatasheetAstableAsk& ask, const std::vector<double>& capacitors,
                                      std::size_t keep) {
  const double most = MostTimingOhms(Timer(ask.timer), ask.supply);
  Ranking<DatasheetAstableParts> best{keep};
  for (const double c : capacitors) {
    DatasheetAstableParts ideal{0, 0, c, 10e-9, ask.supply, ask.timer,
                                ask.diode.value_or(ask.duty < kDatasheetAstableDiodeBelow ? DiodeKind::D1N4148
                                                                                    : DiodeKind::None)};
    if (!Ideal(ask, ideal)) continue;
    for (const double ra : Around(ask.stock.resistors, ideal.ra, kLeastTimingOhms, most, kEach))
      for (const double rb : Around(ask.stock.resistors, ideal.rb, kLeastTimingOhms, most, kEach)) {
        if (ra + rb > most) continue;  // pin 6's current flows through both while C charges
        DatasheetAstableParts p = ideal;
        p.ra = ra;
        p.rb = rb;
        best.Offer(p, Score(ask, p));
      }
  }
  return best;
}

}  // namespace

std::vector<DatasheetAstableParts> DesignDatasheetAstables(const DatasheetAstableAsk& ask, std::size_t count) {
  if (!(ask.frequency > 0 && ask.duty > 0 && ask.duty < 1 && ask.supply > 0)) return {};
  return CoarseOrFiner(Search(ask, Capacitors(ask.stock), count),
                       [&] { return Search(ask, Capacitors(FinerCapacitors(ask.stock)), count); });
}

std::optional<DatasheetAstableParts> DesignDatasheetAstable(const DatasheetAstableAsk& ask) {
  const std::vector<DatasheetAstableParts> best = DesignDatasheetAstables(ask, 1);
  if (best.empty()) return std::nullopt;
  return best.front();
}

}  // namespace trilloben
