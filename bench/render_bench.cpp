// Drawing a 1280 x 720 frame of 200 sprites with the software renderer (the
// headless path): time per frame. Variants: plain sprites (unturned,
// untinted, at their own size: SDL's plain copy), tinted ones, turned ones
// and turned-and-tinted ones (textured triangles, filled by the renderer
// itself). /0 is the cost of clearing alone. "allocs" counts heap
// allocations per frame: a still scene should make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "sprite_bench_scene.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Counting every allocation of this program (the benchmark library's too,
// which allocates nothing inside the timed loop).
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void DrawFrame(benchmark::State& state, bool tinted, bool turned) {
  bench::SpriteBenchScene scene(static_cast<int>(state.range(0)), tinted, turned);
  scene.Renderer().Render();  // uploads happen once, before timing
  scene.Renderer().Render();
  const long long before = allocations.load();
  for (auto _ : state) {
    scene.Renderer().Render();
    benchmark::ClobberMemory();
  }
  const long long made = allocations.load() - before;
  state.counters["sprites"] = scene.Renderer().DrawnSprites();
  state.counters["allocs"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SoftwareFrame(benchmark::State& state) { DrawFrame(state, false, false); }
void BM_SoftwareFrameTinted(benchmark::State& state) { DrawFrame(state, true, false); }
void BM_SoftwareFrameTurned(benchmark::State& state) { DrawFrame(state, false, true); }
void BM_SoftwareFrameTurnedTinted(benchmark::State& state) { DrawFrame(state, true, true); }

BENCHMARK(BM_SoftwareFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameTinted)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameTurned)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameTurnedTinted)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
