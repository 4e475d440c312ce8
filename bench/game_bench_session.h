#pragma once
// A headless engine on a data folder of its own, with the game's services
// and a new player "Bench" loaded: where a bench of game code starts from.
// The destructor takes the services down before the engine and removes the
// folder.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/cs.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "scenes/register_scenes.h"

class GameBenchSession {
 public:
  // `name` tells the data folders of concurrent benches apart; a non-empty
  // `fallbackAssets` is searched after the assets folder.
  explicit GameBenchSession(const std::string& name, const std::filesystem::path& fallbackAssets = {})
      : _dataDir(std::filesystem::temp_directory_path() / ("lumora-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_dataDir);
    engine::EngineConfig config;
    config.dataDir = _dataDir;
    config.assetsDir = LUMORA_ASSETS_DIR;
    config.headless = true;
    _engine = std::make_unique<engine::Engine>(config);
    if (!fallbackAssets.empty()) _engine->Assets().SetFallbackRoot(fallbackAssets);
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    CS::FillServices();
    CS::PrepareServices();
    GlobalDefinitions::InitGlobalDefinitions();
    CS::PM()->FillNewPlayer("Bench", 1, false);
    CS::ResetManagers();
  }
  ~GameBenchSession() {
    CS::ResetForTests();
    Root::ResetForTests();
    _engine.reset();
    std::error_code error;
    std::filesystem::remove_all(_dataDir, error);
  }
  GameBenchSession(const GameBenchSession&) = delete;
  GameBenchSession& operator=(const GameBenchSession&) = delete;

  engine::Engine& Engine() { return *_engine; }

 private:
  std::filesystem::path _dataDir;
  std::unique_ptr<engine::Engine> _engine;
};
