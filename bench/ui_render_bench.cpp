// Drawing a 1280 x 720 frame of 200 sprites and 50 UI elements with the
// software renderer (the headless path): time per frame. The UI is a panel
// of 50 elements: 30 images (some with sprites, some plain), 15 labels and 5
// radial fills, under a half-transparent canvas group. /0 draws the sprites
// alone, for comparison; the masked variant clips the panel with a
// RectMask2D (a scroll view's viewport).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_render_hook.h"
#include "sprite_bench_scene.h"

namespace {

class Scene {
 public:
  explicit Scene(int uiElements, bool masked = false) : _sprites(200, false, false) {
    const auto& sprites = _sprites.Sprites();
    auto* canvasObject = engine::GameObject::Create("canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    auto* panel = engine::GameObject::Create("panel", canvasObject);
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    panelRect->SetAnchors({0, 0}, {1, 1});
    panelRect->SetSizeDelta({-80, -80});
    panel->AddComponent<engine::CanvasGroup>()->SetAlpha(0.8f);
    if (masked) panel->AddComponent<engine::RectMask2D>();
    for (int i = 0; i < uiElements; ++i) {
      auto* o = engine::GameObject::Create("element", panel);
      auto* rt = o->AddComponent<engine::RectTransform>();
      rt->SetSizeDelta({150, 60});
      rt->SetAnchoredPosition({-520.f + (i % 8) * 150.f, -250.f + (i / 8) * 80.f});
      const int kind = i % 10;
      if (kind < 6) {
        auto* image = o->AddComponent<engine::Image>();
        image->SetColor({1.f, 0.9f, 0.8f, 1.f});
        if (kind % 2) image->SetSprite(sprites[i % sprites.size()]);
      } else if (kind < 9) {
        auto* label = o->AddComponent<engine::Label>();
        label->SetText("Label " + std::to_string(i) + " Grüße");
        label->SetFontSize(22);
      } else {
        auto* image = o->AddComponent<engine::Image>();
        image->SetType(engine::ImageType::Filled);
        image->SetFillAmount(0.1f * (i % 9 + 1));
      }
    }
  }
  engine::Renderer& Renderer() { return _sprites.Renderer(); }

 private:
  bench::SpriteBenchScene _sprites;
};

void BM_SoftwareFrameWithUi(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.Renderer().Render();  // uploads and text rendering happen once, before timing
  for (auto _ : state) {
    scene.Renderer().Render();
    benchmark::ClobberMemory();
  }
  state.counters["sprites"] = scene.Renderer().DrawnSprites();
  state.counters["ui"] = engine::UiRenderHook::DrawnGraphics();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SoftwareFrameWithUi)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrameWithMaskedUi(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), true);
  scene.Renderer().Render();
  for (auto _ : state) {
    scene.Renderer().Render();
    benchmark::ClobberMemory();
  }
  state.counters["ui"] = engine::UiRenderHook::DrawnGraphics();
}

BENCHMARK(BM_SoftwareFrameWithMaskedUi)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
