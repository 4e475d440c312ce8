// One 1280 x 720 frame on the software renderer with a ridden creature's 25
// slots, each with its own creature-shader material (mask tint of three
// colours), while the ride pulses the effect amount every frame, as it does
// during a boost or after a hit.
//   /0: the amount is a draw-time property (the creature renderer's way):
//       the pictures stay baked, only the draw colour changes.
//   /1: the same change made through a property the pixel program reads, so
//       every slot is baked again each frame: what a pulsing effect cost
//       before draw-time properties.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "creatures/creature_appearance_entity.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"

namespace {

// A 5 x 5 grid, both in the atlas and on screen; SkeletonJson relies on the 5.
constexpr int kSlots = 25;

// Draws either the tint mask or the atlas, on the same grid of 100-pixel cells so that the two
// line up. The mask holds a red and a green ramp per cell, the atlas a light grey disc.
std::shared_ptr<engine::Texture2D> Picture(bool mask) {
  auto texture = engine::Texture2D::Create(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // Distance from the cell's centre in units of about half a cell. The middle of an edge gives
      // a squared sum of about 0.98 and stays opaque; a corner gives about 1.96 and is cut away.
      const float dx = (x % 100 - 49.5f) / 50.f, dy = (y % 100 - 49.5f) / 50.f;
      texture->SetPixel(x, y, mask ? engine::Color{(x % 100) / 100.f, (y % 100) / 100.f, 0.f, 1.f}
                                   : engine::Color{0.9f, 0.9f, 0.9f, dx * dx + dy * dy < 1.f ? 1.f : 0.f});
    }
  texture->Apply();
  return texture;
}

std::string SkeletonJson() {
  std::string slots, attachments;
  for (int s = 0; s < kSlots; ++s) {
    const std::string name = "slot" + std::to_string(s);
    slots += std::string(s ? "," : "") + R"({"name":")" + name + R"(","bone":"root","attachment":"a"})";
    // Slot 7 is column 2, row 1: it takes region (200, 100) and sits at x = 0, y = -70. Parts are
    // 60 wide at a spacing of 70, so they do not overlap.
    attachments += std::string(s ? "," : "") + "\"" + name + R"(":{"a":{"texture":"Art/atlas","region":[)" +
                   std::to_string((s % 5) * 100) + "," + std::to_string((s / 5) * 100) +
                   R"(,100,100],"width":60,"height":60,"x":)" + std::to_string((s % 5) * 70 - 140) + R"(,"y":)" +
                   std::to_string((s / 5) * 70 - 140) + "}}";
  }
  // The clip has a duration but no keys, so the pose stays still and the materials are all that
  // changes between frames.
  return R"({"format":1,"bones":[{"name":"root"}],"slots":[)" + slots + R"(],"skins":[{"name":"default","attachments":{)" +
         attachments + R"(}}],"animations":{"idle":{"duration":1}}})";
}

// Owns the temporary folder, engine and renderer, and keeps the slots' materials within the
// benchmark's reach.
class Scene {
 public:
  Scene() : _dir(std::filesystem::temp_directory_path() / ("lumora-effect-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_dir / "Art");
    Picture(false)->SavePNG(_dir / "Art" / "atlas.png");
    engine::EngineConfig config;
    config.dataDir = _dir;
    config.assetsDir = _dir;
    _engine = std::make_unique<engine::Engine>(config);
    _renderer = std::make_unique<engine::Renderer>(*_engine);
    engine::Assets().SetOverride("Skeletons/creature", SkeletonJson());
    auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->SetOrthographicSize(3.6f);
    // Comes before the materials below, which are created by this shader's name.
    CreatureAppearanceEntity::RegisterCreatureShader();
    auto* object = engine::GameObject::Create("creature");
    object->SetActive(false);
    auto* skel = object->AddComponent<engine::SkeletonAnimation>();
    skel->SetSkeletonDataAsset("Skeletons/creature");
    skel->SetAnimationName("idle");
    skel->SetLoop(true);
    // Switched on only after asset and clip are set; the loop below then needs the skeleton to
    // exist.
    object->SetActive(true);
    const std::shared_ptr<engine::Texture2D> mask = Picture(true);
    for (engine::Slot& slot : skel->GetSkeleton()->Slots()) {
      auto m = engine::Material::Create(std::string(CreatureAppearanceEntity::kCreatureShader));
      m->SetTexture(engine::Material::kMaskProperty, mask);
      m->SetColor(engine::Material::kTintColor1Property, {1.f, 0.6f, 0.6f, 1.f});
      m->SetColor(engine::Material::kTintColor2Property, {0.6f, 0.6f, 1.f, 1.f});
      // The colour stays fixed; the benchmark varies only the amount.
      m->SetColor(std::string(CreatureAppearanceEntity::kEffectColorProperty), {1.f, 1.f, 0.f, 1.f});
      skel->CustomSlotMaterials()[&slot] = m;
      // Kept here as well, so the timed loop can change each material without looking up its slot.
      materials.push_back(m);
    }
  }
  ~Scene() {
    // The renderer refers to the engine and so is released before it; the folder is removed once
    // neither is left.
    _renderer.reset();
    _engine.reset();
    std::error_code error;
    std::filesystem::remove_all(_dir, error);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void Frame() { _engine->Frame(1.f / 60.f); }
  std::vector<std::shared_ptr<engine::Material>> materials;

 private:
  std::filesystem::path _dir;
  std::unique_ptr<engine::Engine> _engine;
  std::unique_ptr<engine::Renderer> _renderer;
};

void BM_CreaturePulsingEffectFrame(benchmark::State& state) {
  // The argument picks which property receives the amount; the rest of the loop is the same for
  // both, so the results can be compared directly.
  const bool rebake = state.range(0) != 0;
  Scene scene;
  scene.Frame();  // first bake, before timing
  int frame = 0;
  for (auto _ : state) {
    // Swings between 0 and 1 with a period of about 21 frames; the first frame gives about 0.65.
    // The value differs from one frame to the next, so no frame can reuse the previous amount.
    const float amount = 0.5f + 0.5f * std::sin(0.3f * static_cast<float>(++frame));
    for (const auto& m : scene.materials)
      m->SetFloat(rebake ? "_PulseBaked" : std::string(CreatureAppearanceEntity::kEffectAmountProperty), amount);
    // Setting the 25 properties is timed along with the frame, in both variants.
    scene.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CreaturePulsingEffectFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
