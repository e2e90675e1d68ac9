// What one delivered value costs: the fit scores thousands of candidates
// with these, three settings of R3 each.
#include <benchmark/benchmark.h>

#include "analysis/quantity.h"
#include "circuits/astable/delivered.h"
#include "circuits/monostable/delivered.h"

namespace trilloben {
namespace {

void BM_DeliveredAstable(benchmark::State& state) {
  const AstableParts parts{13e3, 13e3, 2e3, 1e-7, 9, TimerFamily::NE555,
                           static_cast<DiodeKind>(state.range(0))};
  for (auto _ : state)
    for (const double pot : kPotSettings) benchmark::DoNotOptimize(DeliveredAstable(parts, pot));
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_DeliveredAstable)->Arg(static_cast<int>(DiodeKind::D1N4001))->Arg(static_cast<int>(DiodeKind::None));

void BM_DeliveredMonostable(benchmark::State& state) {
  const MonostableParts parts{8.2e3, 1e3, 1e-7, 9, 91e3};
  for (auto _ : state)
    for (const double pot : kPotSettings) benchmark::DoNotOptimize(DeliveredMonostable(parts, pot));
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_DeliveredMonostable);

void BM_ParseQuantity(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseQuantity("4k7", Unit::Ohms, "--r1"));
}
BENCHMARK(BM_ParseQuantity);

}  // namespace
}  // namespace trilloben

BENCHMARK_MAIN();
