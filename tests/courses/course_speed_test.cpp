#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "course_test_fixture.h"
#include "courses/course_entity.h"
#include "engine/core/object.h"

namespace {

using S = ECourseState;

// A controller without a course, creature or track: its speed states run on
// the values the test gives it, one physics step per frame.
class SpeedTest : public test::CourseTest {
 protected:
  SpeedTest() {
    c = engine::GameObject::Create("Controller")->AddComponent<CourseEntity>();
    c->Gameplay = 1;  // the speed may rise in every step
    c->StartSpeed = 3.f;
    c->SlowSpeed = 4.f;
    c->WaitInSlow = 1.f;
    c->NormalSpeed = 5.f;
    c->WaitInNormal = 1.f;
    c->FastSpeed = 6.f;
    c->WaitInFast = 1.f;
    c->NextAccelerationAfter = 0.5f;
    c->MaximumSpeed = 6.5f;
    c->Acceleration = 1.f;
    c->HitSpeed = 1.f;
    c->WaitInHit = 1.5f;
  }
  // Steps `seconds` of frames, noting each state change with its time.
  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      h.Step(1, kFrame);
      time += kFrame;
      if (changes.empty() || changes.back().first != c->State) changes.emplace_back(c->State, time);
    }
  }
  static constexpr float kFrame = 0.02f;
  CourseEntity* c = nullptr;
  float time = 0.f;
  std::vector<std::pair<S, float>> changes;
};

TEST_F(SpeedTest, FromBelowTheFirstStageTheSpeedClimbsAndHoldsEachStageInTurn) {
  Run(7.f);
  // At 1 unit/s per second from 3: each climb takes about a second; each
  // hold exactly its second.
  const std::pair<S, float> expected[] = {
      {S::accelerate_to_slow, 1.f}, {S::slow, 1.f}, {S::accelerate_to_normal, 1.f}, {S::normal, 1.f},
      {S::accelerate_to_fast, 1.f}, {S::fast, 1.f}, {S::periodical_acceleration, 0.f},
  };
  ASSERT_EQ(changes.size(), std::size(expected));
  EXPECT_NEAR(changes[0].second, kFrame, 1e-4f) << "leaves none in the first frame";
  for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
    EXPECT_EQ(changes[i].first, expected[i].first) << i;
    const float lasted = changes[i + 1].second - changes[i].second;
    const bool hold = expected[i].first == S::slow || expected[i].first == S::normal || expected[i].first == S::fast;
    // A climb ends in the frame after the step that reached the stage.
    EXPECT_NEAR(lasted, expected[i].second, hold ? 0.021f : 0.081f) << i;
  }
  EXPECT_EQ(changes.back().first, S::periodical_acceleration);
}

TEST_F(SpeedTest, EachStageIsHeldAtExactlyItsSpeed) {
  for (auto [state, speed] : {std::pair{S::slow, 4.f}, std::pair{S::normal, 5.f}, std::pair{S::fast, 6.f}}) {
    while (c->State != state && time < 10.f) Run(kFrame);
    EXPECT_EQ(c->CurrentSpeed.x, speed);
    Run(0.5f);
    EXPECT_EQ(c->State, state);
    EXPECT_EQ(c->CurrentSpeed.x, speed);
  }
}

TEST_F(SpeedTest, FromTheFastStageOnTheRideGoesStraightToGrowingAndGrowsInTheNextFrame) {
  c->StartSpeed = 6.f;
  Run(kFrame);
  EXPECT_EQ(c->State, S::periodical_acceleration);
  EXPECT_EQ(c->DesiredSpeed.x, 6.f);
  Run(kFrame);
  // The stage timer stood at 0: the first increase of a x dt comes at once.
  EXPECT_FLOAT_EQ(c->DesiredSpeed.x, 6.f + 1.f * kFrame);
  EXPECT_FLOAT_EQ(c->EventTimer, 0.5f);
  // Past the top speed the speed is held at it.
  c->DesiredSpeed.x = 7.f;
  Run(kFrame);
  EXPECT_FLOAT_EQ(c->CurrentSpeed.x, 6.5f);
}

TEST_F(SpeedTest, TheTopSpeedGrowsByTheFactorPerIntervalOfDistance) {
  c->MaximumSpeed = 10.f;
  c->MaxSpeedMultiplicationInterval = 1000.f;
  c->MaxSpeedMultiplicator = 1.1f;
  for (auto [distance, top] : {std::pair{0.f, 10.f}, std::pair{999.f, 10.f}, std::pair{1000.f, 11.f},
                               std::pair{2500.f, 12.1f}}) {
    c->SetCurrentDistance(distance);
    Run(kFrame);
    EXPECT_NEAR(c->CurrentMaximumSpeed, top, 1e-4f) << distance;
  }
}

