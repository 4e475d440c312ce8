/*
 * Gives creature tests a running headless engine together with the game's service table, built
 * from scratch for each test and removed afterwards. The constructor writes the assets first, then
 * starts the engine on them, then installs and prepares the services and registers the signal
 * names. Tests then drive the scene with Send and harness steps, and read the outcome from heard
 * and Warnings.
 */
#pragma once
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "creatures/creatures_install.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/texture_2d.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "game_state/game_state_install.h"
#include "game_state/global_definitions.h"
#include "support/headless_harness.h"

namespace test {

// Keeps the warnings the services' logger is given.
class WarningLogger : public ILogger {
 public:
  // Only warnings are kept. The other calls are accepted and dropped, so errors logged here do not
  // show up in Warnings().
  void SetPrefix(const std::string&) override {}
  void SetLogLevel(int) override {}
  void Log(const std::string&, int) override {}
  void LogError(const std::string&) override {}
  void LogWarning(const std::string& msg) override { warnings.push_back(msg); }
  void LogDebug(const std::string&) override {}
  std::vector<std::string> warnings;
};

// The locator as start-up builds it (the game's signal names registered, the
// ride's too), a headless engine on an assets folder of the test's own with
// a white picture "Art/white", and a counter per heard signal.
class CreatureScene : public ::testing::Test {
 protected:
  explicit CreatureScene(bool renderer = false) {
    std::filesystem::create_directories(_assets.Path() / "Art");
    auto white = engine::Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) white->SetPixel(x, y, {1, 1, 1, 1});
    white->Apply();
    white->SavePNG(_assets.Path() / "Art" / "white.png");
    // Started after the picture has been written, so the folder is complete when the engine opens
    // it.
    harness = std::make_unique<HeadlessHarness>(HeadlessHarness::Options{.assetsDir = _assets.Path(), .renderer = renderer});
    CS::ResetForTests();
    // Added before the services are filled in, so that those built there can be given this logger.
    CS::AddService<ILogger>(_logger);
    InstallGameState();
    InstallCreatures();
    CS::FillServices();
    CS::PrepareServices();
    GlobalDefinitions::InitGlobalDefinitions();
    for (const char* ns : {"riding.pause", "riding.resume", "riding.finished", "ridin.aborted", "riding.decrease.heart",
                           "riding.poweruphandling.finished", "riding.collect.powerup.boost",
                           "riding.collect.powerup.magnet.gem", "riding.collect.powerup.magnet.star",
                           "riding.collect.powerup.spring", "riding.collect.powerup.arrow",
                           "riding.collect.powerup.live", "riding.collect.powerup.head_start", "riding.audio.play.flap"})
      CS::NSSvc()->RegisterNamespace(ns);
    // Forgets what start-up wrote to the console, so a test sees only its own output.
    engine::Console::Clear();
  }
  ~CreatureScene() override {
    // The services go first, while the engine they may still refer to is running.
    CS::ResetForTests();
    harness.reset();
  }

  // Counts the dispatches of `signal` from now on.
  void Count(const std::string& signal) {
    // The entry is created before its size is used as the callback id: the first signal counted
    // gets 1, the next new one 2. All callbacks share one owner, so the id tells them apart.
    heard[signal] = 0;
    CS::NSSvc()->RegisterCallback(signal, Callback::Make(this, heard.size(), [this, signal] { ++heard[signal]; }));
  }
  void Send(std::string_view signal) { CS::NSSvc()->Dispatch(signal); }
  // A reference to the live list, so a test can also clear it midway.
  std::vector<std::string>& Warnings() { return _logger->warnings; }

  // Declared first and therefore destroyed last, after the harness that uses the folder.
  TempDir _assets;
  std::shared_ptr<WarningLogger> _logger = std::make_shared<WarningLogger>();
  std::unique_ptr<HeadlessHarness> harness;
  std::map<std::string, int> heard;
};

}  // namespace test
