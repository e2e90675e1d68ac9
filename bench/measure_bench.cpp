// The measurement of a long simulated trace: 2 million rows whose output
// chatters at every edge, as a slow or noisy model makes it, read from
// ngspice's table and measured with the chatter taken out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/measure.h"
#include "sim/ngspice.h"

namespace {

constexpr int kRows = 2'000'000;
constexpr int kRowsPerPeriod = 200;

// A 5 V square wave, one period every 200 rows, that flips at every row for
// the first 40 rows after each of its edges.
void ChatteringTrace(std::vector<double>& t, std::vector<double>& v) {
  t.resize(kRows);
  v.resize(kRows);
  for (int i = 0; i < kRows; ++i) {
    const int phase = i % kRowsPerPeriod;
    bool high = phase < kRowsPerPeriod / 2;
    if (phase % (kRowsPerPeriod / 2) < 40 && phase % 2 == 1) high = !high;
    t[static_cast<std::size_t>(i)] = i * 1e-6;
    v[static_cast<std::size_t>(i)] = high ? 5.0 : 0.0;
  }
}

void BM_MeasureChatteringTrace(benchmark::State& state) {
  std::vector<double> t, v;
  ChatteringTrace(t, v);
  for (auto _ : state) {
    const auto m = trilloben::MeasureOscillation(t, v, 2.5, 20e-6);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_MeasureChatteringTrace)->Unit(benchmark::kMillisecond);

void BM_ParseTwoMillionRows(benchmark::State& state) {
  std::vector<double> t, v;
  ChatteringTrace(t, v);
  std::string table = "time v(out)\n";
  char line[64];
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::snprintf(line, sizeof line, " %.9e  %.9e\n", t[i], v[i]);
    table += line;
  }
  for (auto _ : state) {
    const auto w = trilloben::ParseWrdata(table, {"out"});
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_ParseTwoMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
