// One frame of a running ride without drawing: the ride controller's frame
// and physics steps, the creature's body (ground check, contacts) and the
// 2D physics world, on a straight ground with obstacles every 24 units. The
// frame is the engine's own (time, fixed steps at 50 Hz, updates) at 60
// frames a second, so about five of six frames carry a physics step.
// Target: under 0.2 ms a frame.
//
// The body has no hearts display, so the obstacles it runs into cost
// nothing and the ride goes on; near the end of the ground it is put back
// to the start and the obstacles stand up again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "game_bench_session.h"

#include "courses/course_entity.h"
#include "courses/course_manager.h"
#include "courses/course_player_entity.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "framework/cs.h"
#include "framework/root.h"
#include "framework/touch_click.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "scenes/register_scenes.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr float kTrackLength = 600.f;

class RideWorld {
 public:
  explicit RideWorld(int courseId) : _session("ride-bench"), _engine(&_session.Engine()) {
    CS::CM()->SetCourse(courseId);
    Build();
    // Settle onto the ground and into the speed stages.
    for (int i = 0; i < 120; ++i) _engine->Frame(kFrameTime);
  }
  void Frame() {
    _engine->Frame(kFrameTime);
    engine::Rigidbody2D* rig = _player->Rigidbody();
    if (rig->Position().x > kTrackLength - 40.f) {
      rig->SetPosition({-6.f, 0.62f});
      for (auto& o : _obstacles)
        if (auto* c = o->GetComponent<engine::BoxCollider2D>()) c->SetEnabled(true);
    }
  }
  const CourseEntity& Controller() const { return *_controller; }

 private:
  void Build() {
    const int groundLayer = engine::LayerMask::NameToLayer("Ground");
    auto* ground = engine::GameObject::Create("Ground");
    ground->SetTag("Ground");
    ground->SetLayer(groundLayer);
    ground->GetTransform().SetLocalPosition({kTrackLength / 2.f - 20.f, -2.f, 0.f});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({kTrackLength, 4.f});
    for (float x = 24.f; x < kTrackLength - 40.f; x += 24.f) {
      auto* o = engine::GameObject::Create("Obstacle");
      o->SetTag("Obstacle");
      o->GetTransform().SetLocalPosition({x, 0.3f, 0.f});
      o->AddComponent<engine::BoxCollider2D>()->SetSize({0.8f, 0.6f});
      _obstacles.push_back(o);
    }
    auto* controllerObject = engine::GameObject::Create("CourseController");
    controllerObject->SetTag(CourseEntity::TAG);
    controllerObject->AddComponent<TouchClick>()->TargetColliders = false;
    _controller = controllerObject->AddComponent<CourseEntity>();
    auto* marker = engine::GameObject::Create("PlayerPos");
    auto* container = engine::GameObject::Create("PlayerContainer");
    container->SetTag("Player");
    container->GetTransform().SetLocalPosition({-6.f, 0.62f, 0.f});
    container->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    container->AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 1.f});
    for (float x : {-0.55f, 0.55f}) {
      auto* foot = engine::GameObject::Create("Foot", container);
      foot->SetTag("FootCollider");
      foot->GetTransform().SetLocalPosition({x, -0.5f, 0.f});
      foot->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
    }
    _player = container->AddComponent<CoursePlayerEntity>();
    _player->GroundCheckRayDepth = 0.1f;
    _controller->PlayerContainer = container;
    _controller->PlayerPos = marker;
  }

  GameBenchSession _session;
  engine::Engine* _engine;
  CourseEntity* _controller = nullptr;
  CoursePlayerEntity* _player = nullptr;
  std::vector<engine::GameObject*> _obstacles;
};

void BM_RideFrame(benchmark::State& state) {
  RideWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) world.Frame();
  benchmark::DoNotOptimize(world.Controller().CurrentDistance());
  state.counters["distance"] = world.Controller().CurrentDistance();
}
// A land course (ground check every frame) and an air course.
BENCHMARK(BM_RideFrame)->Arg(101)->Arg(201)->Unit(benchmark::kMicrosecond);

}  // namespace
