// One 1280 x 720 frame on the software renderer (the headless path) with
// animated skeletons: a creature-like skeleton of 20 bones and 25 slots,
// generated here, every bone turning and the body bobbing on a looping clip.
// A frame is the engine's whole frame: the skeletons' updates (clip time,
// pose), then drawing. /0 is the frame without skeletons (the clear).
// Variants: plain attachments, and every slot with its own "MaskTint"
// material (baked once, then drawn from the kept picture).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_render_hook.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"

namespace {

// Length of the name, parent and offset tables in CreatureJson; a new bone needs an entry in all
// three.
constexpr int kBones = 20;
// Fills the 5 x 5 grid of atlas cells exactly. More slots would need a larger grid, as the cell
// arithmetic here divides by 5.
constexpr int kSlots = 25;

// A 512 x 512 atlas of 25 rounded parts, 100 x 100 pixels each, with alpha.
std::shared_ptr<engine::Texture2D> Atlas() {
  auto texture = engine::Texture2D::Create(512, 512);
  for (int part = 0; part < kSlots; ++part) {
    // Parts run left to right, then to the next row: part 7 is column 2, row 1, so its cell starts
    // at (200, 100).
    const int ox = (part % 5) * 100, oy = (part / 5) * 100;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        // Measured from the cell's centre, so both run from -0.99 to 0.99.
        const float dx = (x - 49.5f) / 50.f, dy = (y - 49.5f) / 50.f;
        // Fourth powers give a square with rounded corners. The middle of an edge sums to about
        // 0.96 and is opaque; a corner sums to about 1.92 and is transparent.
        const float alpha = dx * dx * dx * dx + dy * dy * dy * dy < 1.f ? 1.f : 0.f;
        texture->SetPixel(ox + x, oy + y, {0.3f + 0.02f * part, 0.8f - 0.02f * part, 0.6f, alpha});
      }
  }
  texture->Apply();
  return texture;
}

// The tint mask, laid out like the atlas: red rises along x and green along y, starting again
// every 100 pixels, so each part gets the same two ramps. At x = 250 red is 0.5.
std::shared_ptr<engine::Texture2D> Mask() {
  auto texture = engine::Texture2D::Create(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) texture->SetPixel(x, y, {(x % 100) / 100.f, (y % 100) / 100.f, 0.f, 1.f});
  texture->Apply();
  return texture;
}

// Bones: root, body, then chains hanging off the body (neck, head, ear,
// jaw, four legs of two segments, three tail segments, two wings, mane).
std::string CreatureJson() {
  const char* names[kBones] = {"root", "body", "neck", "head", "ear", "jaw", "leg_fl_a", "leg_fl_b", "leg_fr_a",
                               "leg_fr_b", "leg_bl_a", "leg_bl_b", "leg_br_a", "leg_br_b", "tail_a", "tail_b",
                               "tail_c", "wing_a", "wing_b", "mane"};
  // Indices into `names`, with -1 for the root. Each parent stands before its children, so keep
  // that order when adding bones.
  const int parents[kBones] = {-1, 0, 1, 2, 3, 3, 1, 6, 1, 8, 1, 10, 1, 12, 1, 14, 15, 1, 1, 2};
  const float offsets[kBones][2] = {{0, 0},     {0, 120},   {70, 40},  {40, 50},  {-10, 40}, {30, -20}, {60, -40},
                                    {0, -60},   {40, -40},  {0, -60},  {-60, -40}, {0, -60}, {-40, -40}, {0, -60},
                                    {-90, 20},  {-40, 0},   {-40, 0},  {0, 40},   {-20, 40}, {-10, 20}};
  std::string json = R"({ "format": 1, "defaultMix": 0.2, "bones": [)";
  for (int i = 0; i < kBones; ++i) {
    json += i ? "," : "";
    json += std::string(R"({ "name": ")") + names[i] + "\"";
    if (parents[i] >= 0) json += std::string(R"(, "parent": ")") + names[parents[i]] + "\"";
    json += ", \"x\": " + std::to_string(offsets[i][0]) + ", \"y\": " + std::to_string(offsets[i][1]) + " }";
  }
  json += R"(], "slots": [)";
  for (int s = 0; s < kSlots; ++s) {
    json += s ? "," : "";
    // Skips the root and wraps over the other 19 bones: slot 18 hangs on the mane, slot 19 on the
    // body again, and the last six slots double up on bones 1 to 6.
    json += R"({ "name": "slot)" + std::to_string(s) + R"(", "bone": ")" + names[1 + s % (kBones - 1)] +
            R"(", "attachment": "part" })";
  }
  json += R"(], "skins": [ { "name": "default", "attachments": {)";
  for (int s = 0; s < kSlots; ++s) {
    json += s ? "," : "";
    // The region repeats the cell arithmetic of Atlas, and the two must change together. Sizes and
    // angles vary by slot: slot 7 takes region (200, 100), width 95, height 60 and rotation 9.
    json += R"("slot)" + std::to_string(s) + R"(": { "part": { "texture": "Art/atlas", "region": [)" +
            std::to_string((s % 5) * 100) + ", " + std::to_string((s / 5) * 100) +
            R"(, 100, 100], "width": )" + std::to_string(50 + s % 4 * 15) + R"(, "height": )" +
            std::to_string(40 + s % 3 * 20) + R"(, "rotation": )" + std::to_string(s * 7 % 40) + " } }";
  }
  json += R"(} } ], "events": [ { "name": "step" } ], "animations": { "walk": { "duration": 0.8, "bones": {)";
  // Starts at 1, so the root gets no keys. Each bone swings out to between 10 and 30 degrees at
  // 0.4 s (bone 7 to 20) and is back at 0 at 0.8 s, so the loop closes without a jump.
  for (int i = 1; i < kBones; ++i) {
    json += i > 1 ? "," : "";
    json += std::string("\"") + names[i] + R"(": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.4, "angle": )" +
            std::to_string(10 + i % 5 * 5) + R"( }, { "time": 0.8, "angle": 0 } ])";
    // Only the body is moved; every bone but the root descends from it, so the whole creature
    // bobs.
    if (i == 1) json += R"(, "translate": [ { "time": 0, "y": 0 }, { "time": 0.4, "y": 12 }, { "time": 0.8, "y": 0 } ])";
    json += " }";
  }
  json += R"(}, "events": [ { "time": 0.2, "name": "step" }, { "time": 0.6, "name": "step" } ] } } })";
  return json;
}

