#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "support/files.h"

namespace test {

// A fresh engine on a fresh temporary data folder, stepped by hand.
class HeadlessHarness {
 public:
  struct Options {
    // Every member has an initialiser (braces where the default is empty), so
    // a test names only the options it sets without a compiler warning.
    std::filesystem::path assetsDir{};  // empty: the project's assets/
    std::uint32_t seed = 1;
    bool keepDataDir = false;  // reuse `dataDir` (restart scenarios)
    std::filesystem::path dataDir{};
    // Give the engine a software Renderer of this size (drawing tests).
    bool renderer = false;
    int renderWidth = 1280;
    int renderHeight = 720;
  };

  HeadlessHarness();
  explicit HeadlessHarness(Options options);
  ~HeadlessHarness();

  engine::Engine& Engine() { return *_engine; }
  // None unless Options::renderer.
  engine::Renderer* Renderer() { return _renderer.get(); }
  const std::filesystem::path& DataDir() const { return _dataDir; }

  void Step(int frames = 1, float frameTime = kFrameTime);
  // Press at a point in one frame and release in the next (both frames run).
  void Tap(engine::Vector2 screenPoint);
  // Ends the engine and starts a new one on the same data folder.
  void Restart();

  static constexpr float kFrameTime = 1.f / 60.f;

 private:
  void StartEngine();
  Options _options;
  std::filesystem::path _dataDir;
  bool _ownsDataDir = true;
  std::unique_ptr<engine::Engine> _engine;
  std::unique_ptr<engine::Renderer> _renderer;  // goes before the engine
};

}  // namespace test
