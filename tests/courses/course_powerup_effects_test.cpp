#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "course_test_fixture.h"
#include "courses/course_entity.h"
#include "engine/core/object.h"

namespace {

using S = ECourseState;
using CM = CourseManager;

// A controller without a course or creature, riding at its fast stage: the
// power-ups' effects on it, one frame of 20 ms at a time, with every
// power-up signal it sends noted with its time.
class PowerupEffectTest : public test::CourseTest {
 protected:
  PowerupEffectTest() {
    c = engine::GameObject::Create("Controller")->AddComponent<CourseEntity>();
    c->Gameplay = 1;
    c->StartSpeed = 6.f;
    c->SlowSpeed = 4.f;
    c->NormalSpeed = 5.f;
    c->FastSpeed = 6.f;
    c->NextAccelerationAfter = 100.f;
    c->MaximumSpeed = 6.f;
    c->Acceleration = 1.f;
    c->HitSpeed = 1.f;
    c->WaitInHit = 0.5f;
    c->BoostSpeed = 9.f;
    c->HeadStartSpeed = 10.f;
    std::uintptr_t key = 0;
    for (std::string_view s : {CM::SIG_POWERUP_HANDLING_FINISHED, CM::SIG_MARK_INVULNERABLE, CM::SIG_MARK_VULNERABLE})
      signals->RegisterCallback(s, Callback::Make(this, ++key, [this, s] { sent.push_back({std::string(s), time}); }));
    Run(0.2f);
    EXPECT_EQ(c->State, S::periodical_acceleration);
    sent.clear();
  }
  void Run(float seconds, const std::function<void()>& eachFrame = {}) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      if (eachFrame) eachFrame();
      h.Step(1, kFrame);
      time += kFrame;
    }
  }
  struct Sent {
    std::string signal;
    float time;
  };
  std::vector<float> Times(std::string_view signal) const {
    std::vector<float> times;
    for (const Sent& s : sent)
      if (s.signal == signal) times.push_back(s.time);
    return times;
  }

  static constexpr float kFrame = 0.02f;
  static constexpr float kTolerance = 0.041f;
  CourseEntity* c = nullptr;
  float time = 0.f;
  std::vector<Sent> sent;
};

