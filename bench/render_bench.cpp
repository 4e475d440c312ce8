// Drawing a 1280 x 720 frame of 200 sprites with the software renderer (the
// headless path): time per frame. Variants: plain sprites, tinted ones (SDL's
// software colour modulation is much slower than a plain blend) and turned
// ones (each turned copy is a rotated surface made on the fly). /0 is the
// cost of clearing alone.
#include <benchmark/benchmark.h>

#include "sprite_bench_scene.h"

namespace {

void DrawFrame(benchmark::State& state, bool tinted, bool turned) {
  bench::SpriteBenchScene scene(static_cast<int>(state.range(0)), tinted, turned);
  scene.Renderer().Render();  // uploads happen once, before timing
  for (auto _ : state) {
    scene.Renderer().Render();
    benchmark::ClobberMemory();
  }
  state.counters["sprites"] = scene.Renderer().DrawnSprites();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SoftwareFrame(benchmark::State& state) { DrawFrame(state, false, false); }
void BM_SoftwareFrameTinted(benchmark::State& state) { DrawFrame(state, true, false); }
void BM_SoftwareFrameTurned(benchmark::State& state) { DrawFrame(state, false, true); }

BENCHMARK(BM_SoftwareFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameTinted)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameTurned)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
