// Drawing a 1280 x 720 frame of 200 sprites with the software renderer (the
// headless path): time per frame. Variants: plain sprites, tinted ones (SDL's
// software colour modulation is much slower than a plain blend) and turned
// ones (each turned copy is a rotated surface made on the fly). /0 is the
// cost of clearing alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_renderer.h"
#include "engine/texture_2d.h"

namespace {

// An engine on a throwaway data folder with a camera at 100 pixels per unit
// and `count` 96 x 96 sprites (four pictures, with alpha) spread over the
// screen, overlapping as a busy screen does.
class SpriteScene {
 public:
  SpriteScene(int count, bool tinted, bool turned)
      : _dataDir(std::filesystem::temp_directory_path() / ("lumora-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_dataDir);
    engine::EngineConfig config;
    config.dataDir = _dataDir;
    config.assetsDir = _dataDir;
    _engine = std::make_unique<engine::Engine>(config);
    _renderer = std::make_unique<engine::Renderer>(*_engine);

    auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->SetOrthographicSize(3.6f);

    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (int k = 0; k < 4; ++k) {
      auto texture = engine::Texture2D::Create(96, 96);
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
          const float dx = (x - 47.5f) / 48.f, dy = (y - 47.5f) / 48.f;
          const float alpha = dx * dx + dy * dy < 1.f ? 1.f : 0.f;  // a disc on a clear square
          texture->SetPixel(x, y, {0.25f * k, 1.f - 0.2f * k, 0.5f, alpha});
        }
      texture->Apply();
      sprites.push_back(engine::Sprite::Create(texture));
    }
    for (int i = 0; i < count; ++i) {
      auto* r = engine::GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(sprites[i % sprites.size()]);
      if (tinted) r->SetColor({1.f, 1.f - (i % 5) * 0.1f, 1.f, 1.f});
      r->SetSortingOrder(i % 7);
      auto& t = r->GetTransform();
      t.SetPosition({-6.f + (i * 37 % 120) / 10.f, -3.3f + (i * 53 % 66) / 10.f, 0.f});
      if (turned) t.SetLocalRotationZ(static_cast<float>(i * 13 % 360));
    }
  }
  ~SpriteScene() {
    _renderer.reset();
    _engine.reset();
    std::error_code error;
    std::filesystem::remove_all(_dataDir, error);
  }
  engine::Renderer& Renderer() { return *_renderer; }

 private:
  std::filesystem::path _dataDir;
  std::unique_ptr<engine::Engine> _engine;
  std::unique_ptr<engine::Renderer> _renderer;
};

void DrawFrame(benchmark::State& state, bool tinted, bool turned) {
  SpriteScene scene(static_cast<int>(state.range(0)), tinted, turned);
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
