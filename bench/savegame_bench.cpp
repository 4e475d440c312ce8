// Saving and loading one full profile through the savegame manager: every
// record of the player tree present, a distinct value in every leaf, all ten
// stable boxes holding a creature with all eight appearance parts, the
// current creature shared with box 3.
//
// A save is the JSON text, the atomic replace of the save file (temporary
// file, fsync, rename, folder fsync) and the index stored in the preferences
// file (written and fsynced the same way). The two serializer lines show how
// much of each is the text alone.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "framework/compressor_default_impl.h"
#include "framework/date_time_default_impl.h"
#include "framework/json_serializer_default_impl.h"
#include "framework/logger_default_impl.h"
#include "framework/record.h"
#include "framework/text_file_service_default_impl.h"
#include "game_state/player.h"
#include "game_state/savegame_manager.h"

namespace {

void Fill(void* record, const RecordType& type, int& next) {
  for (const FieldInfo& field : type.Fields()) {
    if (auto* i = field.Get<std::int32_t>(record)) {
      *i = ++next % 50;
    } else if (auto* f = field.Get<float>(record)) {
      *f = static_cast<float>(next++ % 10) / 10.f;
    } else if (auto* s = field.Get<std::optional<std::string>>(record)) {
      *s = "Wert " + std::to_string(++next);
    } else if (field.Kind() == FieldKind::Record) {
      Fill(field.Value().RecordSlot.Create(field.Address(record)), *field.ChildType(), next);
    }
  }
}

std::shared_ptr<Player> FullProfile() {
  auto player = std::make_shared<Player>();
  int next = 0;
  Fill(player.get(), RecordTypeOf<Player>(), next);
  player->CurrentCreature = player->Stable->Box3->Creature;
  player->SavegameSlot = 0;
  return player;
}

// An engine (for its stored preferences) on a fresh data folder, and a
// manager holding one profile in slot 0.
struct Profiles {
  Profiles() {
    char pattern[] = "/tmp/lumora-savegame-bench-XXXXXX";
    Folder = ::mkdtemp(pattern);
    engine::EngineConfig config;
    config.dataDir = Folder;
    config.assetsDir = LUMORA_ASSETS_DIR;
    Engine = std::make_unique<engine::Engine>(config);
    Files = std::make_unique<TextFileServiceDefaultImpl>(&Logger, Folder);
    Manager = std::make_unique<SavegameManager>(&Serializer, &Compressor, Files.get(), &Clock, &Logger);
    Slot = Manager->Add().ID;
    Player = FullProfile();
    Manager->Save(Player, Slot);
  }
  ~Profiles() {
    Manager.reset();
    Engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
  std::uintmax_t FileSize() const { return std::filesystem::file_size(Folder / SavegameManager::SavegameFileName(Slot)); }

  std::filesystem::path Folder;
  LoggerDefaultImpl Logger;
  JSONSerializerDefaultImpl Serializer{&Logger};
  CompressorDefaultImpl Compressor;
  DateTimeDefaultImpl Clock;
  std::unique_ptr<engine::Engine> Engine;
  std::unique_ptr<TextFileServiceDefaultImpl> Files;
  std::unique_ptr<SavegameManager> Manager;
  std::shared_ptr<::Player> Player;
  std::int32_t Slot = 0;
};

void BM_SaveFullProfile(benchmark::State& state) {
  Profiles profiles;
  for (auto _ : state) {
    const bool saved = profiles.Manager->Save(profiles.Player, profiles.Slot);
    benchmark::DoNotOptimize(saved);
    if (!saved) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profiles.FileSize()));
  state.counters["file_bytes"] = static_cast<double>(profiles.FileSize());
}
BENCHMARK(BM_SaveFullProfile)->Unit(benchmark::kMicrosecond);

void BM_LoadFullProfile(benchmark::State& state) {
  Profiles profiles;
  for (auto _ : state) {
    std::shared_ptr<Player> loaded = profiles.Manager->Load(profiles.Slot);
    if (!loaded || loaded->CurrentCreature != loaded->Stable->Box3->Creature) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * profiles.FileSize()));
}
BENCHMARK(BM_LoadFullProfile)->Unit(benchmark::kMicrosecond);

// A start of the manager over range(0) saved full profiles: the index read
// and settled against the folder's listing. With range(1) = 1 the index is
// gone (lost preferences), so every profile is listed again from its file.
void BM_StartOverProfiles(benchmark::State& state) {
  Profiles profiles;
  for (std::int64_t i = 1; i < state.range(0); ++i) {
    const std::int32_t id = profiles.Manager->Add().ID;
    profiles.Manager->Save(profiles.Player, id);
  }
  if (state.range(1) == 1) engine::StoredPreferences().DeleteKey(std::string(SavegameManager::_PreferenceKey));
  for (auto _ : state) {
    SavegameManager manager(&profiles.Serializer, &profiles.Compressor, profiles.Files.get(), &profiles.Clock,
                            &profiles.Logger);
    if (static_cast<std::int64_t>(manager.GetSlots().size()) != state.range(0)) state.SkipWithError("profiles lost");
    benchmark::DoNotOptimize(manager);
  }
}
BENCHMARK(BM_StartOverProfiles)->Args({8, 0})->Args({8, 1})->Unit(benchmark::kMicrosecond);

void BM_SerializeFullProfileOnly(benchmark::State& state) {
  Profiles profiles;
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = profiles.Serializer.Serialize(*profiles.Player);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SerializeFullProfileOnly)->Unit(benchmark::kMicrosecond);

void BM_DeserializeFullProfileOnly(benchmark::State& state) {
  Profiles profiles;
  const std::string text = profiles.Serializer.Serialize(*profiles.Player);
  for (auto _ : state) {
    std::shared_ptr<Player> loaded = profiles.Serializer.Deserialize<Player>(text);
    benchmark::DoNotOptimize(loaded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DeserializeFullProfileOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
