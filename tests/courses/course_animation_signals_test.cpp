/*
 * Checks which motion signal, sound and skeleton animation the ride controller picks for a given
 * speed, button and jump phase. The table tests write speed and phase straight into the controller
 * and call its handler without stepping the simulation, so one input gives one result. The ride
 * tests step whole frames and watch the same outputs over time. Both rely on Ride having loaded a
 * course and attached the recorder that fills `seen`, which tests clear before the moment they
 * want to examine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "course_ride_fixture.h"
#include "courses/course.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/console.h"
#include "engine/core/resources.h"
#include "engine/render/texture_2d.h"
#include "framework/callback.h"
#include "game_state/global_definitions.h"

namespace {

using G = GlobalDefinitions;
using CM = CourseManager;
using J = EJumpState;

// A signal that is not listed here is not recorded, and a test would then pass without noticing
// it. The position in the table also serves as the callback's number in Ride, which tells apart
// the callbacks of one owner.
constexpr std::string_view kCreatureSignals[] = {
    G::SIG_START_JUMP,     G::SIG_JUMP_RISING,    G::SIG_JUMP_RISE_TO_HOVER, G::SIG_JUMP_HOVER,
    G::SIG_JUMP_HOVER_TO_FALLING, G::SIG_FALLING, G::SIG_LANDING_WALK,      G::SIG_LANDING_CANTER,
    G::SIG_LANDING_GALLOP, G::SIG_LANDING_HIT,    G::SIG_HIT,               G::SIG_WALK,
    G::SIG_CANTER,         G::SIG_GALLOP,         G::SIG_IDLE,              G::SIG_DASH,
};

using Names = std::vector<std::string>;

// A ride of the shipped course table with the generated creature and
// sounds, recording every "creature." motion signal the controller sends.
class AnimationSignalsTest : public test::RideTest {
 protected:
  // Has to be spelled out, because the constructor with options below removes the implicit one.
  AnimationSignalsTest() = default;
  explicit AnimationSignalsTest(test::HeadlessHarness::Options options) : RideTest(std::move(options)) {}

  void SetUp() override { engine::Assets().SetFallbackRoot(LUMORA_GENERATED_ASSETS_DIR); }

  // The recorder is attached after loading, so signals sent during the load are not in `seen`. A
  // failed assertion in here ends only this helper, and the calling test continues.
  void Ride(int courseId) {
    Load(courseId);
    ASSERT_NE(controller->MoveSource.Get(), nullptr);
    for (std::size_t i = 0; i < std::size(kCreatureSignals); ++i) {
      const std::string_view signal = kCreatureSignals[i];
      signals->RegisterCallback(signal, Callback::Make(this, i, [this, signal] { seen.emplace_back(signal); }));
    }
    // A borrowed pointer: the fixture does not own the course.
    course = cm->CurrentCourse().get();
  }
  // Rides until the creature stands on the ground with no jump running.
  void Settle() {
    ASSERT_TRUE(StepUntil([&] { return player->IsGrounded() && controller->JumpState() == J::none; }, 120));
    // Moves on from the frame of the landing, so that a test does not begin in the middle of it.
    h.Step(20);
  }

  engine::AudioSource& Move() { return *controller->MoveSource.Get(); }
  // The clip MoveSource plays, "" when it is silent.
  std::string Playing() {
    const auto& clip = Move().Clip();
    // A stopped source and a source without a clip both give "", so a single comparison covers the
    // name and the silence.
    return Move().IsPlaying() && clip ? clip->Name() : std::string();
  }
  engine::SkeletonAnimation& Skeleton() {
    // 1 picks the air body and 2 the water body. Every other value falls to the land body.
    engine::GameObject* body = controller->Gameplay == 1   ? controller->PlayerAir.Get()
                               : controller->Gameplay == 2 ? controller->PlayerWater.Get()
                                                           : controller->PlayerLand.Get();
    return *body->GetComponentInChildren<engine::SkeletonAnimation>();
  }
  std::string Skel() { return Skeleton().AnimationName(); }

  // Keeps order and repeats, and grows until a test clears it. A signal sent twice therefore shows
  // up as two entries.
  Names seen;
  const Course* course = nullptr;
};

// One speed (and button, and vertical speed) against the course's own limits.
struct MotionCase {
  const char* what;
  // A pointer to the controller's member, not a number: the limit is read when the case runs, so
  // the table stays right when a course is tuned differently.
  float CourseEntity::*speed;  // v = speed + offset
  float offset;
  bool held;
  float vy;
  std::string_view signal;       // "" for none
  std::string Course::*clip;     // nullptr for no sound
};

constexpr float kLevel = 0.f;      // neither rising nor falling
constexpr float kFalling = -3.f;   // the falling limit of the scene

class MotionTableTest : public AnimationSignalsTest {
 protected:
  // Runs each case from a silent MoveSource through `act` and checks the
  // one signal sent and the sound started with the table's loop flag.
  void Check(const std::vector<MotionCase>& cases, bool loop, const std::function<void()>& act) {
    // The tables are written around -3. If the scene used another limit, the cases at the edge
    // would test something else, so the check stops here first.
    ASSERT_FLOAT_EQ(controller->Anim_Speed_Limit_Falling, kFalling);
    for (const MotionCase& c : cases) {
      SCOPED_TRACE(c.what);
      // A sound left over from the previous case could otherwise pass for the result of this one.
      Move().Stop();
      controller->CurrentSpeed = {controller->*c.speed + c.offset, c.vy};
      // The button is set through the controller's own handlers and before `seen` is cleared, so a
      // signal they might send is not counted against the case.
      if (c.held)
        controller->OnStartJump({});
      else
        controller->OnEndJump({});
      seen.clear();
      act();
      // The whole list is compared, so an extra or repeated signal fails as well as a missing one.
      EXPECT_EQ(seen, c.signal.empty() ? Names{} : Names{std::string(c.signal)});
      EXPECT_EQ(Playing(), c.clip ? course->*c.clip : std::string());
      // A case without a sound says nothing about the loop flag, which may still be that of an
      // earlier sound.
      if (c.clip) {
        EXPECT_EQ(Move().Loop(), loop);
      }
    }
    // The last case may have held the button, so it is let go for whatever the test does next.
    controller->OnEndJump({});
  }
};

using E = CourseEntity;
using C = Course;

TEST_F(MotionTableTest, OnTheGroundTheSpeedPicksTheGaitAndItsLoop) {
  Ride(101);
  Settle();
  ASSERT_TRUE(player->IsGrounded());
  // Each gait limit is tried exactly and 0.1 below, which shows that the limit itself belongs to
  // the faster gait. The hit speed follows the same rule here: at the limit the creature walks,
  // and only below it is it hit. In the air, in the water and in a jump the limit itself already
  // counts as a hit.
  const std::vector<MotionCase> cases = {
      {"head start", &E::HeadStartSpeed, 0.f, false, kLevel, G::SIG_DASH, &C::SfxId_MoveHeadstart},
      {"above head start", &E::HeadStartSpeed, 2.f, false, kLevel, G::SIG_DASH, &C::SfxId_MoveHeadstart},
      {"just below head start", &E::HeadStartSpeed, -0.1f, false, kLevel, G::SIG_GALLOP, &C::SfxId_MoveBoost},
      {"boost", &E::BoostSpeed, 0.f, false, kLevel, G::SIG_GALLOP, &C::SfxId_MoveBoost},
      {"just below boost", &E::BoostSpeed, -0.1f, false, kLevel, G::SIG_GALLOP, &C::SfxId_MoveVeryFast},
      {"fast", &E::FastSpeed, 0.f, false, kLevel, G::SIG_GALLOP, &C::SfxId_MoveVeryFast},
      {"just below fast", &E::FastSpeed, -0.1f, false, kLevel, G::SIG_CANTER, &C::SfxId_MoveFast},
      {"normal", &E::NormalSpeed, 0.f, false, kLevel, G::SIG_CANTER, &C::SfxId_MoveFast},
      {"just below normal", &E::NormalSpeed, -0.1f, false, kLevel, G::SIG_WALK, &C::SfxId_MoveSlow},
      {"slow", &E::SlowSpeed, 0.f, false, kLevel, G::SIG_WALK, &C::SfxId_MoveSlow},
      {"just below slow", &E::SlowSpeed, -0.1f, false, kLevel, G::SIG_WALK, &C::SfxId_MoveVerySlow},
      {"at the hit speed", &E::HitSpeed, 0.f, false, kLevel, G::SIG_WALK, &C::SfxId_MoveVerySlow},
      {"below the hit speed", &E::HitSpeed, -0.1f, false, kLevel, G::SIG_HIT, &C::SfxId_MoveHit},
      {"pushed back by a hit", &E::HitSpeed, -2.5f, false, kLevel, G::SIG_HIT, &C::SfxId_MoveHit},
  };
  Check(cases, true, [&] {
    // Set again for each case, so that the 0 checked below must come from the handler.
    controller->Anim_State = 5;
    controller->HandleAnimations();
    EXPECT_EQ(controller->Anim_State, 0) << "on the ground the jump phases start over";
  });
}

TEST_F(MotionTableTest, InTheAirTheButtonAndTheFallComeFirstAndTheGaitsAreSilent) {
  Ride(201);
  // The order of the rows follows the priority: hit, button, fall, then gait. The first row meets
  // all three conditions and must still give the hit. A vertical speed of -3 is a fall, while -3 +
  // 0.1 = -2.9 is not and leaves the choice to the gait.
  const std::vector<MotionCase> cases = {
      {"hit, before the button and the fall", &E::HitSpeed, 0.f, true, kFalling, G::SIG_HIT, &C::SfxId_MoveHit},
      {"pushed back by a hit", &E::HitSpeed, -2.5f, false, kLevel, G::SIG_HIT, &C::SfxId_MoveHit},
      {"button held, before the fall", &E::NormalSpeed, 0.f, true, kFalling, G::SIG_JUMP_RISING,
       &C::SfxId_JumpStart},
      {"falling", &E::NormalSpeed, 0.f, false, kFalling, G::SIG_FALLING, &C::SfxId_JumpLand},
      {"sinking slower than the limit", &E::NormalSpeed, 0.f, false, kFalling + 0.1f, G::SIG_CANTER, nullptr},
      {"head start", &E::HeadStartSpeed, 0.f, false, kLevel, G::SIG_DASH, nullptr},
      {"just below head start", &E::HeadStartSpeed, -0.1f, false, kLevel, G::SIG_GALLOP, nullptr},
      {"dash", &E::DashSpeed, 0.f, false, kLevel, G::SIG_GALLOP, nullptr},
      {"fast", &E::FastSpeed, 0.f, false, kLevel, G::SIG_GALLOP, nullptr},
      {"just below fast", &E::FastSpeed, -0.1f, false, kLevel, G::SIG_CANTER, nullptr},
      {"normal", &E::NormalSpeed, 0.f, false, kLevel, G::SIG_CANTER, nullptr},
      {"just below normal", &E::NormalSpeed, -0.1f, false, kLevel, G::SIG_WALK, nullptr},
      {"just above the hit speed", &E::HitSpeed, 0.1f, false, kLevel, G::SIG_WALK, nullptr},
  };
  Check(cases, false, [&] { controller->HandleAnimations(); });
}

TEST_F(MotionTableTest, AWingBeatSoundsBySpeedWithoutASignal) {
  Ride(201);
  // The sounds have finer steps than the gait signals: dash and fast both signal a gallop in
  // flight, but here they sound different. The empty signal in each row makes Check demand that
  // nothing was sent.
  const std::vector<MotionCase> cases = {
      {"head start", &E::HeadStartSpeed, 0.f, false, kLevel, "", &C::SfxId_MoveHeadstart},
      {"just below head start", &E::HeadStartSpeed, -0.1f, false, kLevel, "", &C::SfxId_MoveDash},
      {"dash", &E::DashSpeed, 0.f, false, kLevel, "", &C::SfxId_MoveDash},
      {"just below dash", &E::DashSpeed, -0.1f, false, kLevel, "", &C::SfxId_MoveVeryFast},
      {"fast", &E::FastSpeed, 0.f, false, kLevel, "", &C::SfxId_MoveVeryFast},
      {"just below fast", &E::FastSpeed, -0.1f, false, kLevel, "", &C::SfxId_MoveFast},
      {"normal", &E::NormalSpeed, 0.f, false, kLevel, "", &C::SfxId_MoveFast},
      {"just below normal", &E::NormalSpeed, -0.1f, false, kLevel, "", &C::SfxId_MoveSlow},
      {"slow", &E::SlowSpeed, 0.f, false, kLevel, "", &C::SfxId_MoveSlow},
      {"just below slow", &E::SlowSpeed, -0.1f, false, kLevel, "", &C::SfxId_MoveVerySlow},
      {"at the hit speed", &E::HitSpeed, 0.f, false, kLevel, "", &C::SfxId_MoveVerySlow},
      {"below the hit speed", &E::HitSpeed, -0.1f, false, kLevel, "", &C::SfxId_MoveHit},
  };
  Check(cases, false, [&] { controller->OnPlayFlap(); });
}

TEST_F(MotionTableTest, InTheWaterEverySoundLoops) {
  Ride(301);
  // The falling row uses the head start speed on purpose. If the gait came before the fall, it
  // would signal a dash.
  const std::vector<MotionCase> cases = {
      {"hit, before the button and the fall", &E::HitSpeed, 0.f, true, kFalling, G::SIG_HIT, &C::SfxId_MoveHit},
      {"button held, before the fall", &E::NormalSpeed, 0.f, true, kFalling, G::SIG_JUMP_RISING,
       &C::SfxId_JumpStart},
      {"falling", &E::HeadStartSpeed, 0.f, false, kFalling, G::SIG_FALLING, &C::SfxId_JumpLand},
      {"head start", &E::HeadStartSpeed, 0.f, false, kLevel, G::SIG_DASH, &C::SfxId_MoveHeadstart},
      {"just below head start", &E::HeadStartSpeed, -0.1f, false, kLevel, G::SIG_GALLOP, &C::SfxId_MoveDash},
      {"dash", &E::DashSpeed, 0.f, false, kLevel, G::SIG_GALLOP, &C::SfxId_MoveDash},
      {"just below dash", &E::DashSpeed, -0.1f, false, kLevel, G::SIG_GALLOP, &C::SfxId_MoveVeryFast},
      {"fast", &E::FastSpeed, 0.f, false, kLevel, G::SIG_GALLOP, &C::SfxId_MoveVeryFast},
      {"just below fast", &E::FastSpeed, -0.1f, false, kLevel, G::SIG_CANTER, &C::SfxId_MoveFast},
      {"normal", &E::NormalSpeed, 0.f, false, kLevel, G::SIG_CANTER, &C::SfxId_MoveFast},
      {"just below normal", &E::NormalSpeed, -0.1f, false, kLevel, G::SIG_WALK, &C::SfxId_MoveSlow},
      {"slow", &E::SlowSpeed, 0.f, false, kLevel, G::SIG_WALK, &C::SfxId_MoveSlow},
      {"just below slow", &E::SlowSpeed, -0.1f, false, kLevel, G::SIG_WALK, &C::SfxId_MoveVerySlow},
  };
  Check(cases, true, [&] { controller->HandleAnimations(); });
}

// ---- The land jump's phases ----

struct PhaseCase {
  const char* what;
  // The values of Anim_State as the rows below use them: 0 on the ground, 1 started, 2 rising, 3
  // hovering, 4 falling, 5 landed, and -1 after a hit in the jump.
  int before;
  float CourseEntity::*limit;  // vy = limit + offset
  float offset;
  float CourseEntity::*speed;  // v
  float speedOffset;
  int after;
  std::string_view signal;
  std::string Course::*clip;
  bool loop;
};

TEST_F(MotionTableTest, EachJumpPhaseWaitsForItsVerticalSpeedAndSignalsOnce) {
  Ride(101);
  Settle();
  // A real jump is needed, because the handler also depends on the player being off the ground and
  // on the jump state, which the rows do not set. The loop below never steps the simulation, so
  // the creature hangs at this point for all the rows.
  Press();
  h.Step(3);
  Release();
  ASSERT_TRUE(StepUntil([&] { return player->GetTransform().Position().y > 1.5f; }, 60));
  ASSERT_FALSE(player->IsGrounded());
  ASSERT_EQ(controller->JumpState(), J::jump_in_air);
  // Going from 1 to 2 needs a vertical speed of at least the rising limit. The later changes need
  // it to have dropped to the limit: 0.1 above the hover limit phase 2 stays 2, exactly at the
  // limit it becomes 3 and signals. Phases 4 and 5 do not end in the air, whatever the vertical
  // speed.
  const std::vector<PhaseCase> inTheAir = {
      {"on the ground a jump starts", 0, &E::Anim_Speed_Limit_Rising, 0.f, &E::NormalSpeed, 0.f, 1,
       G::SIG_START_JUMP, &C::SfxId_JumpStart, false},
      {"started, not rising fast enough", 1, &E::Anim_Speed_Limit_Rising, -0.1f, &E::NormalSpeed, 0.f, 1, "",
       nullptr, false},
      {"started, rising", 1, &E::Anim_Speed_Limit_Rising, 0.f, &E::NormalSpeed, 0.f, 2, "", nullptr, false},
      {"rising fast", 2, &E::Anim_Speed_Limit_GoToHover, 0.1f, &E::NormalSpeed, 0.f, 2, "", nullptr, false},
      {"rising slows to hover", 2, &E::Anim_Speed_Limit_GoToHover, 0.f, &E::NormalSpeed, 0.f, 3,
       G::SIG_JUMP_RISE_TO_HOVER, nullptr, false},
      {"hovering", 3, &E::Anim_Speed_Limit_Falling, 0.1f, &E::NormalSpeed, 0.f, 3, "", nullptr, false},
      {"hover turns to a fall", 3, &E::Anim_Speed_Limit_Falling, 0.f, &E::NormalSpeed, 0.f, 4,
       G::SIG_JUMP_HOVER_TO_FALLING, nullptr, false},
      {"falling, not yet down", 4, &E::Anim_Speed_Limit_Falling, -5.f, &E::NormalSpeed, 0.f, 4, "", nullptr, false},
      {"landed, still in the air", 5, &E::Anim_Speed_Limit_Falling, 0.f, &E::NormalSpeed, 0.f, 5, "", nullptr,
       false},
      {"hit in the air, speed back", -1, &E::Anim_Speed_Limit_Falling, 0.f, &E::NormalSpeed, 0.f, -1, "", nullptr,
       false},
      {"a hit while rising", 2, &E::Anim_Speed_Limit_Rising, 1.f, &E::HitSpeed, 0.f, -1, G::SIG_HIT,
       &C::SfxId_MoveHit, true},
      {"still slow after the hit", -1, &E::Anim_Speed_Limit_Falling, 0.f, &E::HitSpeed, -2.5f, -1, G::SIG_HIT,
       &C::SfxId_MoveHit, true},
  };
  for (const PhaseCase& c : inTheAir) {
    SCOPED_TRACE(c.what);
    // Needed for the rows with no clip: they check that the phase starts no sound of its own. In a
    // real ride the jump sound would still be running.
    Move().Stop();
    controller->Anim_State = c.before;
    controller->CurrentSpeed = {controller->*c.speed + c.speedOffset, controller->*c.limit + c.offset};
    seen.clear();
    controller->HandleAnimations();
    EXPECT_EQ(controller->Anim_State, c.after);
    EXPECT_EQ(seen, c.signal.empty() ? Names{} : Names{std::string(c.signal)});
    EXPECT_EQ(Playing(), c.clip ? course->*c.clip : std::string());
    if (c.clip) {
      EXPECT_EQ(Move().Loop(), c.loop);
    }
  }
}

TEST_F(MotionTableTest, AFallEndsOnTheGroundWithTheLandingOfTheSpeed) {
  Ride(101);
  Settle();
  // Back on the ground the jump state is none already: the falling phase
  // alone keeps the jump rules in charge.
  const std::vector<MotionCase> cases = {
      {"boost", &E::BoostSpeed, 0.f, false, kLevel, G::SIG_LANDING_GALLOP, &C::SfxId_JumpLand},
      {"fast", &E::FastSpeed, 0.f, false, kLevel, G::SIG_LANDING_GALLOP, &C::SfxId_JumpLand},
      {"just below fast", &E::FastSpeed, -0.1f, false, kLevel, G::SIG_LANDING_CANTER, &C::SfxId_JumpLand},
      {"normal", &E::NormalSpeed, 0.f, false, kLevel, G::SIG_LANDING_CANTER, &C::SfxId_JumpLand},
      {"just below normal", &E::NormalSpeed, -0.1f, false, kLevel, G::SIG_LANDING_WALK, &C::SfxId_JumpLand},
      {"just above the hit speed", &E::HitSpeed, 0.1f, false, kLevel, G::SIG_LANDING_WALK, &C::SfxId_JumpLand},
  };
  Check(cases, false, [&] {
    // Each case has to enter in the falling phase again, since the one before it left the phase at
    // 5.
    controller->Anim_State = 4;
    controller->HandleAnimations();
    EXPECT_EQ(controller->Anim_State, 5);
  });
  // Kept out of the table because it ends in phase -1, where the function above expects 5.
  controller->Anim_State = 4;
  controller->CurrentSpeed.x = controller->HitSpeed;
  seen.clear();
  controller->HandleAnimations();
  EXPECT_EQ(seen, Names{std::string(G::SIG_HIT)}) << "a landing at the hit speed is a hit";
  EXPECT_EQ(controller->Anim_State, -1);
}

// ---- Real rides ----

TEST_F(AnimationSignalsTest, AJumpRunsThroughItsPhasesAndTheLandingSoundPlaysOutBeforeTheLoop) {
  Ride(101);
  Settle();
  // Starts with the present phase and then takes only changes, so the list reads as the path
  // through the phases and not as one entry per frame.
  std::vector<int> phases = {controller->Anim_State};
  std::vector<Names> framesSignals;
  Names sounds;
  int landingFrame = -1, loopFrame = -1;
  Press();
  for (int frame = 0; frame < 240; ++frame) {
    // The button is down for frames 0, 1 and 2 and is let go before frame 3 is stepped.
    if (frame == 3) Release();
    // Cleared before each step, so entry f of framesSignals holds what frame f alone sent.
    seen.clear();
    h.Step();
    framesSignals.push_back(seen);
    if (controller->Anim_State != phases.back()) phases.push_back(controller->Anim_State);
    const std::string sound = Playing();
    // A sound that lasts many frames is entered once.
    if (sounds.empty() || sounds.back() != sound) sounds.push_back(sound);
    if (controller->Anim_State == 5 && landingFrame < 0) landingFrame = frame;
    // From the landing on, the first frame with a sound other than the landing sound is where the
    // loop took over.
    if (landingFrame >= 0 && loopFrame < 0) {
      ASSERT_FALSE(sound.empty()) << "no silent frame between the landing and the loop, frame " << frame;
      if (sound != course->SfxId_JumpLand) {
        loopFrame = frame;
        EXPECT_TRUE(Move().Loop());
      }
    }
    // Some frames of the loop are recorded as well, so that the check of the ground signals below
    // has frames to look at.
    if (loopFrame >= 0 && frame > loopFrame + 5) break;
  }
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  ASSERT_GE(landingFrame, 0);
  ASSERT_GE(loopFrame, 0);
  // The landing sound ran to its end: it started in the landing frame, and
  // the loop took over in the first frame after it had ended.
  const auto land = engine::LoadAudioClip(engine::Assets(), "Audio/Effects/" + course->SfxId_JumpLand);
  ASSERT_NE(land, nullptr);
  const int landingFrames = loopFrame - landingFrame;
  // Length is in seconds and a second has 60 frames: a clip of 0.5 s would last 30 frames. The
  // margin allows for a start and an end that fall between frames.
  EXPECT_NEAR(landingFrames, land->Length() * 60.f, 1.5f);
  // Each phase change sent its signal once; the gait signals came on the
  // ground only, every frame there.
  std::multiset<std::string> jumpSignals;
  // The gait signals are sorted out and the rest collected in a multiset, where a jump signal sent
  // twice would still count twice.
  for (std::size_t f = 0; f < framesSignals.size(); ++f) {
    for (const std::string& s : framesSignals[f])
      if (s != G::SIG_WALK && s != G::SIG_CANTER && s != G::SIG_GALLOP) jumpSignals.insert(s);
    // The landing frame itself sends the landing signal, so the gait signals are expected from the
    // frame after it.
    const bool onGround = static_cast<int>(f) >= landingFrame + 1;
    if (onGround) {
      EXPECT_EQ(framesSignals[f].size(), 1u) << "frame " << f;
    }
  }
  // The speed at touchdown decides between a canter and a walk, and either is accepted. If neither
  // was sent, the walk chosen here makes the comparison below fail.
  const std::string landing =
      jumpSignals.count(std::string(G::SIG_LANDING_CANTER)) ? std::string(G::SIG_LANDING_CANTER)
                                                            : std::string(G::SIG_LANDING_WALK);
  EXPECT_EQ(jumpSignals, (std::multiset<std::string>{std::string(G::SIG_START_JUMP),
                                                      std::string(G::SIG_JUMP_RISE_TO_HOVER),
                                                      std::string(G::SIG_JUMP_HOVER_TO_FALLING), landing}));
  EXPECT_EQ(sounds.front(), course->SfxId_JumpStart);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), course->SfxId_JumpLand), sounds.end());
}

TEST_F(AnimationSignalsTest, AHitInTheAirHoldsPhaseMinusOneUntilTheGroundRulesTakeOver) {
  Ride(101);
  Settle();
  Press();
  h.Step(3);
  Release();
  // Hovering, the jump sound played out (it is never cut off).
  ASSERT_TRUE(StepUntil([&] { return controller->Anim_State == 3 && Playing() != course->SfxId_JumpStart; }, 120));
  // The hit comes through the signal and not by writing the phase, so the controller has to find
  // its own way to -1.
  signals->Dispatch(CM::SIG_STOP_MOVEMENT);
  int airFrames = 0;
  for (int frame = 0; frame < 240 && !player->IsGrounded(); ++frame) {
    seen.clear();
    h.Step();
    // The step may have brought the creature down. That frame already belongs to the ground rules
    // and is left out of the checks.
    if (player->IsGrounded()) break;
    ++airFrames;
    EXPECT_EQ(controller->Anim_State, -1) << "frame " << frame;
    EXPECT_EQ(seen, Names{std::string(G::SIG_HIT)}) << "frame " << frame;
    EXPECT_EQ(Playing(), course->SfxId_MoveHit);
    EXPECT_EQ(Skel(), "hit");
  }
  // Without a minimum the loop could end at once and its checks would prove nothing.
  EXPECT_GT(airFrames, 5) << "the hit came high enough to fall for a while";
  // Phase -1 does not lead to a landing: the ground rules put it straight back to 0.
  ASSERT_TRUE(StepUntil([&] { return controller->Anim_State == 0; }, 30));
  seen.clear();
  h.Step();
  EXPECT_EQ(seen, Names{std::string(G::SIG_HIT)}) << "slow on the ground: the hit gait";
  EXPECT_EQ(Playing(), course->SfxId_MoveHit);
  EXPECT_TRUE(Move().Loop());
  // Once the hit is over the ride starts again at a walk.
  ASSERT_TRUE(StepUntil([&] { return controller->CurrentSpeed.x > controller->HitSpeed; }, 180));
  h.Step(2);
  EXPECT_EQ(Skel(), "walk");
  EXPECT_EQ(Playing(), course->SfxId_MoveVerySlow);
}

// The parameter is a course id. The three values below stand for a land, an air and a water
// course.
class AfterTheEndTest : public AnimationSignalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(AfterTheEndTest, EveryFrameTheCreatureIdlesAndTheMovementSoundStaysOff) {
  Ride(GetParam());
  h.Step(30);
  // The press makes sure a sound is running, since silence after the end would mean little if it
  // had been silent before.
  Press();
  h.Step();
  ASSERT_FALSE(Playing().empty()) << "a jump sound plays before the end";
  signals->Dispatch(CM::SIG_RIDING_FINISHED);
  for (int frame = 0; frame < 30; ++frame) {
    seen.clear();
    h.Step();
    // Exactly one idle signal in each frame: it is repeated, not sent once at the end.
    EXPECT_EQ(seen, Names{std::string(G::SIG_IDLE)}) << "frame " << frame;
    EXPECT_EQ(Playing(), "") << "frame " << frame;
  }
  EXPECT_EQ(Skel(), "idle");
  // A wing beat that still comes after the end is silenced in the next frame.
  signals->Dispatch(CM::SIG_COURSE_PLAY_FLAP);
  // The silence is only due after this step, because the handler that stops the sound runs with
  // the frame.
  h.Step();
  EXPECT_EQ(Playing(), "");
}

INSTANTIATE_TEST_SUITE_P(ThreeKinds, AfterTheEndTest, ::testing::Values(101, 201, 301));

TEST_F(AnimationSignalsTest, WhilePausedTheSignalsGoOn) {
  Ride(101);
  Settle();
  signals->Dispatch(CM::SIG_PAUSE_RIDING);
  for (int frame = 0; frame < 10; ++frame) {
    seen.clear();
    h.Step();
    // Only the number is fixed, one signal per frame. Which gait it is does not matter here.
    ASSERT_EQ(seen.size(), 1u) << "frame " << frame;
  }
  signals->Dispatch(CM::SIG_RESUME_RIDING);
}

TEST_F(AnimationSignalsTest, FlyingWithTheButtonHeldRestartsTheJumpSoundEachTimeItEnds) {
  Ride(201);
  h.Step(30);
  const auto start = engine::LoadAudioClip(engine::Assets(), "Audio/Effects/" + course->SfxId_JumpStart);
  ASSERT_NE(start, nullptr);
  Press();
  int restarts = 0, previous = -1;
  const int frames = 120;
  for (int frame = 0; frame < frames; ++frame) {
    seen.clear();
    h.Step();
    // With the button held, the rising signal comes in each frame and no gait signal mixes in.
    EXPECT_EQ(seen, Names{std::string(G::SIG_JUMP_RISING)}) << "frame " << frame;
    ASSERT_EQ(Playing(), course->SfxId_JumpStart) << "frame " << frame;
    const int at = Move().TimeSamples();
    // A play position lower than in the frame before means the clip began again. The first frame
    // has nothing to compare with, hence the -1.
    if (previous >= 0 && at < previous) ++restarts;
    previous = at;
  }
  Release();
  // 120 frames are 2 s, so a clip of 0.5 s would fit 4 times and at least 3 restarts are asked
  // for. The one taken off allows for the first play, which is no restart.
  EXPECT_GE(restarts, static_cast<int>(frames / 60.f / start->Length()) - 1);
  EXPECT_EQ(Skel(), "jump_rising");
}

TEST_F(AnimationSignalsTest, TheWingBeatIsHeardOnAirCoursesOnlyWhileTheControllerIsOn) {
  Ride(201);
  // The skeleton's own wing beats sound the gait while gliding.
  Counter flaps;
  // Counts the wing beats separately, so that a missing sound can be told from a skeleton that
  // sent no beat.
  Count(CM::SIG_COURSE_PLAY_FLAP, flaps);
  std::set<std::string> heard;
  // Three seconds of gliding with the button untouched. The set keeps each clip name once, and ""
  // for silent frames.
  for (int frame = 0; frame < 180; ++frame) {
    h.Step();
    heard.insert(Playing());
  }
  EXPECT_GT(flaps.count, 0);
  const bool wingSound = std::any_of(heard.begin(), heard.end(),
                                     [](const std::string& name) { return name.rfind("Move_Air_", 0) == 0; });
  EXPECT_TRUE(wingSound);

  // Stopped first, and no step follows, so any sound found afterwards could only come from the
  // wing beat.
  Move().Stop();
  controller->SetEnabled(false);
  signals->Dispatch(CM::SIG_COURSE_PLAY_FLAP);
  EXPECT_EQ(Playing(), "") << "detached while disabled";
}

TEST_F(AnimationSignalsTest, OnLandAWingBeatMakesNoSound) {
  Ride(101);
  Settle();
  // The check comes without a step in between, because the next frame would start the ground loop
  // again and hide the result.
  Move().Stop();
  signals->Dispatch(CM::SIG_COURSE_PLAY_FLAP);
  EXPECT_EQ(Playing(), "");
}

TEST_F(AnimationSignalsTest, AnUnknownCourseKindIsReportedAndSignalsNothing) {
  Ride(101);
  h.Step(5);
  // A value that none of the three kinds of course uses, set after the ride has begun normally.
  controller->Gameplay = 7;
  // Emptied together with `seen`, so that the message and the missing signals both belong to the
  // one step below.
  engine::Console::Clear();
  seen.clear();
  h.Step();
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error,
                                        "CourseEntity - HandleAnimations - Unknown Gameplay Mode: 7"));
  EXPECT_EQ(seen, Names{});
}

TEST_F(AnimationSignalsTest, TheCreatureChangesItsGaitAsTheRideSpeedsUp) {
  Ride(101);
  std::set<std::string> gaits;
  int checked = 0;
  // At most 45 seconds of riding. The loop normally ends earlier, with the first gallop.
  for (int frame = 0; frame < 60 * 45; ++frame) {
    h.Step();
    // Jumps, landings and the frames around them show other animations, so only frames with the
    // ground rules in charge are compared.
    if (!(player->IsGrounded() && controller->JumpState() == J::none && controller->Anim_State == 0)) continue;
    const float v = controller->CurrentSpeed.x;
    // Tried from the fastest down, with each limit belonging to the faster gait, as in the ground
    // table above. The boost and head start limits are left out because no separate animation is
    // expected for them.
    const char* expected = v >= controller->FastSpeed     ? "gallop"
                           : v >= controller->NormalSpeed ? "canter"
                           : v >= controller->HitSpeed    ? "walk"
                                                          : "hit";
    ASSERT_EQ(Skel(), expected) << "frame " << frame << " at speed " << v;
    ++checked;
    gaits.insert(Skel());
    if (gaits.count("gallop")) break;
  }
  // Guards against a ride in which nearly all frames were passed over.
  EXPECT_GT(checked, 60);
  // Equality and not mere inclusion: a "hit" seen on the way would fail the test too.
  EXPECT_EQ(gaits, (std::set<std::string>{"walk", "canter", "gallop"}));
}

// ---- Pictures ----

test::HeadlessHarness::Options Drawn() {
  // Other harness options keep their defaults. The picture test needs the renderer, because it
  // reads the screen back.
  test::HeadlessHarness::Options o;
  o.renderer = true;
  return o;
}

// The creature drawn on the ground and in a jump; written as PNG files when
// LUMORA_SCREENSHOT_DIR is set.
class CreaturePosePictureTest : public AnimationSignalsTest {
 protected:
  CreaturePosePictureTest() : AnimationSignalsTest(Drawn()) {}
  // The picture is not compared with a stored one: the test only requires that the screen could be
  // read. Judging the look is left to whoever opens the saved files.
  void Shoot(const std::string& name) {
    auto frame = h.Renderer()->ReadScreen();
    ASSERT_NE(frame, nullptr);
    if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR")) frame->SavePNG(std::filesystem::path(dir) / name);
  }
};

TEST_F(CreaturePosePictureTest, TheCreatureIsDrawnWalkingOnTheGroundAndInAJumpPose) {
  Ride(101);
  Settle();
  h.Step(60);
  EXPECT_EQ(Skel(), "walk");
  Shoot("course_101_creature_ground.png");
  Press();
  h.Step(3);
  Release();
  // Phase 3 is the hover near the top of the jump.
  ASSERT_TRUE(StepUntil([&] { return controller->Anim_State == 3; }, 120));
  h.Step(6);
  // Only the start of the name is checked, so any of the jump animations will do.
  EXPECT_EQ(Skel().rfind("jump_", 0), 0u) << Skel();
  Shoot("course_101_creature_jump.png");
}

}  // namespace
