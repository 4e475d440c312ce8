/*
 * Sends ride and stable signals to a creature and checks which clip plays, whether it loops, and
 * which console lines, outgoing signals and particle effects follow. The fixture builds one
 * creature on a small JSON skeleton with known clip lengths, so the tests can step frames to a
 * chosen moment before or after a clip's end. Clip state is read back from the skeleton component,
 * outgoing signals from the counters in `heard`. The order matters within a test: a signal is sent
 * first, then time is stepped, then the result is read. The clip left by one loop pass is the
 * starting point of the next, so most loops first send a neutral signal.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "creatures/creature_scene.h"
#include "creatures/player_animation_entity.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/animation_state_data.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/fx/particle_system.h"

namespace {

using engine::Console;
using engine::GameObject;
using engine::SkeletonAnimation;
using GD = GlobalDefinitions;

// The creature clips by their skeleton names; one-shots are short, so a
// chain completes within a few frames. The rising loop beats its wings once
// per pass (and fires another event that is no wing beat).
constexpr const char* kSkeleton = R"({
  "format": 1,
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root" } ],
  "events": [ { "name": "flapping" }, { "name": "step" } ],
  "animations": {
    "idle": { "duration": 1 }, "walk": { "duration": 1 }, "canter": { "duration": 1 },
    "gallop": { "duration": 1 }, "hit": { "duration": 1 }, "dash": { "duration": 1 },
    "jump_start": { "duration": 0.2 },
    "jump_rising": { "duration": 0.5, "events": [ { "time": 0.1, "name": "flapping" }, { "time": 0.3, "name": "step" } ] },
    "jump_riseToIdle": { "duration": 0.2 }, "jump_idle": { "duration": 0.5 },
    "jump_idleToFall": { "duration": 0.2 }, "jump_falling": { "duration": 0.5 },
    "jump_landing": { "duration": 0.3 }, "jump_landingToCanter": { "duration": 0.3 },
    "jump_landingToGallop": { "duration": 0.3 }, "jump_landingToHit": { "duration": 0.3 },
    "stable_eating": { "duration": 0.5 }, "stable_excited": { "duration": 0.5 }
  }
})";

// Sets up one creature with a driver and three effects. The skeleton override has to be in place
// before the component asks for that asset path, and the object stays inactive until every clip
// name and effect is assigned, so that activation meets a complete driver.
class PlayerAnimationEntityTest : public test::CreatureScene {
 protected:
  PlayerAnimationEntityTest() {
    engine::Assets().SetOverride("Skeletons/driver_creature", kSkeleton);
    GameObject* object = GameObject::Create("creature");
    object->SetActive(false);
    skel = object->AddComponent<SkeletonAnimation>();
    skel->SetSkeletonDataAsset("Skeletons/driver_creature");
    skel->SetAnimationName("idle");
    skel->SetLoop(true);
    driver = object->AddComponent<PlayerAnimationEntity>();
    driver->Idle = "idle";
    driver->Hit = "hit";
    driver->Walk = "walk";
    driver->Canter = "canter";
    driver->Gallop = "gallop";
    driver->Dash = "dash";
    driver->JumpStart = "jump_start";
    driver->JumpRise = "jump_rising";
    driver->JumpToIdle = "jump_riseToIdle";
    driver->JumpIdle = "jump_idle";
    driver->JumpToFall = "jump_idleToFall";
    driver->JumpFall = "jump_falling";
    driver->JumpLandToHit = "jump_landingToHit";
    driver->JumpLandToWalk = "jump_landing";
    driver->JumpLandToCanter = "jump_landingToCanter";
    driver->JumpLandToGallop = "jump_landingToGallop";
    driver->Feed = "stable_eating";
    driver->Pet = "stable_excited";
    // Each effect sits on its own game object, so one can play while the others stay still.
    auto effect = [](const char* name) {
      GameObject* o = GameObject::Create(name);
      auto* p = o->AddComponent<engine::ParticleSystem>();
      return p;
    };
    triple = effect("triple");
    aura = effect("aura");
    heart = effect("heart");
    driver->TripleJumpEffect = triple;
    driver->PowerupActiveEffect = aura;
    driver->HeartLostEffect = heart;
    object->SetActive(true);
    // Counting starts before the first step. The console is cleared after that step, so lines
    // written at start-up don't enter a test's count.
    Count(std::string(GD::SIG_FEED_DONE));
    Count("riding.audio.play.flap");
    harness->Step(1);
    Console::Clear();
  }

  std::string Clip() { return skel->AnimationName(); }
  // Looping() and TrackTime() read the current track entry without a null check, so they need a
  // clip on the track. The idle clip set in the constructor provides the first one.
  bool Looping() { return skel->GetAnimationState()->GetCurrent()->Loop(); }
  double TrackTime() { return skel->GetAnimationState()->GetCurrent()->TrackTime(); }
  // Counts plain console lines that begin with the prefix; a match further inside a line doesn't
  // count, because rfind with position 0 can only match at the start.
  int Lines(const std::string& prefix) {
    int n = 0;
    for (const auto& e : Console::Entries())
      if (e.level == engine::ConsoleLevel::Plain && e.text.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // Steps whole frames until `seconds` have passed.
  void Run(float seconds) { harness->Step(static_cast<int>(seconds / test::HeadlessHarness::kFrameTime + 0.5f)); }

  // Filled in by the constructor and not deleted here; they are plain views of components that
  // belong to their game objects.
  SkeletonAnimation* skel = nullptr;
  PlayerAnimationEntity* driver = nullptr;
  engine::ParticleSystem* triple = nullptr;
  engine::ParticleSystem* aura = nullptr;
  engine::ParticleSystem* heart = nullptr;
};

// Covers the direct effect of a signal, before any frame has passed. One-shots are therefore still
// on their first clip here; what follows them is tested in OneShotsChainIntoTheirLoops.
TEST_F(PlayerAnimationEntityTest, EachSignalStartsItsClipWithItsLoopFlagAndConsoleLine) {
  // The expected line is a prefix ending in a space, so the clip's label has to match as a whole
  // word. The four landings share one label and differ only in the clip.
  struct Case {
    std::string_view signal;
    const char* clip;
    bool loop;
    const char* line;
  };
  const std::vector<Case> cases = {
      {GD::SIG_START_JUMP, "jump_start", false, "Anim: JumpStart "},
      {GD::SIG_JUMP_RISING, "jump_rising", true, "Anim: JumpRise "},
      {GD::SIG_JUMP_RISE_TO_HOVER, "jump_riseToIdle", false, "Anim: JumpToIdle "},
      {GD::SIG_JUMP_HOVER, "jump_idle", true, "Anim: JumpIdle "},
      {GD::SIG_JUMP_HOVER_TO_FALLING, "jump_idleToFall", false, "Anim: JumpToFall "},
      {GD::SIG_FALLING, "jump_falling", true, "Anim: JumpFall "},
      {GD::SIG_LANDING_WALK, "jump_landing", false, "Anim: JumpLand "},
      {GD::SIG_LANDING_CANTER, "jump_landingToCanter", false, "Anim: JumpLand "},
      {GD::SIG_LANDING_GALLOP, "jump_landingToGallop", false, "Anim: JumpLand "},
      {GD::SIG_LANDING_HIT, "jump_landingToHit", false, "Anim: JumpLand "},
      {GD::SIG_HIT, "hit", true, "Anim: Hit "},
      {GD::SIG_WALK, "walk", true, "Anim: Walk "},
      {GD::SIG_CANTER, "canter", true, "Anim: Canter "},
      {GD::SIG_GALLOP, "gallop", true, "Anim: Gallop "},
      {GD::SIG_DASH, "dash", true, "Anim: Dash "},
      {GD::SIG_FEED, "stable_eating", false, "Anim: Feed "},
      {GD::SIG_PET, "stable_excited", false, "Anim: Pet "},
      {GD::SIG_IDLE, "idle", true, "Anim: Idle "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal));
    // From a clip that is not the case's own (and no landing, which holds
    // its running loop back).
    Send(GD::SIG_DASH == c.signal ? GD::SIG_IDLE : GD::SIG_DASH);
    // Drops the line of the preparing signal, so the count of 1 below belongs to the signal under
    // test.
    Console::Clear();
    Send(c.signal);
    EXPECT_EQ(Clip(), c.clip);
    EXPECT_EQ(Looping(), c.loop);
    EXPECT_EQ(Lines(c.line), 1);
    // Loops may leave nothing waiting and one-shots a single completion. A second one would mean
    // that a one-shot cut off in an earlier case was still waiting.
    EXPECT_LE(driver->PendingCompletions(), 1);
  }
}

// Takes one loop and three one-shots. Three frames and then five more are stepped, and all eight
// must fit into the shortest clip used, the 0.2 s of jump_start, or the chain to the next clip
// would upset the time comparison.
TEST_F(PlayerAnimationEntityTest, TheSameSignalAgainChangesNothing) {
  for (std::string_view signal : {GD::SIG_WALK, GD::SIG_START_JUMP, GD::SIG_LANDING_WALK, GD::SIG_FEED}) {
    SCOPED_TRACE(std::string(signal));
    Send(GD::SIG_DASH);
    Send(signal);
    harness->Step(3);
    const double before = TrackTime();
    const int pending = driver->PendingCompletions();
    Console::Clear();
    for (int i = 0; i < 5; ++i) {
      Send(signal);
      harness->Step(1);
    }
    // A restart on each signal would leave the track at about one frame instead of eight.
    EXPECT_NEAR(TrackTime(), before + 5 * test::HeadlessHarness::kFrameTime, 1e-4);  // not restarted
    EXPECT_EQ(driver->PendingCompletions(), pending);
    EXPECT_EQ(Lines("Anim: "), 0);
  }
}

// The waits fit the clip lengths in the skeleton: 0.1 s lies inside the shortest one-shot (0.2 s),
// and 0.35 s in all lies past the longest (0.3 s). Changing a duration in the JSON means checking
// these waits again.
TEST_F(PlayerAnimationEntityTest, OneShotsChainIntoTheirLoops) {
  struct Case {
    std::string_view signal;
    const char* once;
    const char* then;
  };
  const std::vector<Case> cases = {
      {GD::SIG_START_JUMP, "jump_start", "jump_rising"},
      {GD::SIG_JUMP_RISE_TO_HOVER, "jump_riseToIdle", "jump_idle"},
      {GD::SIG_JUMP_HOVER_TO_FALLING, "jump_idleToFall", "jump_falling"},
      {GD::SIG_LANDING_WALK, "jump_landing", "walk"},
      {GD::SIG_LANDING_CANTER, "jump_landingToCanter", "canter"},
      {GD::SIG_LANDING_GALLOP, "jump_landingToGallop", "gallop"},
      {GD::SIG_LANDING_HIT, "jump_landingToHit", "hit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal));
    Send(GD::SIG_IDLE);
    Send(c.signal);
    EXPECT_EQ(driver->PendingCompletions(), 1);
    Run(0.1f);
    EXPECT_EQ(Clip(), c.once);
    Run(0.25f);
    EXPECT_EQ(Clip(), c.then);
    EXPECT_TRUE(Looping());
    EXPECT_EQ(driver->PendingCompletions(), 0);
    // Long enough for a full pass of the 1 s loops and two of the 0.5 s ones, so a completion
    // wrongly tied to a loop would show.
    Run(1.2f);  // the loop's own passes start nothing
    EXPECT_EQ(Clip(), c.then);
  }
  // A loop's own signal during its one-shot starts the loop at once.
  Send(GD::SIG_IDLE);
  Send(GD::SIG_START_JUMP);
  // The waiting completion has to go with the one-shot; otherwise its end could start the loop a
  // second time.
  Send(GD::SIG_JUMP_RISING);
  EXPECT_EQ(Clip(), "jump_rising");
  EXPECT_EQ(driver->PendingCompletions(), 0);
}

TEST_F(PlayerAnimationEntityTest, ARunningSignalDuringALandingWaitsOnlyForItsOwnLanding) {
  // The ride keeps sending "creature.walk": the landing plays out, then walk.
  Send(GD::SIG_LANDING_WALK);
  // Six repeats, one per frame, all within the 0.3 s landing. The further 0.3 s below then surely
  // passes its end.
  for (int i = 0; i < 6; ++i) {
    Send(GD::SIG_WALK);
    harness->Step(1);
  }
  EXPECT_EQ(Clip(), "jump_landing");
  Run(0.3f);
  EXPECT_EQ(Clip(), "walk");

  // Another gait replaces the landing at once, and the landing's end no longer starts walk.
  Send(GD::SIG_IDLE);
  Send(GD::SIG_LANDING_WALK);
  harness->Step(2);
  Send(GD::SIG_GALLOP);
  EXPECT_EQ(Clip(), "gallop");
  EXPECT_EQ(driver->PendingCompletions(), 0);
  // Runs past the moment at which the replaced landing would have ended.
  Run(0.5f);
  EXPECT_EQ(Clip(), "gallop");

  // A second landing signal while the landing plays changes nothing.
  Send(GD::SIG_LANDING_CANTER);
  harness->Step(6);
  const double t = TrackTime();
  Send(GD::SIG_LANDING_CANTER);
  Send(GD::SIG_CANTER);
  // One frame after a restart the track would stand at a single frame, below the six frames held
  // in t. A larger value therefore proves that the landing simply played on.
  harness->Step(1);
  EXPECT_EQ(Clip(), "jump_landingToCanter");
  EXPECT_GT(TrackTime(), t);
}

TEST_F(PlayerAnimationEntityTest, PauseAndTheRidesEndFreezeAndResumeRestartsTime) {
  // Each pass begins with walk and ends resumed, so the next freeze signal again meets moving
  // time.
  for (std::string_view freeze : {"riding.pause", "riding.finished", "ridin.aborted"}) {
    SCOPED_TRACE(std::string(freeze));
    Send(GD::SIG_WALK);
    harness->Step(3);
    Send(freeze);
    const double frozen = TrackTime();
    harness->Step(10);
    // Compared exactly, since a frozen track gets no time added at all.
    EXPECT_EQ(TrackTime(), frozen);
    // Signals still change the clip, but nothing moves.
    Send(GD::SIG_IDLE);
    EXPECT_EQ(Clip(), "idle");
    harness->Step(10);
    // The new clip begins at 0 and stays there until the resume; the three frames after it are
    // then counted from 0.
    EXPECT_EQ(TrackTime(), 0.0);
    Send("riding.resume");
    harness->Step(3);
    EXPECT_NEAR(TrackTime(), 3 * test::HeadlessHarness::kFrameTime, 1e-4);
  }
}

// The feeding and petting clips last 0.5 s each. The extra signals come at 0.2 s and the first
// check at 0.6 s, just after an undisturbed feeding has ended. Cutting the feeding off with idle
// or walk sends no feed-done signal.
TEST_F(PlayerAnimationEntityTest, FeedingAndPettingEndWithOneFeedDoneThenIdle) {
  const std::string done(GD::SIG_FEED_DONE);
  struct Case {
    const char* name;
    std::vector<std::string_view> during;  // sent 0.2 s into the feeding clip
    int feedDone;
    const char* clipAfter;
  };
  // In "feed twice" a restart at 0.2 s would last until 0.7 s, so idle at 0.6 s also shows that
  // the second signal was ignored.
  const std::vector<Case> cases = {
      {"feed", {}, 1, "idle"},
      {"feed twice", {GD::SIG_FEED}, 1, "idle"},
      {"pet during the feed", {GD::SIG_PET}, 1, "idle"},
      {"idle during the feed", {GD::SIG_IDLE}, 0, "idle"},
      {"walk during the feed", {GD::SIG_WALK}, 0, "walk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Send(GD::SIG_IDLE);
    heard[done] = 0;
    Send(GD::SIG_FEED);
    Run(0.2f);
    for (std::string_view s : c.during) Send(s);
    Run(0.4f);
    // Petting starts at 0.2 s and ends at 0.7 s, so it is still playing at 0.6 s. The extra 0.3 s
    // leads to 0.9 s, past its end, and the one signal comes from there.
    if (c.during == std::vector<std::string_view>{GD::SIG_PET}) {
      EXPECT_EQ(heard[done], 0);  // the pet clip runs to its own end
      EXPECT_EQ(Clip(), "stable_excited");
      Run(0.3f);
    }
    EXPECT_EQ(heard[done], c.feedDone);
    EXPECT_EQ(Clip(), c.clipAfter);
    // Another second makes sure no late completion sends the signal again.
    Run(1.f);
    EXPECT_EQ(heard[done], c.feedDone);
  }
}

TEST_F(PlayerAnimationEntityTest, EveryWingBeatSendsOneFlapAlsoAfterReEnabling) {
  const std::string flap = "riding.audio.play.flap";
  Send(GD::SIG_JUMP_RISING);
  // Beats fall at 0.1, 0.6 and 1.1 s. The "step" events at 0.3, 0.8 and 1.3 s must not count.
  Run(1.5f);  // three passes of the rising loop, one beat each
  EXPECT_EQ(heard[flap], 3);
  driver->SetEnabled(false);
  Run(0.5f);
  EXPECT_EQ(heard[flap], 3);
  driver->SetEnabled(true);
  Console::Clear();
  Run(1.f);
  // One second holds two passes, so 3 + 2 = 5. A handler attached twice by the re-enabling would
  // give 7.
  EXPECT_EQ(heard[flap], 5);
  // The mix table was written once, with the creature clips' names.
  const auto& data = skel->GetAnimationState()->Data();
  const engine::SkeletonData& sd = *skel->GetSkeletonData();
  // A mix belongs to an ordered pair: idle to walk blends over 0.1 s, while the way back from walk
  // to idle has none.
  EXPECT_FLOAT_EQ(data.GetMix(*sd.FindAnimation("idle"), *sd.FindAnimation("walk")), 0.1f);
  EXPECT_FLOAT_EQ(data.GetMix(*sd.FindAnimation("jump_falling"), *sd.FindAnimation("jump_landing")), 0.1f);
  EXPECT_FLOAT_EQ(data.GetMix(*sd.FindAnimation("walk"), *sd.FindAnimation("idle")), 0.f);
}

TEST_F(PlayerAnimationEntityTest, RideSignalsPlayTheEffects) {
  // These two come first, while the aura has not played yet, so a false result can only mean that
  // they don't start it.
  for (std::string_view s : {"riding.collect.powerup.magnet.gem", "riding.collect.powerup.live"}) {
    Send(s);
    EXPECT_FALSE(aura->IsPlaying()) << s;
  }
  for (std::string_view s : {"riding.collect.powerup.arrow", "riding.collect.powerup.boost",
                             "riding.collect.powerup.head_start", "riding.collect.powerup.spring",
                             "riding.collect.powerup.magnet.star"}) {
    Send(s);
    EXPECT_TRUE(aura->IsPlaying()) << s;
    // Stops the aura again, so that each signal in the list has to start it by itself.
    Send("riding.poweruphandling.finished");
    EXPECT_FALSE(aura->IsPlaying()) << s;
  }
  // Also shows that none of the power-up signals above set off the heart effect; the triple-jump
  // effect is checked the same way below.
  EXPECT_FALSE(heart->IsPlaying());
  Send("riding.decrease.heart");
  EXPECT_TRUE(heart->IsPlaying());
  EXPECT_FALSE(triple->IsPlaying());
  Send(GD::SIG_START_TRIPLE_JUMP_EFFECT);
  EXPECT_TRUE(triple->IsPlaying());
}

}  // namespace
