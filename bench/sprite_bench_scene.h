/*
 * Builds a scene to draw and tears it down again with its object. The constructor makes the
 * folder, the engine, the renderer on that engine, then the camera and sprites as game objects;
 * nothing is drawn until a caller uses Renderer(). The sprites take the four pictures in turn, and
 * Sprites() lends the same pictures to callers for their own objects.
 */
#pragma once
// The drawing benchmarks' common scene: an engine on a throwaway data folder
// with a software renderer, a camera at 100 pixels per unit and `count`
// 96 x 96 sprites (four disc pictures with alpha) spread over the screen,
// overlapping as a busy screen does.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/render/camera.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"

namespace bench {

class SpriteBenchScene {
 public:
  SpriteBenchScene(int count, bool tinted, bool turned)
      : _dataDir(std::filesystem::temp_directory_path() / ("lumora-bench-" + std::to_string(::getpid()))) {
    // The process id in the name keeps benchmark processes running side by side apart. Scenes
    // within one process share the name, so only one may live at a time.
    std::filesystem::create_directories(_dataDir);
    engine::EngineConfig config;
    config.dataDir = _dataDir;
    config.assetsDir = _dataDir;
    _engine = std::make_unique<engine::Engine>(config);
    _renderer = std::make_unique<engine::Renderer>(*_engine);

    auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    // Half the visible height in units: 720 pixels / (2 * 3.6) gives the 100 pixels per unit.
    camera->SetOrthographicSize(3.6f);

    for (int k = 0; k < 4; ++k) _sprites.push_back(Disc(k));
    for (int i = 0; i < count; ++i) {
      auto* r = engine::GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
      r->SetSprite(_sprites[i % _sprites.size()]);
      if (tinted) r->SetColor({1.f, 1.f - (i % 5) * 0.1f, 1.f, 1.f});
      r->SetSortingOrder(i % 7);
      auto& t = r->GetTransform();
      // Scatters without a random source, so each run draws the same picture: x runs from -6 to
      // 5.9 and y from -3.3 to 3.2. Sprite 1 lands at (-2.3, 2.0), sprite 2 at (1.4, 0.7).
      t.SetPosition({-6.f + (i * 37 % 120) / 10.f, -3.3f + (i * 53 % 66) / 10.f, 0.f});
      if (turned) t.SetLocalRotationZ(static_cast<float>(i * 13 % 360));
    }
  }
  ~SpriteBenchScene() {
    // The renderer was built on the engine, so it goes first; the folder goes last, and the error
    // code keeps a failed removal from throwing out of the destructor.
    _renderer.reset();
    _engine.reset();
    std::error_code error;
    std::filesystem::remove_all(_dataDir, error);
  }
  SpriteBenchScene(const SpriteBenchScene&) = delete;
  SpriteBenchScene& operator=(const SpriteBenchScene&) = delete;

  engine::Renderer& Renderer() { return *_renderer; }
  const std::vector<std::shared_ptr<engine::Sprite>>& Sprites() const { return _sprites; }

 private:
  static std::shared_ptr<engine::Sprite> Disc(int k) {
    auto texture = engine::Texture2D::Create(96, 96);
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        const float dx = (x - 47.5f) / 48.f, dy = (y - 47.5f) / 48.f;
        const float alpha = dx * dx + dy * dy < 1.f ? 1.f : 0.f;  // a disc on a clear square
        texture->SetPixel(x, y, {0.25f * k, 1.f - 0.2f * k, 0.5f, alpha});
      }
    texture->Apply();
    return engine::Sprite::Create(texture);
  }

  std::filesystem::path _dataDir;
  std::unique_ptr<engine::Engine> _engine;
  std::unique_ptr<engine::Renderer> _renderer;
  std::vector<std::shared_ptr<engine::Sprite>> _sprites;
};

}  // namespace bench
