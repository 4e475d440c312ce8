#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "course_ride_fixture.h"
#include "engine/core/console.h"
#include "game_state/global_definitions.h"

namespace {

using J = EJumpState;
using G = GlobalDefinitions;
constexpr float kStep = 0.02f;  // the fixed step the push is measured in

class JumpTest : public test::RideTest {
 protected:
  // Rides until the creature stands on the ground with no jump running.
  void Settle() {
    ASSERT_TRUE(StepUntil([&] { return player->IsGrounded() && controller->JumpState() == J::none; }, 120));
    h.Step(20);
  }
};

TEST_F(JumpTest, OnLandAPressPushesUpOnceAFrameAndTheStateComesBackOnTheGround) {
  Load(101);
  Settle();
  const float jumpSpeed = controller->JumpSpeed, hold = controller->JumpButtonTimeMax;
  Press();
  h.Step();
  ASSERT_EQ(controller->JumpState(), J::jump_holding);
  EXPECT_FLOAT_EQ(controller->JumpTimer, hold);
  EXPECT_FLOAT_EQ(controller->JumpTimerOrig, hold);
  // The body's speed as the frame read it, the pull of a frame without a
  // push (the timer had run out), then the full push of t = 1.
  const float vy = Rig().Velocity().y;
  EXPECT_NEAR(controller->CurrentSpeed.y, vy - jumpSpeed * kStep + kStep * jumpSpeed / hold, 1e-4f);
  h.Step(2);
  EXPECT_EQ(controller->JumpState(), J::jump_holding);
  Release();
  // Off the ground with the button up: in the air until it lands.
  ASSERT_TRUE(StepUntil([&] { return !player->IsGrounded(); }, 30));
  h.Step();
  EXPECT_EQ(controller->JumpState(), J::jump_in_air);
  EXPECT_FALSE(controller->MouseButtonDown());
  float highest = player->GetTransform().Position().y;
  ASSERT_TRUE(StepUntil([&] {
    highest = std::max(highest, player->GetTransform().Position().y);
    return controller->JumpState() == J::none;
  }));
  EXPECT_TRUE(player->IsGrounded());
  EXPECT_GT(highest, 0.62f + 0.5f) << "the creature left the ground";
}

TEST_F(JumpTest, OnLandASecondPressInTheAirStartsTheDoubleJumpFromNoFallSpeed) {
  Load(101);
  Settle();
  Press();
  h.Step(4);
  Release();
  // Past the top of the first jump, falling.
  ASSERT_TRUE(StepUntil([&] { return Rig().Velocity().y < -1.f; }, 120));
  ASSERT_EQ(controller->JumpState(), J::jump_in_air);
  Press();
  h.Step();
  ASSERT_EQ(controller->JumpState(), J::double_jump_holding);
  EXPECT_EQ(Rig().Velocity().y, 0.f) << "the fall speed is taken away";
  EXPECT_NEAR(controller->CurrentSpeed.y, controller->JumpSpeed * kStep / controller->JumpButtonTimeMax, 1e-4f);
  // The jump phases start over, so the same frame plays the jump start again.
  EXPECT_EQ(controller->Anim_State, 1);
  Release();
  h.Step();
  EXPECT_EQ(controller->JumpState(), J::double_jump_in_air);

  // A third press does nothing without the spring, and jumps with it.
  Press();
  h.Step();
  EXPECT_EQ(controller->JumpState(), J::double_jump_in_air);
  Release();
  h.Step();
  Counter triple;
  Count(G::SIG_START_TRIPLE_JUMP_EFFECT, triple);
  controller->SpringTimer = 3.f;
  Press();
  h.Step();
  EXPECT_EQ(controller->JumpState(), J::triple_jump_holding);
  EXPECT_EQ(triple.count, 1);
  Release();
}

TEST_F(JumpTest, OnLandAHoldThatRunsOutEndsThePushWhileTheFingerStaysDown) {
  Load(101);
  Settle();
  Press();
  h.Step();
  ASSERT_EQ(controller->JumpState(), J::jump_holding);
  const int frames = static_cast<int>(std::ceil(controller->JumpButtonTimeMax * 60.f)) + 2;
  h.Step(frames);
  EXPECT_EQ(controller->JumpState(), J::jump_in_air);
  EXPECT_FALSE(controller->MouseButtonDown()) << "the press is used up";
  h.Step(3);
  EXPECT_EQ(controller->JumpState(), J::jump_in_air) << "no double jump without a new press";
  Release();
  h.Step();
  Press();
  h.Step();
  EXPECT_EQ(controller->JumpState(), J::double_jump_holding);
  Release();
}

TEST_F(JumpTest, InTheAirAHeldFingerFlapsOnWithoutRunningOut) {
  Load(201);
  Settle();
  const float jumpSpeed = controller->JumpSpeed;
  const float startY = player->GetTransform().Position().y;
  Press();
  h.Step();
  ASSERT_EQ(controller->JumpState(), J::jump_holding);
  const float vy = Rig().Velocity().y;
  // No land pull; d is 1 and the air's force factor applies.
  EXPECT_NEAR(controller->CurrentSpeed.y, vy + kStep * jumpSpeed * G::COURSE_FORCE_FACTOR_GAMEPLAY_AIR, 1e-4f);
  float lowestTimer = controller->JumpTimer;
  for (int i = 0; i < 120; ++i) {
    h.Step();
    ASSERT_EQ(controller->JumpState(), J::jump_holding) << i;
    lowestTimer = std::min(lowestTimer, controller->JumpTimer);
  }
  // The push cycles between a quarter and all of the hold time.
  EXPECT_GE(lowestTimer, 0.25f * controller->JumpTimerOrig - 1.f / 60.f);
  EXPECT_GT(player->GetTransform().Position().y, startY + 1.f) << "the creature keeps rising";
  Release();
  h.Step();
  EXPECT_EQ(controller->JumpState(), J::jump_in_air);
  // Falling faster than half the jump speed ends the flap; a press flaps anew.
  ASSERT_TRUE(StepUntil([&] { return controller->JumpState() == J::none; }, 300));
  EXPECT_LT(controller->CurrentSpeed.y, -0.5f * jumpSpeed + 1.f);
  Press();
  h.Step();
  EXPECT_EQ(controller->JumpState(), J::jump_holding);
  Release();
}

TEST_F(JumpTest, InWaterAPressFromTheFlapInTheAirStartsANewStrokeAtOnce) {
  Load(301);
  Settle();
  Press();
  h.Step(3);
  Release();
  h.Step();
  ASSERT_EQ(controller->JumpState(), J::jump_in_air);
  Press();
  h.Step();
  // jump_in_air -> none -> jump -> jump_holding in the one frame.
  EXPECT_EQ(controller->JumpState(), J::jump_holding);
  EXPECT_FLOAT_EQ(controller->JumpTimer, controller->JumpButtonTimeMax);
  Release();
}

class DashTest : public JumpTest {
 protected:
  void DoubleTap() {
    auto& input = h.Engine().GetInput();
    input.FeedMousePosition(kPlayArea);
    for (int i = 0; i < 2; ++i) {
      input.FeedMouseButton(0, true);
      h.Step();
      if (controller->JumpState() == J::jump_holding) ++jumpsStarted;
      input.FeedMouseButton(0, false);
      h.Step();
    }
  }
  int jumpsStarted = 0;
  // A stage that holds its speed, so the dash's speed shows.
  void RideToAHoldingStage() {
    ASSERT_TRUE(StepUntil([&] { return controller->State == ECourseState::slow; }, 600));
  }
};

TEST_F(DashTest, ADoubleTapDashesForwardAndBrakesBackAndASecondDoesNothingWhileItRuns) {
  Load(201);
  Settle();
  RideToAHoldingStage();
  const float start = controller->CurrentDistance();
  DoubleTap();
  const float dashSpeed = controller->DashSpeed;
  // Braking at ten times the acceleration since the dash began.
  EXPECT_GT(controller->CurrentSpeed.x, dashSpeed - 10.f * controller->Acceleration * 4.f * kStep);
  EXPECT_LE(controller->CurrentSpeed.x, dashSpeed);
  EXPECT_NEAR(controller->DashToDist, start + controller->DashDistance, 1.f);
  EXPECT_FALSE(player->Invulnerable);
  const float until = controller->DashToDist;
  const float speed = controller->CurrentSpeed.x;
  DoubleTap();
  EXPECT_EQ(controller->DashToDist, until) << "a dash runs to its end";
  EXPECT_LT(controller->CurrentSpeed.x, speed) << "and keeps braking";
}

TEST_F(DashTest, WithTheArrowADashProtectsUntilHalfASecondAfterItsDistance) {
  Load(301);
  Settle();
  RideToAHoldingStage();
  Counter invulnerable, vulnerable;
  Count(CourseManager::SIG_MARK_INVULNERABLE, invulnerable);
  Count(CourseManager::SIG_MARK_VULNERABLE, vulnerable);
  engine::Console::Clear();
  controller->ArrowTimer = 30.f;
  DoubleTap();
  EXPECT_TRUE(player->Invulnerable);
  EXPECT_EQ(invulnerable.count, 1);
  EXPECT_TRUE(player->ShaderEffectsRunning());
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Plain, "Invulerability Dash - Starting Effects"));
  ASSERT_TRUE(StepUntil([&] { return controller->DashToDist == -1.f; }, 600));
  EXPECT_TRUE(
      engine::Console::Contains(engine::ConsoleLevel::Plain, "Invulerability Dash - Stopping Effect in 0.5 seconds"));
  EXPECT_NEAR(controller->InvulnerabilityTimer, G::InvulnerabilityExtraDuration_Dash - 1.f / 60.f, 1e-3f);
  EXPECT_TRUE(player->Invulnerable);
  h.Step(32);
  EXPECT_EQ(vulnerable.count, 1);
  EXPECT_FALSE(player->Invulnerable);
  EXPECT_FALSE(player->ShaderEffectsRunning());
}

TEST_F(DashTest, WhereDashesAreNotAllowedADoubleTapOnlyJumps) {
  Load(101);
  Settle();
  ASSERT_FALSE(controller->DashAllowed);
  const float before = controller->DashToDist;
  DoubleTap();
  EXPECT_EQ(controller->DashToDist, before);
  EXPECT_LT(controller->CurrentSpeed.x, controller->DashSpeed);
  EXPECT_GE(jumpsStarted, 1);
}

TEST_F(JumpTest, APressMadeWhilePausedStartsNoJumpAfterTheResume) {
  Load(101);
  Settle();
  signals->Dispatch(CourseManager::SIG_PAUSE_RIDING);
  h.Step();
  Press();
  h.Step(3);
  signals->Dispatch(CourseManager::SIG_RESUME_RIDING);
  h.Step(3);
  EXPECT_EQ(controller->JumpState(), J::none);
  EXPECT_FALSE(controller->MouseButtonDown());
  Release();
  h.Step();
  Press();
  h.Step();
  EXPECT_EQ(controller->JumpState(), J::jump_holding) << "a press after the resume jumps";
  Release();
}

}  // namespace
