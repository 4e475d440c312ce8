// One full frame of a real ride, drawn: the ride scene of a course as the
// game loads it (generated track with its four parallax layers and the
// background, the pickups of its sections, the flying power-ups, the
// creature with its rider animated from its skeleton, the HUD and the
// hidden pause and result screens), stepped by the engine (time, fixed
// physics steps at 50 Hz, updates) at 60 frames a second and drawn by the
// software renderer at 1280 x 720. Target: under 8 ms a frame.
//
// A busy screen: whenever fewer than 30 pickups are in view, stars of the
// game's own make (picture, trigger, body and pickup behaviour, as a
// section builds them) are shown high on the screen, riding with the
// camera, until 30 are in view. Obstacles are switched off as they come, so
// the ride never ends; nobody taps, so the creature stays on the ground.
// That upkeep runs outside the timing.
//
// Counters: "pickups" in view and "sprites" drawn, per frame on average;
// "distance" ridden over the frames;
// "peak_rss_growth_kb", how far the peak resident memory rose over the
// timed frames (the peak is reset to the present size before them). With
// LUMORA_SCREENSHOT_DIR set, the last frame is written there as a PNG.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "game_bench_session.h"

#include "courses/course_collectible_entity.h"
#include "courses/course_entity.h"
#include "courses/course_manager.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/art_resources.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "scenes/course_scene.h"
#include "scenes/register_scenes.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kPickupsInView = 30;

// The build writes the generated stand-in art next to the bench folder.
std::filesystem::path GeneratedAssets() {
  if (const char* dir = std::getenv("LUMORA_GENERATED_ASSETS_DIR")) return dir;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path().parent_path() / "generated-assets";
}

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  return 0;
}

// Sets the peak resident size back to the present one.
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

class DrawnRide {
 public:
  explicit DrawnRide(int courseId)
      : _session("ride-frame-bench", GeneratedAssets()),
        _engine(&_session.Engine()),
        _renderer(std::make_unique<engine::Renderer>(*_engine, 1280, 720)) {
    scenes::RegisterAllScenes();
    CS::CM()->SetCourse(courseId);
    engine::SceneManager::LoadScene(std::string(scenes::kCourseScene));
    _engine->Frame(kFrameTime);
    _controller = engine::GameObject::FindWithTag(CourseEntity::TAG)->GetComponent<CourseEntity>();
    AddExtraStars();
    // Into the speed stages, with every upload made.
    for (int i = 0; i < 240; ++i) Frame();
  }
  ~DrawnRide() {
    // The services go before the renderer, the renderer before the engine.
    CS::ResetForTests();
    Root::ResetForTests();
  }
  DrawnRide(const DrawnRide&) = delete;
  DrawnRide& operator=(const DrawnRide&) = delete;

  void Frame() { _engine->Frame(kFrameTime); }