TEST_F(PowerupEffectTest, EachPowerUpChangesItsPartOfTheRideForItsTimeAndReportsItsEndOnce) {
  PlayerManager& pm = *CS::PM();
  struct Case {
    std::string_view signal;
    const char* name;
    float CourseEntity::*timer;  // null: the power-up has no timer
    float seconds;               // how long its timer runs
    S state;                     // the speed state while it runs
    bool protects;               // invulnerable from the start, vulnerable 1 s after the end
  };
  const std::vector<Case> cases = {
      {CM::SIG_COLLECT_POWERUP_BOOST, "boost", &CourseEntity::BoostTimer, float(pm.BoostValue()), S::boost, true},
      {CM::SIG_COLLECT_POWERUP_ARROW, "arrow", &CourseEntity::ArrowTimer, float(pm.ArrowValue()),
       S::periodical_acceleration, false},
      {CM::SIG_COLLECT_POWERUP_STAR_MAGNET, "star magnet", &CourseEntity::StarMagnetTimer,
       float(pm.StarMagnetValue()), S::periodical_acceleration, false},
      // The gem magnet lasts as long as the star magnet.
      {CM::SIG_COLLECT_POWERUP_GEM_MAGNET, "gem magnet", &CourseEntity::GemMagnetTimer, float(pm.StarMagnetValue()),
       S::periodical_acceleration, false},
      {CM::SIG_COLLECT_POWERUP_SPRING, "spring", &CourseEntity::SpringTimer, float(pm.SpringValue()),
       S::periodical_acceleration, false},
      {CM::SIG_COLLECT_POWERUP_LIVE, "extra heart", nullptr, 0.f, S::periodical_acceleration, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_TRUE(k.timer == nullptr || k.seconds > 0.f);
    sent.clear();
    const float start = time;
    signals->Dispatch(k.signal);
    EXPECT_EQ(c->State, k.state);
    if (k.timer) {
      EXPECT_EQ(c->*k.timer, k.seconds);
    }
    Run(k.seconds - 0.1f);
    EXPECT_EQ(c->State, k.state) << "still running";
    Run(3.f);
    EXPECT_EQ(c->State, S::periodical_acceleration) << "over";
    if (k.timer) {
      EXPECT_LE(c->*k.timer, 0.f);
    }
    const std::vector<float> finished = Times(CM::SIG_POWERUP_HANDLING_FINISHED);
    ASSERT_EQ(finished.size(), 1u) << "one end";
    EXPECT_NEAR(finished[0] - start, k.seconds, kTolerance);
    if (k.protects) {
      EXPECT_EQ(Times(CM::SIG_MARK_INVULNERABLE), std::vector<float>{start});
      // The speed brakes back from 9 to 6 at ten times the acceleration
      // (0.3 s), then one second of protection.
      ASSERT_EQ(Times(CM::SIG_MARK_VULNERABLE).size(), 1u);
      EXPECT_NEAR(Times(CM::SIG_MARK_VULNERABLE)[0] - start, k.seconds + 0.3f + 1.f, 2.f * kTolerance);
    } else {
      EXPECT_TRUE(Times(CM::SIG_MARK_INVULNERABLE).empty());
      EXPECT_TRUE(Times(CM::SIG_MARK_VULNERABLE).empty());
    }
  }
}

TEST_F(PowerupEffectTest, AHeadStartHoldsItsSpeedUpToItsDistanceAndReportsItsEndOnceTheSpeedIsBack) {
  const float until = static_cast<float>(CS::PM()->HeadStartValue());
  ASSERT_GT(until, 0.f);
  const float start = time;
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_HEAD_START);
  EXPECT_EQ(c->State, S::headstart);
  EXPECT_EQ(c->InvulnerabilityTimer, -1.f);
  Run(1.f, [&] { c->SetCurrentDistance(until - 1.f); });
  EXPECT_EQ(c->State, S::headstart);
  EXPECT_EQ(c->CurrentSpeed.x, 10.f);
  c->SetCurrentDistance(until);
  Run(0.02f);
  EXPECT_EQ(c->State, S::headstart_over);
  EXPECT_TRUE(Times(CM::SIG_POWERUP_HANDLING_FINISHED).empty()) << "braking is still part of it";
  Run(2.f);
  EXPECT_EQ(c->State, S::periodical_acceleration);
  // From 10 down to 6 at ten times the acceleration: 0.4 s.
  ASSERT_EQ(Times(CM::SIG_POWERUP_HANDLING_FINISHED).size(), 1u);
  EXPECT_NEAR(Times(CM::SIG_POWERUP_HANDLING_FINISHED)[0] - start, 1.02f + 0.4f, kTolerance);
  ASSERT_EQ(Times(CM::SIG_MARK_VULNERABLE).size(), 1u);
  EXPECT_NEAR(Times(CM::SIG_MARK_VULNERABLE)[0] - start, 1.02f + 0.4f + 1.f, kTolerance);
}

