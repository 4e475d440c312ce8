#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/callback.h"
#include "framework/hierarchical_signal_service_default_impl.h"

// Figures are per callback run ("per_callback"), the unit the dispatch budget
// is set in.

namespace {

struct Counter {
  void Hit() { benchmark::DoNotOptimize(++hits); }
  int hits = 0;
};

class CountingBehaviour : public engine::Behaviour {
 public:
  void Hit() { benchmark::DoNotOptimize(++hits); }
  int hits = 0;
};

// Dispatches `inner` once per run; the signal it names holds its own counters.
struct Nester {
  void Run() {
    svc->Dispatch(inner);
    benchmark::DoNotOptimize(++hits);
  }
  HierarchicalSignalServiceDefaultImpl* svc = nullptr;
  std::string inner;
  int hits = 0;
};

void ReportPerCallback(benchmark::State& state, std::int64_t callbacksPerDispatch) {
  state.SetItemsProcessed(state.iterations() * callbacksPerDispatch);
  // Seconds per callback run, printed with an SI prefix ("20n" = 20 ns).
  state.counters["per_callback"] =
      benchmark::Counter(static_cast<double>(state.iterations() * callbacksPerDispatch),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One outermost dispatch reaching 10 plain-object callbacks.
void BM_OutermostDispatch10(benchmark::State& state) {
  HierarchicalSignalServiceDefaultImpl svc(nullptr);
  svc.RegisterNamespace("Bench.Outer.Signal");
  std::vector<Counter> counters(10);
  for (auto& c : counters) svc.RegisterCallback("Bench.Outer.Signal", Callback::Bind(&c, &Counter::Hit));
  for (auto _ : state) svc.Dispatch("Bench.Outer.Signal");
  ReportPerCallback(state, 10);
}
BENCHMARK(BM_OutermostDispatch10);

// The same with behaviour owners, which pay the handle and active-flag test.
void BM_OutermostDispatch10Behaviours(benchmark::State& state) {
  const auto dataDir = std::filesystem::temp_directory_path() / "lumora-signal-bench";
  std::filesystem::create_directories(dataDir);
  {
    engine::Engine eng(engine::EngineConfig{.dataDir = dataDir, .assetsDir = dataDir, .headless = true, .randomSeed = 1});
    HierarchicalSignalServiceDefaultImpl svc(nullptr);
    svc.RegisterNamespace("Bench.Outer.Signal");
    std::vector<CountingBehaviour*> behaviours;
    for (int i = 0; i < 10; ++i) {
      auto* go = engine::GameObject::Create("listener" + std::to_string(i));
      behaviours.push_back(go->AddComponent<CountingBehaviour>());
      svc.RegisterCallback("Bench.Outer.Signal", Callback::Bind(behaviours.back(), &CountingBehaviour::Hit));
    }
    for (auto _ : state) svc.Dispatch("Bench.Outer.Signal");
    ReportPerCallback(state, 10);
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_OutermostDispatch10Behaviours);

// One callback whose dispatch queues 10 more: 11 runs per outermost dispatch.
void BM_NestedDispatch1Then10(benchmark::State& state) {
  HierarchicalSignalServiceDefaultImpl svc(nullptr);
  svc.RegisterNamespace("Bench.Outer");
  svc.RegisterNamespace("Bench.Inner");
  Nester nester{&svc, "Bench.Inner"};
  svc.RegisterCallback("Bench.Outer", Callback::Bind(&nester, &Nester::Run));
  std::vector<Counter> counters(10);
  for (auto& c : counters) svc.RegisterCallback("Bench.Inner", Callback::Bind(&c, &Counter::Hit));
  for (auto _ : state) svc.Dispatch("Bench.Outer");
  ReportPerCallback(state, 11);
}
BENCHMARK(BM_NestedDispatch1Then10);

// 10 callbacks, each dispatching its own signal of 10 more: 110 runs per
// outermost dispatch, with the queue's duplicate test at its longest.
void BM_NestedDispatch10Then10Each(benchmark::State& state) {
  HierarchicalSignalServiceDefaultImpl svc(nullptr);
  svc.RegisterNamespace("Bench.Outer");
  std::vector<Nester> nesters(10);
  std::vector<Counter> counters(100);
  for (int i = 0; i < 10; ++i) {
    nesters[i] = Nester{&svc, "Bench.Inner." + std::to_string(i)};
    svc.RegisterNamespace(nesters[i].inner);
    svc.RegisterCallback("Bench.Outer", Callback::Bind(&nesters[i], &Nester::Run));
    for (int j = 0; j < 10; ++j)
      svc.RegisterCallback(nesters[i].inner, Callback::Bind(&counters[i * 10 + j], &Counter::Hit));
  }
  for (auto _ : state) svc.Dispatch("Bench.Outer");
  ReportPerCallback(state, 110);
}
BENCHMARK(BM_NestedDispatch10Then10Each);

}  // namespace
