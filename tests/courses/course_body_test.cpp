/*
 * Rides course 101 step by step and checks how the creature's body, the ride's state and the
 * hearts display answer contacts and signals. SetUp loads the course, attaches counters to four
 * signals and waits for the creature to land, so every test starts from a grounded, moving body. A
 * test then either puts a tagged box in the creature's way or dispatches a signal itself, and
 * reads counters, controller state, body type and stored results. Dispatched signals act at once,
 * so many checks follow without a step in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "course_ride_fixture.h"
#include "courses/course_hearts_entity.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "quests/assignment_manager.h"

namespace {

using CM = CourseManager;

class BodyTest : public test::RideTest {
 protected:
  void SetUp() override {
    Load(101);
    Count(CM::SIG_DECREASE_HEART, hearts);
    Count(CM::SIG_STOP_MOVEMENT, stops);
    Count(CM::SIG_RIDING_FINISHED, finished);
    Count(CM::SIG_SHOW_RESULT, shown);
    // Tests rely on a landed creature. A fatal failure in SetUp keeps the test body from running,
    // so a creature still airborne after 60 steps fails here and not in some later check.
    ASSERT_TRUE(StepUntil([&] { return player->IsGrounded(); }, 60));
  }
  // A box with `tag` standing on the ground just ahead of the creature.
  engine::GameObject* Ahead(const std::string& tag) {
    auto* o = engine::GameObject::Create(tag);
    o->SetTag(tag);
    // With a height of 1, a centre at y 0.5 puts the bottom edge at y 0, and the near side begins
    // 1.75 ahead of the creature's origin.
    o->GetTransform().SetLocalPosition({player->GetTransform().Position().x + 2.f, 0.5f, 0.f});
    o->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 1.f});
    return o;
  }
  bool Reached(engine::GameObject* o) {
    return StepUntil([&] { return player->GetTransform().Position().x > o->GetTransform().Position().x; }, 300);
  }
  CourseHeartsEntity* Hearts() { return player->HeartsEntity.Get(); }
  Counter hearts, stops, finished, shown;
};

// One contact and its exact outcome: heartsLost and stopped are the numbers of signals expected,
// not just whether one was sent.
struct ContactCase {
  const char* tag;
  bool invulnerable;
  int heartsLost;
  int stopped;
  bool colliderStaysOn;
};

TEST_F(BodyTest, ContactsTurnIntoRideSignalsByTheOtherObjectsTag) {
  const ContactCase cases[] = {
      {"Obstacle", false, 1, 1, false},
      {"Obstacle", true, 0, 0, false},  // switched off, nothing lost
      {"TopBottomObstacle", true, 1, 0, true},
      {"TopBottomObstacle", false, 1, 0, true},
      {"PlatformObstacle", false, 0, 1, true},
      {"Untagged", false, 0, 0, true},
  };
  // Enough hearts that no case ends the ride.
  Hearts()->SetHearts(5);
  // The rows cost three hearts in all, so two of the five remain and the ride is still on at the
  // end.
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.invulnerable ? " invulnerable" : ""));
    // Past any protection of the case before.
    h.Step(150);
    signals->Dispatch(c.invulnerable ? CM::SIG_MARK_INVULNERABLE : CM::SIG_MARK_VULNERABLE);
    hearts.count = stops.count = 0;
    engine::GameObject* box = Ahead(c.tag);
    auto* collider = box->GetComponent<engine::BoxCollider2D>();
    // The invulnerable obstacle sends no signal, so its contact shows only in the collider going
    // off. The untagged box leaves no trace to wait for and gets a fixed stretch of riding
    // instead.
    if (c.stopped || !c.colliderStaysOn || c.heartsLost) {
      ASSERT_TRUE(StepUntil([&] { return hearts.count + stops.count > 0 || !collider->Enabled(); }, 300));
      // Two more steps give a repeated signal from the same contact time to spoil the exact counts
      // below.
      h.Step(2);
    } else {
      h.Step(120);
    }
    EXPECT_EQ(hearts.count, c.heartsLost);
    EXPECT_EQ(stops.count, c.stopped);
    EXPECT_EQ(collider->Enabled(), c.colliderStaysOn);
    if (c.stopped) {
      EXPECT_EQ(controller->State, ECourseState::object_hit);
    }
    engine::Destroy(box);
    h.Step();
  }
  EXPECT_EQ(finished.count, 0);
}

TEST_F(BodyTest, TouchingTheCeilingClearsTheGroundFlag) {
  auto* ceiling = engine::GameObject::Create("Ceiling");
  ceiling->SetTag("Ceiling");
  const engine::Vector3 p = player->GetTransform().Position();
  // Just touching the top of the body's box.
  ceiling->GetTransform().SetLocalPosition({p.x, p.y + 0.5f + 0.25f, 0.f});
  // Half of the 0.5 height is the 0.25 in the position, so the underside lies at p.y + 0.5. The
  // width of 6 keeps the box overhead while the creature rides on.
  ceiling->AddComponent<engine::BoxCollider2D>()->SetSize({6.f, 0.5f});
  ASSERT_TRUE(StepUntil([&] { return !player->IsGrounded(); }, 5));
}

TEST_F(BodyTest, APauseFreezesTheBodyAndTheResumeGivesItsSpeedBack) {
  h.Step(30);
  const engine::Vector2 before = Rig().Velocity();
  // The speed must be clearly above zero, or the comparison after the resume would also hold for a
  // body that lost its speed.
  ASSERT_GT(before.x, 1.f);
  signals->Dispatch(CM::SIG_PAUSE_RIDING);
  EXPECT_EQ(Rig().BodyType(), engine::RigidbodyType2D::Static);
  const float x = player->GetTransform().Position().x;
  const float distance = controller->CurrentDistance();
  h.Step(60);
  EXPECT_EQ(player->GetTransform().Position().x, x);
  EXPECT_EQ(controller->CurrentDistance(), distance);
  signals->Dispatch(CM::SIG_RESUME_RIDING);
  EXPECT_EQ(Rig().BodyType(), engine::RigidbodyType2D::Dynamic);
  // Read before any step, so acceleration cannot blur the exact comparison.
  EXPECT_EQ(Rig().Velocity().x, before.x);
  h.Step(10);
  EXPECT_GT(player->GetTransform().Position().x, x);
}

TEST_F(BodyTest, TheHeartsShowTheStartingLivesDimOnePerHitAndGainOneBack) {
  CourseHeartsEntity* h3 = Hearts();
  h3->SetHearts(3);
  auto alpha = [&](int i) { return h3->Hearts[i]->GetColor().a; };
  EXPECT_TRUE(h3->Hearts[2]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(h3->Hearts[3]->GetGameObject()->ActiveSelf());
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_LIVE);
  EXPECT_EQ(h3->BrightHearts(), 3) << "all bright: a gained heart changes nothing";
  // Two losses leave only index 0 bright. The heart gained next lights index 1 again, not index 2,
  // so hearts dim from the right and refill from the left.
  signals->Dispatch(CM::SIG_DECREASE_HEART);
  signals->Dispatch(CM::SIG_DECREASE_HEART);
  EXPECT_EQ(alpha(0), 1.f);
  EXPECT_EQ(alpha(1), h3->DeacitvatedAlpha);
  EXPECT_EQ(alpha(2), h3->DeacitvatedAlpha);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_LIVE);
  EXPECT_EQ(alpha(1), 1.f);
  EXPECT_EQ(alpha(2), h3->DeacitvatedAlpha);
  EXPECT_EQ(finished.count, 0);
}

TEST_F(BodyTest, LosingTheLastHeartEndsTheRideOnceAndScoresItOnce) {
  const int lives = CS::PM()->StartingLivesValue();
  ASSERT_EQ(Hearts()->MaxHearts(), lives);
  h.Step(60);
  for (int i = 0; i < lives - 1; ++i) signals->Dispatch(CM::SIG_DECREASE_HEART);
  EXPECT_EQ(finished.count, 0);
  // Taken without a step before the last loss, so it is the very distance that gets stored, cut to
  // a whole number: 7.9 is stored as 7.
  const float distance = controller->CurrentDistance();
  signals->Dispatch(CM::SIG_DECREASE_HEART);
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(shown.count, 1);
  EXPECT_EQ(controller->State, ECourseState::game_over);
  EXPECT_TRUE(player->IsDead());
  EXPECT_EQ(Rig().BodyType(), engine::RigidbodyType2D::Static);
  EXPECT_EQ(ints->Get(std::string(AssignmentManager::SICM_COURSE_ID)), 101);
  EXPECT_EQ(ints->Get(std::string(AssignmentManager::SICM_COURSE_DISTANCE)), static_cast<int>(distance));
  const std::string statistics = Statistics();
  // Further losses and a second end change nothing.
  signals->Dispatch(CM::SIG_DECREASE_HEART);
  signals->Dispatch(CM::SIG_RIDING_FINISHED);
  EXPECT_EQ(finished.count, 2);  // the one sent here
  EXPECT_EQ(shown.count, 1);
  EXPECT_EQ(Statistics(), statistics);
  // A late resume does not wake the body.
  signals->Dispatch(CM::SIG_RESUME_RIDING);
  EXPECT_EQ(Rig().BodyType(), engine::RigidbodyType2D::Static);
  // Stars after the end are not counted.
  signals->Dispatch(CM::SIG_COLLECT_STAR);
  EXPECT_EQ(controller->CollectedStars, 0.f);
}

TEST_F(BodyTest, AHitRightAtTheStartNeverMakesTheDistanceNegative) {
  // The creature must still be this close to the start for the push back to carry it behind the
  // start, where an unclamped distance would turn negative.
  ASSERT_LT(controller->CurrentDistance(), 0.2f);
  signals->Dispatch(CM::SIG_STOP_MOVEMENT);
  h.Step(12);
  EXPECT_LT(Rig().Velocity().x, 0.f) << "pushed back";
  EXPECT_EQ(controller->CurrentDistance(), 0.f);
  // Using up all the lives ends the ride, which is what stores the distance and points checked
  // next.
  for (int i = 0; i < CS::PM()->StartingLivesValue(); ++i) signals->Dispatch(CM::SIG_DECREASE_HEART);
  EXPECT_GE(ints->Get(std::string(AssignmentManager::SICM_COURSE_DISTANCE)), 0);
  EXPECT_GE(ints->Get(std::string(AssignmentManager::SICM_COURSE_POINTS)), 0);
}

}  // namespace
