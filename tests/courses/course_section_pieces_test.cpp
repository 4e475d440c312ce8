/*
 * Hands made-up contacts straight to the enter handlers of a ceiling area, an obstacle area and an
 * obstacle, then checks which colliders are switched off or whether a sound started. SetUp first
 * rides until the creature stands on the ground, because the ceiling area gives its colliders back
 * by that state. Boxes and areas are parked high above the track, and the tests that expect a
 * later reaction step the harness after the calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "course_ride_fixture.h"
#include "courses/course_deactivate_ceiling_entity.h"
#include "courses/course_deactivate_obstacle_entity.h"
#include "courses/course_obstacle_entity.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider_2d.h"

namespace {

using CM = CourseManager;

// The pieces on track sections, on a running ride of course 101.
class SectionPiecesTest : public test::RideTest {
 protected:
  void SetUp() override {
    Load(101);
    ASSERT_TRUE(StepUntil([&] { return player->IsGrounded(); }, 60));
  }
  // A solid box far from the creature, so only the calls below touch it.
  engine::BoxCollider2D* Box(const std::string& tag) {
    auto* o = engine::GameObject::Create(tag);
    o->SetTag(tag);
    o->GetTransform().SetLocalPosition({0.f, 40.f, 0.f});
    return o->AddComponent<engine::BoxCollider2D>();
  }
  template <class Area>
  Area* MakeArea() {
    auto* o = engine::GameObject::Create("Area");
    // Areas sit 20 units above the boxes, so a contact comes from the test's own call and not from
    // an overlap in the physics step.
    o->GetTransform().SetLocalPosition({0.f, 60.f, 0.f});
    auto* own = o->AddComponent<engine::BoxCollider2D>();
    own->SetIsTrigger(true);
    return o->AddComponent<Area>();
  }
  // Built from the receiver's side: own belongs to the object whose handler is called, while
  // otherCollider and gameObject describe what came in. The object is read from other, so it must
  // not be null.
  static engine::Collision2D Entering(engine::Collider2D* own, engine::Collider2D* other) {
    engine::Collision2D c;
    c.collider = own;
    c.otherCollider = other;
    c.gameObject = other->GetGameObject();
    return c;
  }
};

TEST_F(SectionPiecesTest, CeilingStaysOffWhileAirborneAndReturnsOnTheFirstGroundedFrame) {
  auto* area = MakeArea<CourseDeactivateCeilingEntity>();
  auto* own = area->GetComponent<engine::BoxCollider2D>();
  engine::BoxCollider2D* first = Box("Ceiling");
  engine::BoxCollider2D* second = Box("Ceiling");

  // The jump must be under way before the area is entered; with the creature on the ground the
  // ceiling would be back within a frame or two.
  Press();
  ASSERT_TRUE(StepUntil([&] { return !player->IsGrounded(); }, 30));
  area->OnTriggerEnter2D(Entering(own, first));
  area->OnTriggerEnter2D(Entering(own, second));
  EXPECT_FALSE(first->Enabled());
  EXPECT_FALSE(second->Enabled());
  Release();
  h.Step(3);
  ASSERT_FALSE(player->IsGrounded());
  EXPECT_FALSE(first->Enabled()) << "airborne: the ceiling stays passable";
  EXPECT_EQ(area->Cols().size(), 2u);

  ASSERT_TRUE(StepUntil([&] { return player->IsGrounded(); }, 200));
  // StepUntil stops as soon as the creature is grounded; one more frame lets the area see that and
  // restore its list.
  h.Step();
  EXPECT_TRUE(first->Enabled());
  EXPECT_TRUE(second->Enabled());
  EXPECT_TRUE(area->Cols().empty());
}

TEST_F(SectionPiecesTest, CeilingAreaSurvivesACollectedColliderBeingDestroyed) {
  auto* area = MakeArea<CourseDeactivateCeilingEntity>();
  engine::BoxCollider2D* gone = Box("Ceiling");
  engine::BoxCollider2D* kept = Box("Ceiling");
  area->OnTriggerEnter2D(Entering(area->GetComponent<engine::BoxCollider2D>(), gone));
  area->OnTriggerEnter2D(Entering(area->GetComponent<engine::BoxCollider2D>(), kept));
  // The area still lists this collider when its object goes. Restoring must get past the dead
  // entry, switch the other one on and empty the list.
  engine::Destroy(gone->GetGameObject());
  h.Step(2);
  EXPECT_TRUE(kept->Enabled());
  EXPECT_TRUE(area->Cols().empty());
}

struct ObstacleAreaCase {
  bool invulnerable;
  const char* tag;
  bool staysOn;
};

TEST_F(SectionPiecesTest, ObstacleAreaSwitchesObstaclesOffOnlyForAnInvulnerableCreature) {
  const ObstacleAreaCase cases[] = {
      {true, "Obstacle", false},          {true, "PlatformObstacle", false}, {true, "TopBottomObstacle", true},
      {true, "Ground", true},             {false, "Obstacle", true},         {false, "PlatformObstacle", true},
  };
  auto* area = MakeArea<CourseDeactivateObstacleEntity>();
  for (const ObstacleAreaCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.invulnerable ? " invulnerable" : " vulnerable"));
    player->Invulnerable = c.invulnerable;
    engine::BoxCollider2D* box = Box(c.tag);
    area->OnTriggerEnter2D(Entering(area->GetComponent<engine::BoxCollider2D>(), box));
    EXPECT_EQ(box->Enabled(), c.staysOn);
    engine::Destroy(box->GetGameObject());
  }
}

TEST_F(SectionPiecesTest, ObstaclePlaysItsHitSoundOnlyWhenTheCreatureRunsIntoIt) {
  engine::BoxCollider2D* obstacleCollider = Box("Obstacle");
  engine::GameObject* obstacle = obstacleCollider->GetGameObject();
  auto* source = obstacle->AddComponent<engine::AudioSource>();
  source->SetClip(engine::AudioClip::Create("hit", 1000, 1, 1000));
  auto* entity = obstacle->AddComponent<CourseObstacleEntity>();

  // The ground contact has to come first: once the creature's hit has started the sound, a silent
  // source could no longer be shown.
  engine::Collision2D byGround = Entering(obstacleCollider, Box("Ground"));
  entity->OnCollisionEnter2D(byGround);
  EXPECT_FALSE(source->IsPlaying());

  // otherCollider is not assigned here, so the handler has to recognise the creature by
  // gameObject.
  engine::Collision2D byPlayer;
  byPlayer.collider = obstacleCollider;
  byPlayer.gameObject = player->GetGameObject();
  entity->OnCollisionEnter2D(byPlayer);
  EXPECT_TRUE(source->IsPlaying());

  // Without an audio source the hit is silent and harmless.
  auto* silent = Box("Obstacle")->GetGameObject()->AddComponent<CourseObstacleEntity>();
  silent->OnCollisionEnter2D(byPlayer);
}

}  // namespace
