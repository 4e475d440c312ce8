/*
 * Times reads, writes and whole-tree replacement in a named data pool addressed by dotted string
 * keys. Each benchmark builds its own pool and signal service, with a freshly made player tree
 * stored under "Game.Player", so no run sees another's changes to the tree. The keys are built
 * before the timed loops, which leaves the pool calls as the work measured. The record types exist
 * only to give the tree its depth and width.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/named_data_pool_default_impl.h"
#include "framework/record.h"

// A player-shaped tree: records of twenty-odd fields, ten stable boxes, the
// current creature shared with a box. Reads walk the key from the root each
// time, as the game's labels and counters do.
namespace {

struct BCreature {
  std::int32_t Age = 0, Race = 0, Style = 0, Color1 = 0, Color2 = 0, Color3 = 0;
  float Size = 1.f;
  std::optional<std::string> Name;
};
LUMORA_RECORD(BCreature, Age, Race, Style, Color1, Color2, Color3, Size, Name)

struct BBox {
  std::int32_t State = 0, Price = 0, Unlocked = 0;
  std::shared_ptr<BCreature> Creature;
};
LUMORA_RECORD(BBox, State, Price, Unlocked, Creature)

struct BStable {
  std::shared_ptr<BBox> Box1, Box2, Box3, Box4, Box5, Box6, Box7, Box8, Box9, Box10;
};
LUMORA_RECORD(BStable, Box1, Box2, Box3, Box4, Box5, Box6, Box7, Box8, Box9, Box10)

struct BProgress {
  std::int32_t Level = 1, Experience = 0, Gems = 0, Stars = 0, Hearts = 0, Boost = 0, Magnet = 0, Spring = 0, Arrow = 0,
               Live = 0, HeadStart = 0, Tutorial = 0;
  float MusicVolume = 1.f, SoundVolume = 1.f;
};
LUMORA_RECORD(BProgress, Level, Experience, Gems, Stars, Hearts, Boost, Magnet, Spring, Arrow, Live, HeadStart,
              Tutorial, MusicVolume, SoundVolume)

struct BPlayer {
  std::string Name;
  std::int32_t ID = 0, SelectedItemID = 0, CurrentBox = 0, Ticks = 0, A1 = 0, A2 = 0, A3 = 0, A4 = 0, A5 = 0, A6 = 0,
               A7 = 0, A8 = 0, A9 = 0, A10 = 0;
  std::shared_ptr<BProgress> Progress;
  std::shared_ptr<BStable> Stable;
  std::shared_ptr<BCreature> CurrentCreature;
};
LUMORA_RECORD(BPlayer, Name, ID, SelectedItemID, CurrentBox, Ticks, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, Progress,
              Stable, CurrentCreature)

std::shared_ptr<BPlayer> MakePlayer() {
  // Progress, Stable and the boxes start as null pointers, so each level has to be created before
  // anything below it is reached.
  auto p = std::make_shared<BPlayer>();
  p->Progress = std::make_shared<BProgress>();
  p->Stable = std::make_shared<BStable>();
  // The list holds the addresses of the ten pointers, not copies, so assigning through box fills
  // the stable's own fields.
  for (auto* box : {&p->Stable->Box1, &p->Stable->Box2, &p->Stable->Box3, &p->Stable->Box4, &p->Stable->Box5,
                    &p->Stable->Box6, &p->Stable->Box7, &p->Stable->Box8, &p->Stable->Box9, &p->Stable->Box10}) {
    *box = std::make_shared<BBox>();
    (*box)->Creature = std::make_shared<BCreature>();
  }
  p->Stable->Box3->State = 2;
  // Both pointers own the same BCreature: a change to that object shows under the current creature
  // and under box 3 alike.
  p->CurrentCreature = p->Stable->Box3->Creature;
  return p;
}

// Members are built in declaration order, so signals exists before pool receives its address and
// outlives pool on destruction. The constructor body runs after both.
struct Rig {
  Rig() { pool.Set<BPlayer>(MakePlayer(), "Game.Player"); }
  HierarchicalSignalServiceDefaultImpl signals{nullptr};
  NamedDataPoolDefaultImpl pool{nullptr, nullptr, nullptr, &signals, nullptr};
};

void BM_GetIntFiveSegments(benchmark::State& state) {
  Rig rig;
  const std::string key = "Game.Player.Stable.Box3.State";
  for (auto _ : state) benchmark::DoNotOptimize(rig.pool.Get<int>(key));
}
BENCHMARK(BM_GetIntFiveSegments);

void BM_GetIntSixSegments(benchmark::State& state) {
  Rig rig;
  const std::string key = "Game.Player.Stable.Box10.Creature.Color3";
  for (auto _ : state) benchmark::DoNotOptimize(rig.pool.Get<int>(key));
}
BENCHMARK(BM_GetIntSixSegments);

void BM_GetStringFourSegments(benchmark::State& state) {
  Rig rig;
  // MakePlayer leaves the creature's Name without a value, so one is stored before timing starts.
  rig.pool.Set<std::string>("Nimbus the Second", "Game.Player.CurrentCreature.Name");
  const std::string key = "Game.Player.CurrentCreature.Name";
  for (auto _ : state) benchmark::DoNotOptimize(rig.pool.Get<std::string>(key));
}
BENCHMARK(BM_GetStringFourSegments);

// Includes the dispatch of the key's signal, with one listener attached.
void BM_SetIntWithListener(benchmark::State& state) {
  Rig rig;
  static int heard = 0;
  // The signal's name is the key with "data." in front. The lambda can count without a capture
  // because heard is static.
  rig.signals.RegisterCallback("data.Game.Player.Progress.Gems", Callback::Free([] { ++heard; }));
  const std::string key = "Game.Player.Progress.Gems";
  std::int32_t v = 0;
  // Gems starts at 0 and v is raised first, so the writes are 1, 2, 3 and each differs from the
  // value before it.
  for (auto _ : state) rig.pool.Set<int>(++v, key);
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_SetIntWithListener);

// A profile installation: the old tree torn down, the new one built.
void BM_InstallPlayer(benchmark::State& state) {
  Rig rig;
  auto a = MakePlayer();
  auto b = MakePlayer();
  bool flip = false;
  for (auto _ : state) {
    // flip is inverted before the choice, so the passes install a, b, a and so on, never the same
    // tree twice running.
    rig.pool.Set<BPlayer>((flip = !flip) ? a : b, "Game.Player");
  }
}
BENCHMARK(BM_InstallPlayer);

}  // namespace
