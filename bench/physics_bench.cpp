// One 50 Hz physics step of a ride-like world: a dynamic creature body
// (round feet on child objects) running along 40 static ground boxes, past
// 60 trigger pickups, with 20 kinematic bodies moving (half by velocity, half
// by transform as flying power-ups are), and the track shifted back by 80
// units whenever the creature has run that far (pieces left behind come
// round to the front, as the ride's sections do). A step is sync, simulate,
// transforms written back and the events delivered (to a counting
// behaviour), as the engine's fixed step runs it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kShift = 80.f;
constexpr float kTrackLength = 160.f;

class EventCounter : public engine::Behaviour, public engine::CollisionHandler2D, public engine::TriggerHandler2D {
 public:
  int count = 0;
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++count; }
  void OnCollisionExit2D(const engine::Collision2D&) override { ++count; }
  void OnTriggerEnter2D(const engine::Collision2D&) override { ++count; }
  void OnTriggerExit2D(const engine::Collision2D&) override { ++count; }
};

class RideWorld {
 public:
  RideWorld() : _dataDir(std::filesystem::temp_directory_path() / ("lumora-physics-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_dataDir);
    engine::EngineConfig config;
    config.dataDir = _dataDir;
    config.assetsDir = _dataDir;
    _engine = std::make_unique<engine::Engine>(config);
    Build();
  }
  ~RideWorld() {
    _engine.reset();
    std::error_code error;
    std::filesystem::remove_all(_dataDir, error);
  }

  void Step() {
    // What the ride controller and the power-ups do before the step.
    _body->SetVelocity({8.f, _body->Velocity().y});
    _time += kStep;
    for (int i = 0; i < 10; ++i) {
      engine::Transform& t = _flyers[i]->GetTransform();
      const engine::Vector3 p = t.LocalPosition();
      t.SetLocalPosition({p.x, 3.f + std::sin(_time * 3.f + i), p.z});
    }
    engine::PhysicsWorld2D::Step(kStep);
    engine::Transform& player = _player->GetTransform();
    if (player.LocalPosition().x >= 2.f + kShift) {
      for (engine::GameObject* o : {_player, _track}) {
        engine::Vector3 p = o->GetTransform().LocalPosition();
        p.x -= kShift;
        o->GetTransform().SetLocalPosition(p);
      }
    }
    // Track pieces far behind come round to the front, as sections are
    // dropped behind and added ahead.
    const float behind = player.Position().x - 20.f;
    for (engine::GameObject* piece : _pieces) {
      engine::Transform& t = piece->GetTransform();
      if (t.Position().x < behind) {
        engine::Vector3 p = t.LocalPosition();
        p.x += kTrackLength;
        t.SetLocalPosition(p);
      }
    }
  }
  int Events() const { return _counter->count; }
  engine::Vector2 FootPosition() const {
    const engine::Vector3 p = _player->Child(0)->GetTransform().Position();
    return {p.x, p.y};
  }

 private:
  void Build() {
    _track = engine::GameObject::Create("Track");
    for (int i = 0; i < 40; ++i) {
      auto* ground = engine::GameObject::Create("Ground", _track);
      ground->GetTransform().SetLocalPosition({i * 4.f, 0.f, 0.f});
      ground->AddComponent<engine::BoxCollider2D>()->SetSize({4.f, 1.f});
      _pieces.push_back(ground);
    }
    for (int i = 0; i < 60; ++i) {
      auto* pickup = engine::GameObject::Create("Pickup", _track);
      pickup->GetTransform().SetLocalPosition({i * 2.6f, 1.2f + (i % 3) * 0.8f, 0.f});
      auto* c = pickup->AddComponent<engine::CircleCollider2D>();
      c->SetRadius(0.4f);
      c->SetIsTrigger(true);
      _pieces.push_back(pickup);
    }
    _player = engine::GameObject::Create("PlayerContainer");
    _player->GetTransform().SetLocalPosition({2.f, 1.1f, 0.f});
    _body = _player->AddComponent<engine::Rigidbody2D>();
    _body->SetFreezeRotation(true);
    _player->AddComponent<engine::BoxCollider2D>()->SetSize({1.2f, 0.8f});
    for (float x : {-0.4f, 0.4f}) {
      auto* foot = engine::GameObject::Create("FootCollider", _player);
      foot->GetTransform().SetLocalPosition({x, -0.4f, 0.f});
      // Round feet glide over the seams between ground boxes, where a box
      // corner would catch.
      foot->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
    }
    _counter = _player->AddComponent<EventCounter>();
    for (int i = 0; i < 20; ++i) {
      auto* flyer = engine::GameObject::Create("Powerup");
      flyer->GetTransform().SetLocalPosition({i * 7.f, 3.f, 0.f});
      auto* rb = flyer->AddComponent<engine::Rigidbody2D>();
      rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
      if (i >= 10) rb->SetVelocity({-2.f, 0.f});
      auto* c = flyer->AddComponent<engine::CircleCollider2D>();
      c->SetRadius(0.5f);
      c->SetIsTrigger(true);
      _flyers[i] = flyer;
    }
    // Settle onto the ground before measuring.
    for (int i = 0; i < 50; ++i) engine::PhysicsWorld2D::Step(kStep);
  }

  std::filesystem::path _dataDir;
  std::unique_ptr<engine::Engine> _engine;
  engine::GameObject* _track = nullptr;
  engine::GameObject* _player = nullptr;
  engine::Rigidbody2D* _body = nullptr;
  EventCounter* _counter = nullptr;
  engine::GameObject* _flyers[20] = {};
  std::vector<engine::GameObject*> _pieces;
  float _time = 0.f;
};

void BM_RideStep(benchmark::State& state) {
  RideWorld world;
  for (auto _ : state) world.Step();
  state.counters["events/step"] = benchmark::Counter(world.Events(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RideStep)->Unit(benchmark::kMicrosecond);

// The creature's ground check of one frame: four short rays down against
// the "Ground" layer (here every layer) from the corners of a foot, each
// query bringing the world in line with the transforms first.
void BM_RideGroundCheck(benchmark::State& state) {
  RideWorld world;
  world.Step();
  int hits = 0;
  for (auto _ : state) {
    const engine::Vector2 foot = world.FootPosition();
    for (const engine::Vector2 corner : {engine::Vector2{0.1f, 0.1f}, engine::Vector2{0.1f, -0.1f},
                                         engine::Vector2{-0.1f, 0.1f}, engine::Vector2{-0.1f, -0.1f}})
      hits += engine::Physics2D::Raycast(foot + corner, {0.f, -1.f}, 1.f).has_value();
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RideGroundCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
