/*
 * Runs an engine without a window: the constructor chooses the data folder and starts the engine,
 * Step and Tap drive its frames, and the destructor ends it. The renderer is built on the engine,
 * so it is dropped first wherever both go.
 */
#include "support/headless_harness.h"

#include "engine/core/console.h"
#include "engine/core/input.h"

namespace test {

HeadlessHarness::HeadlessHarness() : HeadlessHarness(Options{}) {}

HeadlessHarness::HeadlessHarness(Options options) : _options(std::move(options)) {
  // A kept folder stays the caller's and outlives the harness. A `dataDir` given without
  // `keepDataDir` is not used.
  if (_options.keepDataDir && !_options.dataDir.empty()) {
    _dataDir = _options.dataDir;
    _ownsDataDir = false;
  } else {
    _dataDir = MakeTempDir();
  }
  // Cleared before the engine starts, so messages from the start itself remain readable.
  engine::Console::Clear();
  StartEngine();
}

HeadlessHarness::~HeadlessHarness() {
  _renderer.reset();
  _engine.reset();
  if (_ownsDataDir) {
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
}

void HeadlessHarness::StartEngine() {
  engine::EngineConfig config;
  config.dataDir = _dataDir;
  config.assetsDir = _options.assetsDir.empty() ? std::filesystem::path(LUMORA_ASSETS_DIR) : _options.assetsDir;
  config.headless = true;
  config.randomSeed = _options.seed;
  _engine = std::make_unique<engine::Engine>(config);
  if (_options.renderer)
    _renderer = std::make_unique<engine::Renderer>(*_engine, _options.renderWidth, _options.renderHeight);
}

void HeadlessHarness::Step(int frames, float frameTime) {
  for (int i = 0; i < frames; ++i) _engine->Frame(frameTime);
}

void HeadlessHarness::Tap(engine::Vector2 p) {
  auto& input = _engine->GetInput();
  input.FeedMousePosition(p);
  // The tap goes in as touch and as mouse, so code that reads either one sees it.
  input.FeedTouch(0, engine::TouchPhase::Began, p);
  input.FeedMouseButton(0, true);
  Step();
  input.FeedTouch(0, engine::TouchPhase::Ended, p);
  input.FeedMouseButton(0, false);
  Step();
}

void HeadlessHarness::Restart() {
  _renderer.reset();
  _engine.reset();
  StartEngine();
}

}  // namespace test