// Boost and head start replace each other; the spawner is freed by one end
// report, after the last of them, never while one still runs.
TEST_F(PowerupEffectTest, ABoostAndAHeadStartReplacingEachOtherReportOneEndAfterTheLast) {
  const float boost = static_cast<float>(CS::PM()->BoostValue());
  const float until = static_cast<float>(CS::PM()->HeadStartValue());

  // A boost over a head start: the head start's own end never comes; the
  // stage saved before the head start comes back after the boost.
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_HEAD_START);
  Run(0.5f, [&] { c->SetCurrentDistance(0.f); });
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_BOOST);
  EXPECT_EQ(c->State, S::boost);
  EXPECT_EQ(c->PreviousState(), S::periodical_acceleration);
  Run(boost + 2.f, [&] { c->SetCurrentDistance(until + 10.f); });
  EXPECT_EQ(c->State, S::periodical_acceleration);
  EXPECT_EQ(Times(CM::SIG_POWERUP_HANDLING_FINISHED).size(), 1u);

  // A head start over a boost: the boost's timer does not cut it short.
  sent.clear();
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_BOOST);
  Run(0.5f);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_HEAD_START);
  c->SetCurrentDistance(0.f);
  Run(boost + 1.f, [&] { c->SetCurrentDistance(0.f); });
  EXPECT_EQ(c->State, S::headstart) << "still heading off";
  EXPECT_TRUE(Times(CM::SIG_POWERUP_HANDLING_FINISHED).empty());
  c->SetCurrentDistance(until);
  Run(2.f, [&] { c->SetCurrentDistance(until); });
  EXPECT_EQ(c->State, S::periodical_acceleration);
  EXPECT_EQ(Times(CM::SIG_POWERUP_HANDLING_FINISHED).size(), 1u);
}

// Only a platform's side still stops an invulnerable creature. The hit ends
// a running boost or head start (reported once) and the ride starts over
// from it; nothing of the power-up is left to spoil the next one.
TEST_F(PowerupEffectTest, AHitDuringABoostOrHeadStartEndsItOnceAndTheNextOneStartsClean) {
  for (std::string_view powerup : {CM::SIG_COLLECT_POWERUP_HEAD_START, CM::SIG_COLLECT_POWERUP_BOOST}) {
    SCOPED_TRACE(std::string(powerup));
    sent.clear();
    signals->Dispatch(powerup);
    Run(0.3f, [&] { c->SetCurrentDistance(0.f); });
    signals->Dispatch(CM::SIG_STOP_MOVEMENT);
    EXPECT_EQ(c->State, S::object_hit);
    EXPECT_EQ(c->PreviousState(), S::none);
    EXPECT_EQ(c->BoostTimer, 0.f);
    EXPECT_EQ(Times(CM::SIG_POWERUP_HANDLING_FINISHED).size(), 1u);
    // The hit's own second of protection, then the ride climbs again.
    Run(6.f, [&] { c->SetCurrentDistance(0.f); });
    EXPECT_EQ(c->State, S::periodical_acceleration);
    EXPECT_EQ(Times(CM::SIG_POWERUP_HANDLING_FINISHED).size(), 1u) << "no late second end";
    EXPECT_EQ(Times(CM::SIG_MARK_VULNERABLE).size(), 1u);
  }
  // A boost after all that saves the stage it interrupts, not a stale one.
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_BOOST);
  EXPECT_EQ(c->PreviousState(), S::periodical_acceleration);
}

TEST_F(PowerupEffectTest, NothingIsCountedOrStartedAfterTheEndOfTheRide) {
  signals->Dispatch(CM::SIG_COLLECT_STAR);
  signals->Dispatch(CM::SIG_COLLECT_GEM);
  signals->Dispatch(CM::SIG_RIDING_FINISHED);
  sent.clear();
  for (std::string_view s : {CM::SIG_COLLECT_STAR, CM::SIG_COLLECT_GEM, CM::SIG_COLLECT_COLLECTIBLE,
                             CM::SIG_COLLECT_POWERUP_BOOST, CM::SIG_COLLECT_POWERUP_LIVE, CM::SIG_COLLECT_POWERUP_ARROW})
    signals->Dispatch(s);
  Run(1.f);
  EXPECT_EQ(c->CollectedStars, 1.f);
  EXPECT_EQ(c->CollectedGems, 1.f);
  EXPECT_EQ(c->CollectedCollectibles, 0.f);
  EXPECT_EQ(c->State, S::game_over);
  EXPECT_EQ(c->ArrowTimer, 0.f);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
