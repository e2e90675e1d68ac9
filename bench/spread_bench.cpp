// What the analytic spread adds to a design: three settings of R3 and the
// trim's cover, on the 1 kHz class 5 fit and on a monostable.
#include <benchmark/benchmark.h>

#include "circuits/astable/spread.h"
#include "circuits/monostable/spread.h"
#include "spread/spread.h"

namespace trilloben {
namespace {

const SpreadParts kClass5Film{0.05, "carbon film", 0.10, 0.10, CapacitorKind::PolyesterFilm};

void BM_AstableSpread(benchmark::State& state) {
  const AstableParts parts{15e3, 16e3, 2e3, 47e-9, 9, TimerFamily::NE555,
                           static_cast<DiodeKind>(state.range(0))};
  for (auto _ : state)
    benchmark::DoNotOptimize(AstableSpread(parts, kClass5Film, DefaultBands(9), kPotSettings, 1000.0));
}
BENCHMARK(BM_AstableSpread)
    ->Arg(static_cast<int>(DiodeKind::D1N4001))
    ->Arg(static_cast<int>(DiodeKind::None))
    ->Unit(benchmark::kMicrosecond);

void BM_MonostableSpread(benchmark::State& state) {
  const MonostableParts parts{8.2e3, 1e3, 1e-7, 9, 91e3};
  for (auto _ : state)
    benchmark::DoNotOptimize(MonostableSpread(parts, kClass5Film, DefaultBands(9), kPotSettings, 1e-3));
}
BENCHMARK(BM_MonostableSpread)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trilloben

BENCHMARK_MAIN();