TEST_F(SpeedTest, AHitPushesBackThenHoldsStillUntilItEndsAndStartsOverWithProtection) {
  test::CourseTest::Counter invulnerable, vulnerable;
  Count(CourseManager::SIG_MARK_INVULNERABLE, invulnerable);
  Count(CourseManager::SIG_MARK_VULNERABLE, vulnerable);
  c->StartSpeed = 6.f;
  c->Acceleration = 2.f;
  Run(0.1f);
  c->CurrentSpeed.x = 5.f;
  signals->Dispatch(CourseManager::SIG_STOP_MOVEMENT);
  const float hit = time;
  EXPECT_EQ(c->State, S::object_hit);
  EXPECT_EQ(c->CurrentSpeed.x, -1.f);
  EXPECT_EQ(c->DesiredSpeed.x, 1.f);
  EXPECT_EQ(c->InvulnerabilityTimer, 1.f);
  EXPECT_EQ(invulnerable.count, 1);

  // It rises from -1 towards 1; once past 0 it is set back to -1 heading
  // for 0, rises to 0 and stays there.
  int pushedBack = 0;
  float highest = -2.f;
  while (c->State == S::object_hit && time < hit + 5.f) {
    const float before = c->CurrentSpeed.x;
    Run(kFrame);
    if (c->State != S::object_hit) break;
    highest = std::max(highest, c->CurrentSpeed.x);
    if (before > -1.f && c->CurrentSpeed.x == -1.f) {
      ++pushedBack;
      EXPECT_EQ(c->DesiredSpeed.x, 0.f);
    }
    if (time > hit + 1.2f) {
      EXPECT_EQ(c->CurrentSpeed.x, 0.f) << time - hit;
    }
  }
  EXPECT_EQ(pushedBack, 1);
  EXPECT_LE(highest, 2.f * kFrame + 1e-4f);
  EXPECT_NEAR(time - hit, 1.5f, 0.021f);
  // The protection of the hit ran out after 1 s; the end of the hit gives
  // another second, without a second "invulnerable".
  EXPECT_EQ(vulnerable.count, 1);
  EXPECT_EQ(c->State, S::accelerate_to_slow);
  EXPECT_EQ(c->CurrentSpeed.x, 6.f);
  EXPECT_EQ(c->DesiredSpeed.x, 6.f);
  EXPECT_NEAR(c->InvulnerabilityTimer, 1.f - kFrame, 1e-4f);
  Run(kFrame);
  // From a start speed past the first stage, the stage speed holds.
  EXPECT_EQ(c->State, S::slow);
  EXPECT_EQ(c->CurrentSpeed.x, 4.f);
  EXPECT_EQ(invulnerable.count, 1);
  Run(1.f);
  EXPECT_EQ(vulnerable.count, 2);
}

TEST_F(SpeedTest, APauseFreezesTheStageTimerAndTheSpeedUntilTheResume) {
  while (c->State != S::slow && time < 3.f) Run(kFrame);
  Run(0.3f);
  const float left = c->EventTimer;
  signals->Dispatch(CourseManager::SIG_PAUSE_RIDING);
  EXPECT_TRUE(c->Paused());
  Run(5.f);
  EXPECT_EQ(c->State, S::slow);
  EXPECT_EQ(c->EventTimer, left);
  signals->Dispatch(CourseManager::SIG_RESUME_RIDING);
  EXPECT_FALSE(c->Paused());
  Run(0.2f);
  EXPECT_NEAR(c->EventTimer, left - 0.2f, 1e-4f);
}

TEST_F(SpeedTest, ABoostHoldsItsSpeedThenBrakesBackToTheSavedStage) {
  test::CourseTest::Counter finished;
  Count(CourseManager::SIG_POWERUP_HANDLING_FINISHED, finished);
  c->BoostSpeed = 9.f;
  while (c->State != S::normal && time < 5.f) Run(kFrame);
  Run(0.4f);
  const float left = c->EventTimer;
  signals->Dispatch(CourseManager::SIG_COLLECT_POWERUP_BOOST);
  EXPECT_EQ(c->State, S::boost);
  EXPECT_EQ(c->PreviousState(), S::normal);
  EXPECT_EQ(c->InvulnerabilityTimer, -1.f);
  const float boost = c->BoostTimer;  // the player's boost value, in seconds
  ASSERT_GT(boost, 0.f);
  Run(boost - 0.1f);
  EXPECT_EQ(c->State, S::boost);
  EXPECT_EQ(c->CurrentSpeed.x, 9.f);
  Run(0.12f);
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(c->State, S::boost_over);
  // Braking at ten times the acceleration: from 9 down to 5 in 0.4 s.
  const float braking = time;
  while (c->State == S::boost_over && time < braking + 2.f) Run(kFrame);
  EXPECT_NEAR(time - braking, 0.4f, 0.041f);
  EXPECT_EQ(c->State, S::normal);
  EXPECT_EQ(c->EventTimer, left);
  EXPECT_EQ(c->PreviousState(), S::none);
  EXPECT_EQ(finished.count, 1) << "the boost's end is reported once, when its timer ran out";
  // A second of protection from there (counted down in the same frame).
  EXPECT_NEAR(c->InvulnerabilityTimer, 1.f - kFrame, 1e-4f);
}

TEST_F(SpeedTest, TimedPowerUpsRunOneAtATimeAndEachEndsWithTheFinishedSignal) {
  test::CourseTest::Counter finished;
  Count(CourseManager::SIG_POWERUP_HANDLING_FINISHED, finished);
  signals->Dispatch(CourseManager::SIG_COLLECT_POWERUP_GEM_MAGNET);
  signals->Dispatch(CourseManager::SIG_COLLECT_POWERUP_ARROW);
  const float gem = c->GemMagnetTimer, arrow = c->ArrowTimer;
  ASSERT_GT(gem, 0.f);
  ASSERT_GT(arrow, 0.f);
  // The arrow counts first; the gem magnet waits.
  Run(arrow - 0.1f);
  EXPECT_EQ(c->GemMagnetTimer, gem);
  EXPECT_EQ(finished.count, 0);
  Run(0.12f);
  EXPECT_EQ(finished.count, 1);
  Run(gem + 2.f * kFrame);
  EXPECT_LE(c->GemMagnetTimer, 0.f);
  EXPECT_EQ(finished.count, 2) << "the gem magnet ends too, freeing the spawner";
}

}  // namespace
