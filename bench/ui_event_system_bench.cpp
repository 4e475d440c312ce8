// One engine frame of a UI scene without drawing: the engine's loop and the
// UI event system over a canvas of N images (100 or 1000, each 100 x 60 in a
// grid over the left two thirds of a 1280 x 720 screen, under a canvas group),
// no renderer.
//
// BM_StillUiFrame: the mouse rests over the images and no button changes;
// /0 has no event system (the loop alone), /1 has one. A still pointer is
// not hit-tested, so the two should be close (target: under 10 us).
// BM_MovingPointerFrame: the mouse moves every frame, around a circle that
// crosses images and empty screen, so every frame hit-tests (over empty
// screen every image is tried).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;

class UiScene {
 public:
  UiScene(int images, bool eventSystem)
      : _dataDir(std::filesystem::temp_directory_path() / ("lumora-bench-ui-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_dataDir);
    engine::EngineConfig config;
    config.dataDir = _dataDir;
    config.assetsDir = _dataDir;
    _engine = std::make_unique<engine::Engine>(config);
    if (eventSystem) engine::GameObject::Create("event system")->AddComponent<engine::EventSystem>();
    auto* canvas = engine::GameObject::Create("canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* panel = engine::GameObject::Create("panel", canvas);
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    panelRect->SetAnchors({0, 0}, {1, 1});
    panel->AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < images; ++i) {
      auto* o = engine::GameObject::Create("image", panel);
      auto* rt = o->AddComponent<engine::RectTransform>();
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetPivot({0, 0});
      rt->SetSizeDelta({100, 60});
      rt->SetAnchoredPosition({(i % 8) * 105.f, (i / 8 % 11) * 65.f});
      o->AddComponent<engine::Image>()->SetColor({1.f, 0.9f, 0.8f, 1.f});
    }
    engine::CurrentInput().FeedMousePosition({300, 300});
    for (int i = 0; i < 3; ++i) _engine->Frame(kFrameTime);  // starts run, buffers grow
  }
  ~UiScene() {
    _engine.reset();
    std::error_code error;
    std::filesystem::remove_all(_dataDir, error);
  }
  UiScene(const UiScene&) = delete;
  UiScene& operator=(const UiScene&) = delete;

  engine::Engine& Engine() { return *_engine; }

 private:
  std::filesystem::path _dataDir;
  std::unique_ptr<engine::Engine> _engine;
};

void BM_StillUiFrame(benchmark::State& state) {
  UiScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) scene.Engine().Frame(kFrameTime);
}
BENCHMARK(BM_StillUiFrame)
    ->ArgNames({"images", "events"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_MovingPointerFrame(benchmark::State& state) {
  UiScene scene(static_cast<int>(state.range(0)), true);
  int step = 0;
  for (auto _ : state) {
    const float angle = 0.05f * static_cast<float>(step++);
    engine::CurrentInput().FeedMousePosition({640.f + 500.f * std::cos(angle), 360.f + 300.f * std::sin(angle)});
    scene.Engine().Frame(kFrameTime);
  }
}
BENCHMARK(BM_MovingPointerFrame)->ArgNames({"images"})->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