// Owns a temporary data folder, an engine and a renderer, and fills the scene with creatures that
// are ready to draw once the constructor returns. The process id in the folder name keeps
// simultaneous runs apart.
class CreatureScene {
 public:
  CreatureScene(int creatures, bool tinted)
      : _dataDir(std::filesystem::temp_directory_path() / ("lumora-anim-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_dataDir / "Art");
    // Written under the assets root because the skeleton's attachments name their texture
    // "Art/atlas".
    Atlas()->SavePNG(_dataDir / "Art" / "atlas.png");
    engine::EngineConfig config;
    config.dataDir = _dataDir;
    config.assetsDir = _dataDir;
    _engine = std::make_unique<engine::Engine>(config);
    _renderer = std::make_unique<engine::Renderer>(*_engine);
    // The skeleton comes from memory under the name that SetSkeletonDataAsset is given below, so
    // no file is written for it.
    engine::Assets().SetOverride("Skeletons/creature", CreatureJson());

    auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->SetOrthographicSize(3.6f);
    const std::shared_ptr<engine::Texture2D> mask = Mask();
    for (int i = 0; i < creatures; ++i) {
      auto* object = engine::GameObject::Create("creature");
      // Set up while inactive, so that asset, loop flag and clip are in place when the object is
      // switched on.
      object->SetActive(false);
      auto* creature = object->AddComponent<engine::SkeletonAnimation>();
      creature->SetSkeletonDataAsset("Skeletons/creature");
      creature->SetLoop(true);
      creature->SetAnimationName("walk");
      // Four creatures stand at x = -4.5, -1.5, 1.5 and 4.5, with y alternating between -1.5 and
      // -1.
      object->GetTransform().SetPosition({-4.5f + 3.f * i, -1.5f + (i % 2) * 0.5f, 0.f});
      object->SetActive(true);
      if (tinted) {
        for (engine::Slot& slot : creature->GetSkeleton()->Slots()) {
          // One material per slot, while the mask texture is shared by all of them.
          auto material = engine::Material::Create(std::string(engine::Material::kMaskTintShader));
          material->SetTexture(engine::Material::kMaskProperty, mask);
          material->SetColor(engine::Material::kTintColor1Property, {1.f, 0.5f, 0.5f, 1.f});
          material->SetColor(engine::Material::kTintColor2Property, {0.5f, 0.5f, 1.f, 1.f});
          // Keyed by the slot's address, so the entry is tied to this creature's own skeleton and
          // must be set after the skeleton exists.
          creature->CustomSlotMaterials()[&slot] = material;
        }
      }
      // Out of step with each other, as creatures on a screen are.
      for (int f = 0; f < i * 7; ++f) _engine->Frame(1.f / 60.f);
    }
  }
  ~CreatureScene() {
    // The renderer was built on the engine, so it goes first. The folder goes last, and the error
    // code keeps a failed removal from throwing out of the destructor.
    _renderer.reset();
    _engine.reset();
    std::error_code error;
    std::filesystem::remove_all(_dataDir, error);
  }
  CreatureScene(const CreatureScene&) = delete;
  CreatureScene& operator=(const CreatureScene&) = delete;

  // A fixed step makes the work independent of the machine's speed: the 0.8 s clip repeats every
  // 48 frames.
  void Frame() { _engine->Frame(1.f / 60.f); }

 private:
  std::filesystem::path _dataDir;
  std::unique_ptr<engine::Engine> _engine;
  std::unique_ptr<engine::Renderer> _renderer;
};

void RunFrames(benchmark::State& state, bool tinted) {
  CreatureScene scene(static_cast<int>(state.range(0)), tinted);
  scene.Frame();  // uploads and bakes happen once, before timing
  for (auto _ : state) {
    scene.Frame();
    // Makes the compiler treat memory as read and written here, so the frame's stores cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  state.counters["attachments"] = engine::SkeletonRenderHook::SubmittedAttachments();
  // The rate counter divides the iterations by the measured time: 4 ms a frame reads as 250.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CreatureFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_CreatureFrameTinted(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_CreatureFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
// No run with 0 here: without creatures there are no slots to tint, and the frame would equal the
// plain one.
BENCHMARK(BM_CreatureFrameTinted)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
