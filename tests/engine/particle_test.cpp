/*
 * Tests the particle system from emission to the screen: how many particles appear and when they
 * end, how play and stop spread through child systems, where shapes and simulation spaces place
 * particles, and what the camera draws. Most tests configure a system, step the harness with a
 * chosen frame time and compare counts or positions. The frame times are mostly 0.25 or 0.125,
 * which floats hold exactly, so the expected numbers can be exact too.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "support/headless_harness.h"

namespace {

using engine::Console;
using engine::ConsoleLevel;
using engine::GameObject;
using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::ParticleSystemShapeType;
using engine::ParticleSystemSimulationSpace;
using engine::ParticleSystemStopBehavior;
using engine::Vector3;

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class ParticleSystemTest : public ::testing::Test {
 protected:
  // A still, long-lived effect unless a test says otherwise.
  ParticleSystem* MakeSystem(const std::string& name, GameObject* parent = nullptr) {
    auto* system = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    // The lifetime is longer than the test runs, so the particle count equals the number emitted;
    // with no speed they also stay where they appear.
    system->Main().startLifetime = 100.f;
    system->Main().startSpeed = 0.f;
    return system;
  }
  void Step(int frames, float frameTime) { _harness.Step(frames, frameTime); }

  test::HeadlessHarness _harness;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateOverTime) {
  struct Case {
    float rate;
    float frameTime;
    int frames;
    int maxParticles;
    int count;
  };
  // The expected count is rate times elapsed time, cut off at the maximum. At 10 per second and
  // 0.25 s a frame the running totals are 2, 5, 7 and 10; dropping the half each frame would end
  // at 8. At 3 per second the first frame emits nothing, because 0.75 is not yet a whole particle.
  const Case cases[] = {
      {8.f, 0.125f, 8, 1000, 8},
      {10.f, 0.25f, 4, 1000, 10},  // 2.5 a frame: the fractions carry over
      {3.f, 0.25f, 4, 1000, 3},
      {60.f, 1.f / 60.f, 60, 1000, 60},
      {100.f, 0.25f, 4, 10, 10},  // capped
      {0.f, 0.25f, 4, 1000, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    ParticleSystem* system = MakeSystem("fx" + std::to_string(n++));
    system->Emission().rateOverTime = c.rate;
    system->Main().maxParticles = c.maxParticles;
    system->Play();
    Step(c.frames, c.frameTime);
    EXPECT_EQ(system->ParticleCount(), c.count) << c.rate << " per second, " << c.frames << " frames";
    // A system that is full, or has a rate of zero, still counts as emitting.
    EXPECT_TRUE(system->IsEmitting());
    // Deactivating the system keeps it from running on through the later cases.
    system->GetGameObject()->SetActive(false);
  }
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLiveParticlesRunOutTheirLifetime) {
  ParticleSystem* system = MakeSystem("fx");
  system->Main().startLifetime = 1.f;
  system->Emission().rateOverTime = 4.f;
  system->Play();
  // One particle appears per frame, so their ages are a frame apart and they later die one at a
  // time.
  Step(4, 0.25f);
  ASSERT_EQ(system->ParticleCount(), 4);

  system->Stop();
  EXPECT_FALSE(system->IsEmitting());
  // Playing outlasts emitting: it ends when the last particle has died.
  EXPECT_TRUE(system->IsPlaying());
  EXPECT_TRUE(system->IsAlive());
  for (int expected : {3, 2, 1}) {
    Step(1, 0.25f);
    EXPECT_EQ(system->ParticleCount(), expected);
    EXPECT_TRUE(system->IsPlaying());
  }
  Step(1, 0.25f);
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_FALSE(system->IsAlive());

  system->Play();
  Step(2, 0.25f);
  system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, ACycleEmitsItsBurstsAndEndsUnlessItLoops) {
  struct Case {
    bool loop;
    int quarterSeconds;
    int count;
    bool emitting;
  };
  // The rate gives one particle a frame, plus bursts of 3 at 0 s and 2 at 0.5 s. After two frames
  // the time is exactly 0.5 s and the second burst is still to come, so the count is 5: a burst
  // due at a frame's end belongs to the next frame. A full cycle makes 9, and two looped cycles
  // make 18.
  const Case cases[] = {
      {false, 2, 2 + 3, true},
      {false, 4, 4 + 3 + 2, false},  // the cycle is over
      {false, 8, 4 + 3 + 2, false},
      {true, 8, 2 * (4 + 3 + 2), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    ParticleSystem* system = MakeSystem("fx" + std::to_string(n++));
    system->Main().duration = 1.f;
    system->Main().loop = c.loop;
    system->Emission().rateOverTime = 4.f;
    system->Emission().bursts = {ParticleBurst{0.f, 3}, ParticleBurst{0.5f, 2}};
    system->Play();
    Step(c.quarterSeconds, 0.25f);
    EXPECT_EQ(system->ParticleCount(), c.count) << "loop " << c.loop << ", " << c.quarterSeconds << " frames";
    EXPECT_EQ(system->IsEmitting(), c.emitting) << "loop " << c.loop << ", " << c.quarterSeconds << " frames";
    EXPECT_TRUE(system->IsPlaying()) << "particles are still alive";
    system->GetGameObject()->SetActive(false);
  }
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheActiveSystemsBelow) {
  ParticleSystem* parent = MakeSystem("fx");
  ParticleSystem* child = MakeSystem("sparks", parent->GetGameObject());
  ParticleSystem* grandchild = MakeSystem("smoke", child->GetGameObject());
  ParticleSystem* hidden = MakeSystem("hidden", parent->GetGameObject());
  hidden->GetGameObject()->SetActive(false);

  // Passing false leaves out the systems below; the default, used next, reaches the grandchild as
  // well.
  parent->Play(false);
  EXPECT_TRUE(parent->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());

  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_TRUE(grandchild->IsPlaying());
  EXPECT_FALSE(hidden->IsPlaying());

  // This frame gives the running systems particles, which the checks on being alive depend on.
  Step(1, 0.25f);
  parent->Stop();
  for (ParticleSystem* s : {parent, child, grandchild}) EXPECT_FALSE(s->IsEmitting()) << s->GetGameObject()->Name();

  parent->Clear(false);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive()) << "its children still have particles";
  parent->Clear();
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimNewParticles) {
  struct Case {
    ParticleSystemShapeType shape;
    // Offset from the emitter and velocity fit the shape.
    bool (*fits)(Vector3 offset, Vector3 velocity);
  };
  // For the circle, a cross product near zero means that offset and velocity lie on one line, and
  // a dot product that is not negative means they point the same way. For the box the limits are
  // half its size, 4 by 1 giving 2 and 0.5, and the particles move straight up.
  const Case cases[] = {
      {ParticleSystemShapeType::Point,
       [](Vector3 o, Vector3 v) { return Length(o) < 1e-5f && std::fabs(Length(v) - 2.f) < 1e-4f; }},
      {ParticleSystemShapeType::Circle,
       [](Vector3 o, Vector3 v) {
         // Inside the radius, moving straight outwards.
         return Length(o) <= 3.f + 1e-4f && std::fabs(Length(v) - 2.f) < 1e-4f &&
                std::fabs(o.x * v.y - o.y * v.x) < 1e-3f && o.x * v.x + o.y * v.y >= 0.f;
       }},
      {ParticleSystemShapeType::Box,
       [](Vector3 o, Vector3 v) {
         return std::fabs(o.x) <= 2.f && std::fabs(o.y) <= 0.5f && o.z == 0.f && v == Vector3{0.f, 2.f, 0.f};
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    ParticleSystem* system = MakeSystem("fx" + std::to_string(n++));
    // The emitter stands away from the origin, so a position that left it out would not fit the
    // shape.
    system->GetTransform().SetLocalPosition({10.f, -5.f, 0.f});
    system->Main().simulationSpace = ParticleSystemSimulationSpace::World;
    system->Main().startSpeed = 2.f;
    system->Shape().shapeType = c.shape;
    system->Shape().radius = 3.f;
    system->Shape().boxSize = {4.f, 1.f, 0.f};
    system->Emit(200);
    ASSERT_EQ(system->ParticleCount(), 200);
    float spread = 0.f;
    for (const auto& p : system->Particles()) {
      const Vector3 offset = system->WorldPosition(p) - Vector3{10.f, -5.f, 0.f};
      EXPECT_TRUE(c.fits(offset, p.velocity))
          << n << ": offset " << offset.x << ", " << offset.y << " velocity " << p.velocity.x << ", " << p.velocity.y;
      spread = std::max(spread, Length(offset));
    }
    // Particles sitting exactly on the emitter would pass the circle and box checks too, so the
    // farthest one must also lie well away from it.
    if (c.shape != ParticleSystemShapeType::Point) {
      EXPECT_GT(spread, 1.f) << "the shape is filled, not a point";
    }
  }
}

TEST_F(ParticleSystemTest, ParticlesMoveInTheirSimulationSpace) {
  struct Case {
    ParticleSystemSimulationSpace space;
    bool withCustomObject;
    Vector3 after;  // world position once the emitter and the custom object have moved
  };
  // Emitted at (1, 0), up at 2/s with a drift of -1/s in x, for 0.5 s;
  // then the emitter moves by (10, 0) and the custom object by (0, 10).
  const Vector3 moved{0.5f, 1.f, 0.f};
  // In half a second x goes from 1 to 1 - 0.5 = 0.5 and y from 0 to 2 * 0.5 = 1. World particles
  // stay there, local ones follow the emitter to (10.5, 1), and custom ones follow their object to
  // (0.5, 11).
  const Case cases[] = {
      {ParticleSystemSimulationSpace::World, false, moved},
      {ParticleSystemSimulationSpace::Local, false, moved + Vector3{10.f, 0.f, 0.f}},
      {ParticleSystemSimulationSpace::Custom, true, moved + Vector3{0.f, 10.f, 0.f}},
      {ParticleSystemSimulationSpace::Custom, false, moved},  // none set: world space
  };
  int n = 0;
  for (const Case& c : cases) {
    // A warning left by an earlier case would otherwise be taken for this one's.
    Console::Clear();
    GameObject* custom = GameObject::Create("space" + std::to_string(n));
    // The counter goes up here, so the failure messages below number the cases from 1.
    ParticleSystem* system = MakeSystem("fx" + std::to_string(n++));
    system->GetTransform().SetLocalPosition({1.f, 0.f, 0.f});
    system->Main().simulationSpace = c.space;
    if (c.withCustomObject) system->Main().customSimulationSpace = custom;
    system->Main().startSpeed = 2.f;
    system->Shape().shapeType = ParticleSystemShapeType::Box;
    // A box of no size puts the particle exactly on the emitter and still sends it straight up,
    // which leaves nothing to chance.
    system->Shape().boxSize = {0.f, 0.f, 0.f};
    system->VelocityOverLifetime().x = -1.f;
    system->Emit(1);
    Step(1, 0.5f);
    system->GetTransform().SetLocalPosition({11.f, 0.f, 0.f});
    custom->GetTransform().SetLocalPosition({0.f, 10.f, 0.f});
    ASSERT_EQ(system->ParticleCount(), 1);
    const Vector3 at = system->WorldPosition(system->Particles()[0]);
    EXPECT_NEAR(at.x, c.after.x, 1e-5f) << n;
    EXPECT_NEAR(at.y, c.after.y, 1e-5f) << n;
    // Checked both ways: the warning must appear when the custom object is missing and must be
    // absent in the other cases.
    EXPECT_EQ(Console::Contains(ConsoleLevel::Warning, "no custom simulation space"),
              c.space == ParticleSystemSimulationSpace::Custom && !c.withCustomObject)
        << n;
  }
}

// Each run has an engine of its own, so this one has no fixture.
TEST(ParticleSystemSeedTest, TheSameSeedGivesTheSameParticles) {
  auto run = [](std::uint32_t seed) {
    test::HeadlessHarness harness({.seed = seed});
    auto* system = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    // Ranges for lifetime and size make each particle draw random values, so the seed shows in
    // more than the positions.
    system->Main().startLifetime = {1.f, 3.f};
    system->Main().startSize = {0.1f, 0.5f};
    system->Emission().rateOverTime = 30.f;
    system->Play();
    // A third of a second at 30 per second makes about 10 particles, and the shortest lifetime is
    // 1 s, so none has died when the values are read.
    harness.Step(20, 1.f / 60.f);
    std::vector<float> values;
    for (const auto& p : system->Particles())
      values.insert(values.end(), {p.position.x, p.position.y, p.lifetime, p.size});
    return values;
  };
  const auto first = run(7);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, OnlyAnActiveSystemRuns) {
  ParticleSystem* system = MakeSystem("fx");
  system->Emission().rateOverTime = 4.f;
  system->Play();
  Step(2, 0.25f);
  system->GetGameObject()->SetActive(false);
  EXPECT_EQ(system->ParticleCount(), 0) << "deactivating clears it";
  EXPECT_FALSE(system->IsPlaying());
  system->Play();
  EXPECT_FALSE(system->IsPlaying()) << "an inactive system does not start";

  // The ignored Play above is not remembered; this setting is what starts the system when its
  // object becomes active again.
  system->Main().playOnAwake = true;
  system->GetGameObject()->SetActive(true);
  EXPECT_TRUE(system->IsEmitting());
  Step(1, 0.25f);
  // A quarter second at 4 per second is one particle; a count of 3 would mean the two from before
  // had survived.
  EXPECT_EQ(system->ParticleCount(), 1);
}

// ---- drawing ----

TEST(ParticleDrawingTest, ParticlesAreDrawnAsSquaresOfTheirColourAndSizeWhereTheCameraSeesThem) {
  test::HeadlessHarness::Options options;
  options.renderer = true;
  test::HeadlessHarness harness(options);
  // 100 pixels per world unit, centred on the origin: world (x, y) is screen
  // pixel (640 + 100x, 360 + 100y), counted from the lower left.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(3.6f);
  camera->SetBackgroundColor({0.f, 0.f, 0.f, 1.f});
  // Every layer bit is set except bit 5, the layer given to the green spark below.
  camera->SetCullingMask(~(1u << 5));

  auto spark = [](Vector3 at, float size, engine::Color color, int layer) {
    GameObject* o = GameObject::Create("spark");
    o->SetLayer(layer);
    o->GetTransform().SetPosition(at);
    auto* system = o->AddComponent<ParticleSystem>();
    system->Main().startLifetime = 100.f;
    system->Main().startSpeed = 0.f;
    system->Main().startSize = size;
    system->Main().startColor = color;
    // A point shape and no speed keep the single particle centred on the given position.
    system->Shape().shapeType = ParticleSystemShapeType::Point;
    system->Emit(1);
    return system;
  };
  spark({1.f, 1.f, 0.f}, 0.5f, {1.f, 0.f, 0.f, 1.f}, 0);
  spark({-2.f, 0.f, 0.f}, 0.2f, {0.f, 0.f, 1.f, 0.5f}, 0);
  spark({2.f, -2.f, 0.f}, 0.5f, {0.f, 1.f, 0.f, 1.f}, 5);  // a layer the camera leaves out
  harness.Step();

  const auto frame = harness.Renderer()->ReadScreen();
  ASSERT_TRUE(frame);
  struct Case {
    int x, y;
    engine::Color color;
  };
  // The red square is centred on (740, 460) with a side of 0.5 * 100 = 50 pixels, so x runs from
  // 715 to 765: 720 is inside and 770 outside. Blue at half opacity over black gives 0.5. The
  // green spark would cover (840, 160) if the camera drew its layer.
  const Case cases[] = {
      {740, 460, {1.f, 0.f, 0.f, 1.f}},  // centre of the red square
      {720, 440, {1.f, 0.f, 0.f, 1.f}},  // inside its 50-pixel side
      {770, 460, {0.f, 0.f, 0.f, 1.f}},  // just outside
      {440, 360, {0.f, 0.f, 0.5f, 1.f}}, // half-transparent blue over black
      {840, 160, {0.f, 0.f, 0.f, 1.f}},  // culled
  };
  for (const Case& c : cases) {
    const engine::Color got = frame->GetPixel(c.x, c.y);
    // The tolerance is about five steps of an 8-bit channel; alpha is not compared.
    EXPECT_NEAR(got.r, c.color.r, 0.02f) << c.x << ", " << c.y;
    EXPECT_NEAR(got.g, c.color.g, 0.02f) << c.x << ", " << c.y;
    EXPECT_NEAR(got.b, c.color.b, 0.02f) << c.x << ", " << c.y;
  }
}

}  // namespace
