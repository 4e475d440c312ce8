#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "course_ride_fixture.h"
#include "courses/course_hearts_entity.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "quests/assignment_manager.h"
#include "scenes/course_scene.h"

namespace {

using AM = AssignmentManager;

test::HeadlessHarness::Options Drawn() {
  test::HeadlessHarness::Options o;
  o.renderer = true;
  return o;
}

// A whole ride of the first land course, played only with the finger: jump
// the first obstacle, then ride into the next ones until the hearts are gone.
class PlaythroughTest : public test::RideTest {
 protected:
  PlaythroughTest() : RideTest(Drawn()) { engine::Assets().SetFallbackRoot(LUMORA_GENERATED_ASSETS_DIR); }
  float X() { return player->GetTransform().Position().x; }
  // The creature's front is this far behind an obstacle's near side when
  // the finger goes down: the jump's top comes over the obstacle.
  static constexpr float kJumpLead = 3.2f;
  // The middle of the nearest obstacle on the ground ahead (the track is
  // generated, so it is looked up).
  float NextObstacleX() {
    float best = 1e9f;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Obstacle")) {
      const engine::Vector3 p = o->GetTransform().Position();
      if (o->ActiveInHierarchy() && p.x > X() + 1.f && p.y < 1.f) best = std::min(best, p.x);
    }
    return best;
  }
};

TEST_F(PlaythroughTest, Course101FromStartToGameOverThroughTapsAlone) {
  Load(101, /*withObstacles=*/true);
  Counter finished, hearts;
  Count(CourseManager::SIG_RIDING_FINISHED, finished);
  Count(CourseManager::SIG_DECREASE_HEART, hearts);
  // The track's pickups lie in the creature's way; the ride counts them.
  Counter stars, collectibles;
  Count(CourseManager::SIG_COLLECT_STAR, stars);
  Count(CourseManager::SIG_COLLECT_COLLECTIBLE, collectibles);
  CourseHeartsEntity* display = player->HeartsEntity.Get();
  const int lives = display->MaxHearts();
  ASSERT_GE(lives, 2);

  // The first obstacle: one press of a few frames, as a child taps.
  const float first = NextObstacleX();
  ASSERT_LT(first, 1e8f) << "the track has obstacles ahead";
  ASSERT_TRUE(StepUntil([&] { return X() >= first - kJumpLead; }, 60 * 30));
  Press();
  h.Step(6);
  Release();
  float highest = 0.f;
  ASSERT_TRUE(StepUntil([&] {
    highest = std::max(highest, player->GetTransform().Position().y);
    return X() > first + 2.f;
  }, 60 * 5));
  EXPECT_EQ(hearts.count, 0) << "the first obstacle was jumped, at " << first;
  EXPECT_GT(highest, 1.5f);
  ASSERT_TRUE(StepUntil([&] { return player->IsGrounded(); }, 120));

  // Mid-ride, on the way to the next obstacle.
  h.Step(20);
  auto frame = h.Renderer()->ReadScreen();
  ASSERT_NE(frame, nullptr);
  if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR"))
    frame->SavePNG(std::filesystem::path(dir) / "course_101_ride.png");
  const engine::Color sky = frame->GetPixel(40, 700);
  EXPECT_GT(sky.b, sky.r) << "the sky at the top left";
  EXPECT_EQ(display->BrightHearts(), lives);

  // No more taps: every further obstacle costs a heart, the last one ends it.
  ASSERT_TRUE(StepUntil([&] { return finished.count > 0; }, 60 * 60));
  h.Step(5);
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(hearts.count, lives);
  EXPECT_EQ(display->BrightHearts(), 0);
  EXPECT_EQ(controller->State, ECourseState::game_over);

  const int distance = static_cast<int>(std::floor(controller->CurrentDistance()));
  EXPECT_GT(distance, static_cast<int>(first) + 6 * (lives - 1)) << "at least the hits' stretches beyond the jump";
  const int counted = distance >= 250 ? 1 : 0;
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_ID)), 101);
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_DISTANCE)), distance);
  EXPECT_GT(stars.count, 0) << "stars lie along the ground and in the jump arcs";
  EXPECT_LE(collectibles.count, 1) << "one course collectible per ride at most";
  // A star is a point and a fifth of a gem, a collectible ten points.
  const int gems = stars.count / 5;
  const int points = distance / 100 + stars.count + 10 * collectibles.count;
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_STARS)), stars.count);
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_GEMS)), gems);
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_POINTS)), points);
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_COUNTED)), counted);
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_RECORD)), 1) << "a new player's stored record is 0";
  const std::string d = std::to_string(distance), last = std::to_string(stars.count) + ":" + std::to_string(gems) +
                                                          ":" + std::to_string(points);
  EXPECT_EQ(Statistics().substr(0, Statistics().find('|')),
            "101:" + d + ":" + last + ":" + std::to_string(counted) + ":" + d + ":" + last);
  EXPECT_EQ(cm->CoursesRiddenTotal(), counted);
  EXPECT_EQ(cm->CurrentCourseID(), -1);
  EXPECT_EQ(controller->DistanceLabel->Text(),
            std::to_string(static_cast<long long>(std::nearbyint(controller->CurrentDistance()))) + " m");
}

}  // namespace
