// What the results screen costs: each schematic with its fills, the fill of
// the whole field on its own, and a whole headless astable design session.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/app.h"
#include "circuits/astable/faithful.h"
#include "circuits/monostable/faithful.h"
#include "display/display.h"
#include "frontends/headless/headless.h"
#include "screen/console.h"
#include "screen/graphics.h"
#include "screen/program_end.h"

namespace trilloben {
namespace {

void DrawWhole(benchmark::State& state, const Schematic& drawing) {
  ScriptedHost host({});
  Screen s;
  s.host = &host;
  for (auto _ : state) {
    DrawSchematic(s, drawing);
    benchmark::DoNotOptimize(s.canvas.pixels.data());
    SetScreenMode(s, 0);  // each drawing starts from the switch, as in a pass
  }
}

void BM_DrawAstableSchematic(benchmark::State& state) { DrawWhole(state, AstableScreens::Steps()); }
void BM_DrawMonostableSchematic(benchmark::State& state) { DrawWhole(state, MonostableScreens::Steps()); }

// The fill of the 636 x 444 field, against writing those pixels once.
void BM_FillTheField(benchmark::State& state) {
  ScriptedHost host({});
  Screen s;
  s.host = &host;
  SetScreenMode(s, 12);
  DrawBox(s, 1, 18, 638, 463);
  int colour = 1;
  for (auto _ : state) {
    FloodFill(s, 2, 19, colour, 15);
    colour = colour == 1 ? 2 : 1;
    benchmark::DoNotOptimize(s.canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 636 * 444);
}

void BM_WriteTheFieldOnce(benchmark::State& state) {
  GraphicsCanvas g;
  std::uint8_t colour = 1;
  for (auto _ : state) {
    for (int y = 19; y <= 462; ++y) {
      auto row = g.pixels.begin() + y * kScreenWidth;
      std::fill(row + 2, row + 638, colour);
    }
    colour = static_cast<std::uint8_t>(3 - colour);
    benchmark::DoNotOptimize(g.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 636 * 444);
}

// Title, menu, an astable design at 1000 Hz class 5, the results, the menu
// again and selection 3.
void BM_HeadlessAstableSession(benchmark::State& state) {
  const std::vector<Key> keys = ParseKeyFile("\n1\n1000\n5\n\n3\n");
  for (auto _ : state) {
    ScriptedHost host(keys);
    Program p;
    p.driveC = TRILLOBEN_BENCH_DRIVE_C;
    p.screen.host = &host;
    try {
      RunProgram(p);
    } catch (const ProgramEnd& end) {
      if (end.status != 0) state.SkipWithError("the session did not end at selection 3");
    } catch (const KeysExhausted&) {
      state.SkipWithError("the session ran out of keys");
    }
  }
}

BENCHMARK(BM_DrawAstableSchematic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawMonostableSchematic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillTheField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTheFieldOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessAstableSession)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trilloben

BENCHMARK_MAIN();