  // Clears the obstacles that came into the track and tops the pickups in
  // view up to 30; the number of pickups in view.
  int Upkeep() {
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
    int inView = 0;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(CourseCollectibleEntity::TAG_STAR))
      if (!IsExtra(o) && InView(o)) ++inView;
    for (auto tag : {CourseCollectibleEntity::TAG_GEM, CourseCollectibleEntity::TAG_COLLECTIBLE})
      for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag))
        if (InView(o)) ++inView;
    const int extra = std::max(0, kPickupsInView - inView);
    for (int i = 0; i < static_cast<int>(_extra.size()); ++i)
      if (engine::GameObject* o = _extra[static_cast<std::size_t>(i)].Get()) o->SetActive(i < extra);
    return inView + std::min(extra, static_cast<int>(_extra.size()));
  }

  const CourseEntity& Controller() const { return *_controller; }
  engine::Renderer& Renderer() { return *_renderer; }

 private:
  static bool InView(engine::GameObject* o) {
    if (!o->ActiveInHierarchy()) return false;
    const engine::Vector3 v = engine::Camera::Main()->WorldToViewportPoint(o->GetTransform().Position());
    return v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f;
  }
  bool IsExtra(engine::GameObject* o) const {
    return std::any_of(_extra.begin(), _extra.end(), [o](const auto& h) { return h.Get() == o; });
  }

  // Three rows of ten stars in the upper half of the screen, out of the
  // creature's reach, riding on the camera's marker.
  void AddExtraStars() {
    engine::GameObject* marker = _controller->PlayerPos.Get();
    engine::Camera* camera = engine::Camera::Main();
    std::shared_ptr<engine::Sprite> sprite = engine::LoadSpriteOrPlaceholder(engine::Assets(), "Art/Course/Pickups/star");
    const int layer = engine::LayerMask::NameToLayer(CourseCollectibleEntity::LAYER);
    const engine::Vector2 natural = sprite ? sprite->WorldSize() : engine::Vector2{1.f, 1.f};
    constexpr float kSize = 0.6f;
    for (int i = 0; i < kPickupsInView; ++i) {
      const engine::Vector3 at = camera->ViewportToWorldPoint({0.1f + 0.08f * (i % 10), 0.6f + 0.1f * (i / 10), 0.f});
      auto* o = engine::GameObject::Create("BenchStar", marker);
      o->GetTransform().SetPosition({at.x, at.y, 0.f});
      o->GetTransform().SetLocalScale({kSize / std::max(natural.x, 0.01f), kSize / std::max(natural.y, 0.01f), 1.f});
      o->SetTag(std::string(CourseCollectibleEntity::TAG_STAR));
      if (layer >= 0) o->SetLayer(layer);
      auto* renderer = o->AddComponent<engine::SpriteRenderer>();
      renderer->SetSprite(sprite);
      renderer->SetSortingOrder(8);
      auto* rig = o->AddComponent<engine::Rigidbody2D>();
      rig->SetBodyType(engine::RigidbodyType2D::Kinematic);
      rig->SetFreezeRotation(true);
      auto* trigger = o->AddComponent<engine::CircleCollider2D>();
      trigger->SetIsTrigger(true);
      trigger->SetRadius(0.45f * kSize / std::max(o->GetTransform().LocalScale().x, 0.0001f));
      o->AddComponent<CourseCollectibleEntity>()->Rotate = true;
      _extra.emplace_back(o);
    }
  }

  GameBenchSession _session;
  engine::Engine* _engine;
  std::unique_ptr<engine::Renderer> _renderer;  // goes before the engine
  CourseEntity* _controller = nullptr;
  std::vector<engine::Handle<engine::GameObject>> _extra;
};

void BM_RideFrameDrawn(benchmark::State& state) {
  DrawnRide ride(static_cast<int>(state.range(0)));
  double pickups = 0.0, sprites = 0.0;
  ride.Upkeep();
  ResetPeakRss();
  const long rssBefore = StatusKb("VmRSS");
  for (auto _ : state) {
    ride.Frame();
    state.PauseTiming();
    sprites += ride.Renderer().DrawnSprites();
    pickups += ride.Upkeep();
    state.ResumeTiming();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["pickups"] = pickups / frames;
  state.counters["sprites"] = sprites / frames;
  state.counters["peak_rss_growth_kb"] = static_cast<double>(StatusKb("VmHWM") - rssBefore);
  state.counters["distance"] = ride.Controller().CurrentDistance();
  // The last frame, to see what was timed.
  if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR"))
    if (auto frame = ride.Renderer().ReadScreen())
      frame->SavePNG(std::filesystem::path(dir) / ("ride_frame_bench_" + std::to_string(state.range(0)) + ".png"));
}
// A land, an air and a water course, a minute of riding each.
BENCHMARK(BM_RideFrameDrawn)->Arg(101)->Arg(201)->Arg(301)->Iterations(3600)->Unit(benchmark::kMillisecond);

}  // namespace
