/*
 * Drives two visual effects frame by frame, at 60 frames a second, and reads the resulting
 * material or particle state. The pulse tests hit a tinted sprite at chosen moments and check that
 * the flash starts, peaks and gives the material back unchanged. The sparkle tests check that a
 * controller fits the particles to a sprite and keeps them running. Each fixture owns its harness
 * as a member, so the engine exists before the constructor body creates objects in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/effects/material_pulse.h"
#include "presentation/effects/sparkle_controller_entity.h"
#include "support/headless_harness.h"

namespace {

using engine::Color;
using engine::GameObject;

// The channels all differ, so a colour restored with swapped or partly changed channels cannot
// pass as this one.
constexpr Color kBase{0.2f, 0.4f, 0.6f, 1.f};
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};

class MaterialPulseTest : public ::testing::Test {
 protected:
  MaterialPulseTest() {
    GameObject* creature = GameObject::Create("Creature");
    renderer = creature->AddComponent<engine::SpriteRenderer>();
    renderer->GetMaterial()->SetColor(engine::Material::kColorProperty, kBase);
    pulse = creature->AddComponent<MaterialPulse>();
    pulse->Damage_PulseSpeed = 2.f;  // a flash of half a second
    pulse->Damage_PulseColor = kRed;
  }
  engine::Material& Drawn() { return *renderer->GetMaterial(); }
  // Exact on purpose: the flash has to put back the saved colour itself, and a value that merely
  // fades close to it would fail.
  static bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

  test::HeadlessHarness h;
  engine::SpriteRenderer* renderer = nullptr;
  MaterialPulse* pulse = nullptr;
};

TEST_F(MaterialPulseTest, ADamageInTheFirstSecondChangesNothing) {
  h.Step(30);  // 0.5 s
  pulse->Damage();
  // A few frames more, so a flash started wrongly would have had time to show; the hit came at 0.5
  // s, inside the ignored first second.
  h.Step(3);
  EXPECT_EQ(Drawn().GetFloat(MaterialPulse::PULSE_PROPERTY), 0.f);
  EXPECT_TRUE(Same(Drawn().GetColor(engine::Material::kColorProperty), kBase));
}

// The pulse switches on, swells to the damage colour and ends exactly where
// it began: a hit never leaves the creature tinted.
TEST_F(MaterialPulseTest, ADamageFlashesTowardsItsColourThenRestoresTheMaterial) {
  h.Step(120);  // 2 s
  pulse->Damage();
  EXPECT_EQ(Drawn().GetFloat(MaterialPulse::PULSE_PROPERTY), 1.f);
  EXPECT_TRUE(pulse->IsPulsing());
  h.Step(15);  // a quarter second: the middle of the swell
  const Color middle = Drawn().GetColor(engine::Material::kColorProperty);
  // 15 of the flash's 30 frames have passed. On the way from 0.2 to 1, a red above 0.9 means more
  // than 87 percent of the change is done; blue falls from 0.6 towards 0.
  EXPECT_GT(middle.r, 0.9f);
  EXPECT_LT(middle.b, 0.1f);

  // A second hit during the flash starts it again from the colour before it.
  pulse->Damage();
  // 40 frames are about 0.67 s, longer than a whole flash counted from the second hit. A restart
  // that took the near-red middle as its start colour would end on that and fail the comparison
  // below.
  h.Step(40);
  EXPECT_FALSE(pulse->IsPulsing());
  EXPECT_EQ(Drawn().GetFloat(MaterialPulse::PULSE_PROPERTY), 0.f);
  EXPECT_TRUE(Same(Drawn().GetColor(engine::Material::kColorProperty), kBase));
}

TEST_F(MaterialPulseTest, DisablingTheObjectEndsAFlash) {
  h.Step(120);
  pulse->Damage();
  h.Step(10);
  // Ten of 30 frames are done, so the flash is still running. No frame follows before the checks:
  // the disabling itself must restore the material.
  pulse->GetGameObject()->SetActive(false);
  EXPECT_EQ(Drawn().GetFloat(MaterialPulse::PULSE_PROPERTY), 0.f);
  EXPECT_TRUE(Same(Drawn().GetColor(engine::Material::kColorProperty), kBase));
}

TEST_F(MaterialPulseTest, WithoutARendererItReportsOnceAndDoesNothing) {
  GameObject* bare = GameObject::Create("Bare");
  auto* lone = bare->AddComponent<MaterialPulse>();
  engine::Console::Clear();
  // Three seconds, well past the ignored first second, so the idle result comes from the missing
  // renderer and not from the early start.
  h.Step(180);
  lone->Damage();
  h.Step(5);
  EXPECT_EQ(engine::Console::Entries().size(), 1u);
  EXPECT_FALSE(lone->IsPulsing());
}

class SparkleTest : public ::testing::Test {
 protected:
  SparkleTest() {
    GameObject* object = GameObject::Create("Crystal");
    // The uneven scale on a one-unit sprite gives a box of 2 by 3, so swapped axes or an ignored
    // scale would show.
    object->GetTransform().SetLocalScale({2.f, 3.f, 1.f});
    auto* surface = object->AddComponent<engine::SpriteRenderer>();
    surface->SetSprite(engine::PlaceholderArt::MakeSprite("Crystal"));  // one unit square
    sparkle = object->AddComponent<engine::ParticleSystem>();
    controller = object->AddComponent<SparkleControllerEntity>();
    controller->ObjectMesh = surface;
  }
  test::HeadlessHarness h;
  engine::ParticleSystem* sparkle = nullptr;
  SparkleControllerEntity* controller = nullptr;
};

TEST_F(SparkleTest, TheSparkleCoversTheSpriteAndStartsAgainAfterAnyStop) {
  h.Step();
  EXPECT_TRUE(sparkle->IsPlaying());
  EXPECT_EQ(sparkle->Shape().shapeType, engine::ParticleSystemShapeType::Box);
  EXPECT_FLOAT_EQ(sparkle->Shape().boxSize.x, 2.f);
  EXPECT_FLOAT_EQ(sparkle->Shape().boxSize.y, 3.f);

  // The test never restarts the particles; within one frame of either kind of stop the controller
  // must have them playing and emitting again.
  for (auto behavior : {engine::ParticleSystemStopBehavior::StopEmitting,
                        engine::ParticleSystemStopBehavior::StopEmittingAndClear}) {
    sparkle->Stop(true, behavior);
    EXPECT_FALSE(sparkle->IsEmitting());
    h.Step();
    EXPECT_TRUE(sparkle->IsPlaying());
    EXPECT_TRUE(sparkle->IsEmitting());
  }

  // Hidden, the sparkle is stopped with its object; shown again, it plays.
  sparkle->GetGameObject()->SetActive(false);
  EXPECT_FALSE(sparkle->IsPlaying());
  sparkle->GetGameObject()->SetActive(true);
  h.Step();
  EXPECT_TRUE(sparkle->IsPlaying());
}

TEST_F(SparkleTest, WithoutASurfaceItReportsOnceAndStaysIdle) {
  // No frame has run since the fixture set the surface, so the controller does its first work
  // without one.
  controller->ObjectMesh = nullptr;
  engine::Console::Clear();
  h.Step(5);
  EXPECT_EQ(engine::Console::Entries().size(), 1u);
  EXPECT_FALSE(sparkle->IsPlaying());
}

}  // namespace
