// What a fit costs: the whole search with ten alternatives on the
// analysis's delivered values, for an astable with and without an asked
// duty and for a monostable, from the 1 % stock and E6 capacitors; and the
// page's own ask, 5 % values with 5 alternatives and the diode left to the
// fit, through the astable's row.
#include <benchmark/benchmark.h>

#include "circuits/astable/astable.h"
#include "circuits/astable/fit_search.h"
#include "circuits/monostable/fit_search.h"
#include "fit/series.h"

namespace trilloben {
namespace {

FitStock Stock() {
  return {SeriesValues(Series::E96, kSeriesResistorLowest, kSeriesResistorHighest),
          {100, 200, 500, 1e3, 2e3, 5e3, 10e3, 20e3, 50e3, 100e3, 200e3, 500e3, 1e6, 2e6, 5e6},
          SeriesValues(Series::E6, kSeriesCapacitorLowest, kSeriesCapacitorHighest)};
}

void BM_FitAstable(benchmark::State& state) {
  const FitStock stock = Stock();
  const OscillatorAsk ask{static_cast<double>(state.range(0)), std::nullopt, 0.01, 10};
  for (auto _ : state)
    benchmark::DoNotOptimize(
        FitDrawnAstable(ask, stock, 9, TimerFamily::NE555, DiodeKind::D1N4001));
}
void BM_FitAstableDuty(benchmark::State& state) {
  const FitStock stock = Stock();
  const OscillatorAsk ask{1000, 0.25, 0.01, 10};
  for (auto _ : state)
    benchmark::DoNotOptimize(
        FitDrawnAstable(ask, stock, 9, TimerFamily::NE555, DiodeKind::D1N4001));
}
void BM_FitMonostable(benchmark::State& state) {
  const FitStock stock = Stock();
  const OneShotAsk ask{1e-3, 9, 0.01, 10};
  for (auto _ : state) benchmark::DoNotOptimize(FitDrawnMonostable(ask, stock, TimerFamily::NE555));
}
void BM_FitAstableChoosingDiode(benchmark::State& state) {
  FitStock stock = Stock();
  stock.resistors = SeriesValues(Series::E24, kSeriesResistorLowest, kSeriesResistorHighest);
  const FitAskOf ask{static_cast<double>(state.range(0)), std::nullopt, 0.05, 5, 5, false};
  const CircuitParts designed{{}, TimerFamily::NE555, DiodeKind::D1N4001, 9};
  for (auto _ : state) benchmark::DoNotOptimize(AstableFit(ask, designed, stock));
}
BENCHMARK(BM_FitAstable)->Arg(1)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitAstableChoosingDiode)->Arg(100)->Arg(1000)->Arg(1900)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitAstableDuty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitMonostable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trilloben
