/*
 * Tests the flying power-ups and their indicator by replacing chance with scripted numbers and
 * stepping the engine frame by frame. The spawner tests feed a queue of draws to a spawner beside
 * a disabled ride controller, so launch, kind, flight and blocking can be checked to the frame.
 * The indicator tests send the collect signals and look at which icons are shown. The ride tests
 * then load whole courses, where spawner, controller and indicator meet through the same signals,
 * and a last test reads pixels from a drawn ride. The player's upgrade levels come from the shared
 * data pool, so a test sets them before the step that reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "course_ride_fixture.h"
#include "course_test_fixture.h"
#include "courses/course.h"
#include "courses/course_collectible_entity.h"
#include "courses/course_entity.h"
#include "courses/course_powerup_entity.h"
#include "courses/course_powerup_indicator_entity.h"
#include "courses/powerup_config.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "game_state/player_manager.h"
#include "presentation/animation/ui_default_animation.h"

namespace {

using CM = CourseManager;
using C = CourseCollectibleEntity;
using engine::GameObject;

// 1/64 s is exact in binary, so 64 frames make exactly one second.
constexpr float kFrame = 1.f / 64.f;
// Must stay the inverse of kFrame. Seconds are turned into frames with it, and exact expectations
// such as 4 * 64 = 256 frames hold only while the two agree.
constexpr int kPerSecond = 64;
// Every flying object waits at this local x and is put back to it, so the tests compare with it
// after a flight, a collection or the end of the ride.
constexpr float kStartX = 10.f;

// Writes the level under the player's progress path in the pool. For the head start, level 0 means
// that the player does not own it. The field is wrapped in a std::string because a string literal
// and a string_view cannot be joined with +.
void SetLevel(INamedDataPool* pool, std::string_view field, int level) {
  pool->Set<std::int32_t>(level, "Game.Player.Progress." + std::string(field));
}

// The spawner with its seven flying objects in a container, beside a ride
// controller that stands still (disabled), so the test sets the ride
// distance. Every uniform value the spawner draws comes from `values`; once
// they run out each draw is 1, which launches nothing while
// ProbabilityPowerup is below 1.
class SpawnerTest : public test::CourseTest {
 protected:
  // The weights are relative and need not add up to 1. The field order is the order in which the
  // thresholds are summed, and the tables fill it by position, so reordering the fields would
  // silently change the cases.
  struct Weights {
    float arrow, boost, gemMagnet, starMagnet, spring, lives;
  };
  // A new player owns the head start, which would take every early launch.
  SpawnerTest() { SetLevel(pool, "PowerupLevelHeadStart", 0); }

  // Starts one case from nothing: an empty queue, no draws counted, new objects. With the default
  // equal weights the thresholds lie at sixths, so a kind roll of 0.45 falls between 2/6 and 3/6
  // and picks the gem magnet. The two flags leave a flying object unset to play a scene that lacks
  // it.
  void Build(Weights w = {1, 1, 1, 1, 1, 1}, bool withBoost = true, bool withLives = true) {
    values.clear();
    draws = 0;
    {
      // The components are added before their fields are filled, yet right after Build, without a
      // frame, the spawner's fields already hold the cumulative thresholds. The assignments
      // therefore have to stay inside this scope, before the spawner's start-up reads them.
      engine::BuildScope scope;
      GameObject* c = GameObject::Create("Controller");
      c->SetTag(CourseEntity::TAG);
      controller = c->AddComponent<CourseEntity>();
      container = GameObject::Create("Powerups");
      spawner = container->AddComponent<CoursePowerupEntity>();
      spawner->PowerupArrow = Flying(C::TAG_POWERUP_ARROW);
      if (withBoost) spawner->PowerupBoost = Flying(C::TAG_POWERUP_BOOST);
      spawner->PowerupGemMagnet = Flying(C::TAG_POWERUP_GEM_MAGNET);
      spawner->PowerupStarMagnet = Flying(C::TAG_POWERUP_STAR_MAGNET);
      spawner->PowerupSpring = Flying(C::TAG_POWERUP_SPRING);
      if (withLives) spawner->PowerupLives = Flying(C::TAG_POWERUP_LIVES);
      spawner->PowerupHeadStart = Flying(C::TAG_POWERUP_HEAD_START);
      // After a flight or an effect the next roll needs this gap plus the ticker's own full
      // second: 3 + 1 = 4 s, or 256 frames.
      spawner->GapInSecondsBetweenPowerups = 3;
      spawner->MinSpeed = 2.f;
      spawner->MaxSpeed = 6.f;
      spawner->MinAmplitude = 0.5f;
      spawner->MaxAmplitude = 1.5f;
      spawner->ProbabilityPowerup = 0.5f;
      spawner->ProbabilityArrow = w.arrow;
      spawner->ProbabilityBoost = w.boost;
      spawner->ProbabilityGemMagnet = w.gemMagnet;
      spawner->ProbabilityStarMagnet = w.starMagnet;
      spawner->ProbabilitySpring = w.spring;
      spawner->ProbabilityLives = w.lives;
      spawner->MaxDistanceForHeadstart = 50.f;
      // Counts a draw even when the queue is empty, so `draws` tells how often the spawner asked:
      // 1 for a roll that fails, 2 when the picked kind is missing, 5 for a launch by the weights.
      spawner->ValueSource = [this] {
        ++draws;
        if (values.empty()) return 1.f;
        const float v = values.front();
        values.pop_front();
        return v;
      };
    }
    controller->SetEnabled(false);
    // Distance 0 lies within the head start's limit of 50, so the weights decide the kind only
    // because the constructor has set the head start's level to 0.
    controller->SetCurrentDistance(0.f);
  }
  // Ends one case of a table: the next Build starts afresh.
  void Discard() {
    // The spawner and its flying objects hang in the container and go with it. The fixture's
    // pointers still name the destroyed objects until the next Build replaces them, so nothing may
    // use them in between.
    engine::Destroy(container);
    engine::Destroy(controller->GetGameObject());
    h.Step(1, kFrame);
  }
  // The tag doubles as the name and is what FlyingTag reports, so each kind can be told apart. The
  // object starts inactive; a test that finds it active knows that the spawner launched it.
  GameObject* Flying(std::string_view tag) {
    GameObject* o = GameObject::Create(std::string(tag), container);
    o->SetTag(std::string(tag));
    o->GetTransform().SetLocalPosition({kStartX, 0.f, 0.f});
    o->SetActive(false);
    return o;
  }
  // The draws of one launch: the roll, the kind, the wave's first direction
  // (up for values up to 0.5), then speed and amplitude as fractions of
  // their ranges.
  void QueueLaunch(float kind, float direction = 0.f, float speed = 0.f, float amplitude = 0.f) {
    // Appends five values in the order in which the spawner draws them. The leading 0 passes
    // whatever the chance is, since a roll equal to the chance still launches. With speed 0.5 the
    // flight gets 2 + 0.5 x (6 - 2) = 4.
    values.insert(values.end(), {0.f, kind, direction, speed, amplitude});
  }
  // Rounds instead of cutting off, so that 1 s less one frame gives exactly 63 frames even if the
  // product is slightly below 63.
  void Run(float seconds) { h.Step(static_cast<int>(std::lround(seconds * kPerSecond)), kFrame); }
  // Frames until something flies, at most `seconds`; -1 when nothing does.
  int FramesUntilLaunch(float seconds) {
    // Counts from 1 and looks after the step, so a launch in the 64th frame returns 64. Something
    // already flying returns 1, so callers make sure that the spawner is idle first.
    for (int i = 1; i <= std::lround(seconds * kPerSecond); ++i) {
      h.Step(1, kFrame);
      if (spawner->Powerup()) return i;
    }
    return -1;
  }
  // The word for no flight lets a comparison fail with a readable text instead of reading the tag
  // of a null object.
  std::string FlyingTag() const { return spawner->Powerup() ? spawner->Powerup()->Tag() : std::string("none"); }
  // Launches one power-up at the first roll and lets it fly off the screen.
  GameObject* LaunchAndLetItLeave() {
    // Meant for a fresh Build with equal weights: 0.9 lies above 5/6 and picks the extra heart,
    // and the speed fraction 1 gives the top speed of 6. The launch is expected in frame 64, which
    // holds only if no time has passed on the ticker.
    QueueLaunch(0.9f, 0.f, 1.f);
    EXPECT_EQ(FramesUntilLaunch(1.f), kPerSecond);
    GameObject* flying = spawner->Powerup();
    // The flight needs about 3.3 s; the limit of 20 s only keeps a flight that never ends from
    // hanging the test.
    for (int i = 0; i < 20 * kPerSecond && spawner->Powerup(); ++i) h.Step(1, kFrame);
    EXPECT_EQ(spawner->Powerup(), nullptr);
    // The object is put back and not destroyed, so the caller may still inspect it.
    return flying;
  }

  // Taken from the front. A value too many or too few shifts the meaning of all that follow, for
  // example turning a speed into the next roll.
  std::deque<float> values;
  int draws = 0;
  CourseEntity* controller = nullptr;
  GameObject* container = nullptr;
  CoursePowerupEntity* spawner = nullptr;
};

// Walks up to the last frame before a full second, checks that nothing was drawn, then steps the
// one frame that rolls. The pairs of equal and slightly larger rolls pin the comparison to "at
// most" and would fail with "less than".
TEST_F(SpawnerTest, OneRollASecondLaunchesWhenItIsAtMostTheChance) {
  struct Case {
    float chance, roll;
    bool launched;
  } cases[] = {
      {1.f, 1.f, true},       // a chance of 1 launches at the very first roll
      {0.5f, 0.5f, true},     // the chance itself still launches
      {0.5f, 0.5001f, false}, // above it nothing flies
      {0.f, 0.f, true},       // a chance of 0 is met only by a roll of exactly 0
      {0.f, 0.0001f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chance " << c.chance << " roll " << c.roll);
    Build();
    spawner->ProbabilityPowerup = c.chance;
    values = {c.roll};
    // Kind, direction, speed and amplitude are drawn only after a roll that launches, so a failing
    // case queues the roll alone.
    if (c.launched) values.insert(values.end(), {0.5f, 0.f, 0.f, 0.f});
    Run(1.f - kFrame);
    EXPECT_EQ(draws, 0) << "no roll before a full second";
    h.Step(1, kFrame);
    EXPECT_EQ(spawner->Powerup() != nullptr, c.launched);
    EXPECT_EQ(spawner->PowerupStillBeingUsed(), c.launched);
    if (c.launched) {
      EXPECT_TRUE(spawner->Powerup()->ActiveSelf());
    } else {
      // The next roll comes one second later.
      EXPECT_EQ(draws, 1);
      Run(1.f - kFrame);
      EXPECT_EQ(draws, 1);
      h.Step(1, kFrame);
      // The queue is empty by now, so this second roll is 1. That is above the chances 0.5 and 0
      // of the failing cases, so it costs exactly one draw and launches nothing.
      EXPECT_EQ(draws, 2);
    }
    Discard();
  }
}

// Each threshold is the sum of the weights so far over the total: 1, 1, 0, 0, 0, 2 gives 1/4, 2/4,
// three more times 2/4, and 4/4. The first threshold not below the roll wins, so a roll of 0.5 is
// the boost and a kind of weight 0 behind it is never reached. With all weights 0 a roll above 0
// passes every threshold and ends at the extra heart.
TEST_F(SpawnerTest, KindWeightsBecomeCumulativeThresholdsThatTheKindRollIsComparedWith) {
  struct Case {
    const char* name;
    Weights weights;
    std::vector<float> thresholds;  // arrow, boost, gem magnet, star magnet, spring, lives
    std::vector<std::pair<float, std::string_view>> rolls;
  } cases[] = {
      {"1, 1, 0, 0, 0, 2",
       {1, 1, 0, 0, 0, 2},
       {0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 1.f},
       {{0.f, C::TAG_POWERUP_ARROW},
        {0.25f, C::TAG_POWERUP_ARROW},
        {0.2501f, C::TAG_POWERUP_BOOST},
        {0.5f, C::TAG_POWERUP_BOOST},
        {0.5001f, C::TAG_POWERUP_LIVES},
        {1.f, C::TAG_POWERUP_LIVES}}},
      {"all equal",
       {2, 2, 2, 2, 2, 2},
       {1 / 6.f, 2 / 6.f, 3 / 6.f, 4 / 6.f, 5 / 6.f, 1.f},
       {{0.1f, C::TAG_POWERUP_ARROW},
        {0.3f, C::TAG_POWERUP_BOOST},
        {0.45f, C::TAG_POWERUP_GEM_MAGNET},
        {0.6f, C::TAG_POWERUP_STAR_MAGNET},
        {0.8f, C::TAG_POWERUP_SPRING},
        {0.9f, C::TAG_POWERUP_LIVES}}},
      {"all 0",
       {0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0},
       {{0.f, C::TAG_POWERUP_ARROW},
        {0.0001f, C::TAG_POWERUP_LIVES},
        {0.5f, C::TAG_POWERUP_LIVES},
        {1.f, C::TAG_POWERUP_LIVES}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.weights);
    const std::vector<float> thresholds = {spawner->ProbabilityArrow,      spawner->ProbabilityBoost,
                                           spawner->ProbabilityGemMagnet,  spawner->ProbabilityStarMagnet,
                                           spawner->ProbabilitySpring,     spawner->ProbabilityLives};
    for (std::size_t i = 0; i < thresholds.size(); ++i) EXPECT_NEAR(thresholds[i], c.thresholds[i], 1e-6f) << i;
    for (const auto& [roll, tag] : c.rolls) {
      QueueLaunch(roll);
      // Takes down the launch of the previous roll so that the next can come. The slowest flight
      // takes 20 / 2 = 10 s to leave the screen, so whatever starts within the following 4 s is
      // still flying when its tag is read.
      spawner->OnRemovePowerupEntity();
      Run(spawner->GapInSecondsBetweenPowerups + 1.f);
      EXPECT_EQ(FlyingTag(), tag) << "roll " << roll;
    }
    Discard();
  }
}

TEST_F(SpawnerTest, WithoutAnyKindWeightTheCourseIsReportedOnce) {
  // Cleared before Build because the warning is written while the spawner is created; no frame is
  // stepped before the entries are read.
  engine::Console::Clear();
  Build({0, 0, 0, 0, 0, 0});
  std::vector<engine::ConsoleEntry> warnings;
  for (const auto& e : engine::Console::Entries())
    if (e.level == engine::ConsoleLevel::Warning && e.text == CoursePowerupEntity::MSG_NO_KIND_WEIGHT)
      warnings.push_back(e);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SpawnerTest, AMissingFlyingObjectLaunchesNothingAndIsReportedOncePerKind) {
  // Boost and extra heart are not set in the scene; with all weights 0 every
  // roll but 0 picks the missing extra heart.
  struct Case {
    const char* name;
    Weights weights;
    float missingKindRoll;
    std::string_view kindName;
  } cases[] = {
      {"boost by its weight", {1, 1, 0, 0, 0, 2}, 0.4f, "boost"},
      {"extra heart with all weights 0", {0, 0, 0, 0, 0, 0}, 0.7f, "lives"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Console::Clear();
    Build(c.weights, false, false);
    // Two values per try: the roll and the kind. A missing object ends the try before direction,
    // speed and amplitude are drawn, so further values here would be taken for the next roll.
    for (int i = 0; i < 3; ++i) values.insert(values.end(), {0.f, c.missingKindRoll});
    // Three rolls in three seconds pick the missing kind: nothing flies, the
    // spawner is not blocked, and each next roll follows a second later.
    for (int i = 1; i <= 3; ++i) {
      Run(1.f);
      EXPECT_EQ(spawner->Powerup(), nullptr);
      EXPECT_FALSE(spawner->PowerupStillBeingUsed());
      EXPECT_EQ(draws, 2 * i);
    }
    int reported = 0;
    // The kind's name is part of the message, which is what makes the report once per kind rather
    // than once per spawner. Three tries with the same kind must leave a single entry.
    const std::string message = std::string(CoursePowerupEntity::MSG_MISSING_POWERUP) + std::string(c.kindName);
    for (const auto& e : engine::Console::Entries())
      if (e.level == engine::ConsoleLevel::Warning && e.text == message) ++reported;
    EXPECT_EQ(reported, 1);
    // A kind that is there still flies.
    QueueLaunch(0.f);
    // A kind roll of 0 is the arrow in both cases, as 0 is at most 0.25 and at most 0. A failed
    // try adds no gap, so one second is enough.
    Run(1.f);
    EXPECT_EQ(FlyingTag(), C::TAG_POWERUP_ARROW);
    Discard();
  }
}

// Within the limit an owned head start wins whatever the kind roll says: 0.1 and 0.9 both give it.
// Past the limit, or at level 0, the same rolls fall back to the equal weights and give the arrow
// and the extra heart.
TEST_F(SpawnerTest, TheHeadStartIsLaunchedEarlyInTheRideOnlyWhenOwned) {
  struct Case {
    int level;  // 0: not owned
    float distance;
    float kindRoll;
    std::string_view expected;
  } cases[] = {
      {1, 0.f, 0.9f, C::TAG_POWERUP_HEAD_START},
      {1, 50.f, 0.1f, C::TAG_POWERUP_HEAD_START},  // up to the limit itself
      {3, 20.f, 0.5f, C::TAG_POWERUP_HEAD_START},
      {1, 50.5f, 0.1f, C::TAG_POWERUP_ARROW},      // beyond it, by the weights
      {1, 50.5f, 0.9f, C::TAG_POWERUP_LIVES},
      {0, 0.f, 0.9f, C::TAG_POWERUP_LIVES},        // never without the upgrade
      {0, 10.f, 0.1f, C::TAG_POWERUP_ARROW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " distance " << c.distance << " roll " << c.kindRoll);
    SetLevel(pool, "PowerupLevelHeadStart", c.level);
    // Checks the table's assumption that a level above 0 gives the head start a positive value and
    // level 0 gives none.
    ASSERT_EQ(CS::PM()->HeadStartValue() > 0, c.level > 0);
    Build();
    // Has to follow Build, which sets the distance back to 0.
    controller->SetCurrentDistance(c.distance);
    QueueLaunch(c.kindRoll);
    Run(1.f);
    EXPECT_EQ(FlyingTag(), c.expected);
    Discard();
  }
}

TEST_F(SpawnerTest, TheCourseValuesReplaceTheSceneValuesAtCreation) {
  // The course must be chosen before Build, since the spawner takes the course's values over when
  // it is created. Scene weights of 5 each would give sixths, which the course's own shares then
  // replace.
  cm->SetCourse(101);
  ASSERT_NE(cm->CurrentCourse(), nullptr);
  const PowerupConfig cfg = *cm->CurrentCourse()->PowerupCfg;
  Build({5, 5, 5, 5, 5, 5});
  EXPECT_EQ(spawner->GapInSecondsBetweenPowerups, cfg.GapInSecondsBetweenPowerups);
  EXPECT_FLOAT_EQ(spawner->MinSpeed, cfg.MinSpeed);
  EXPECT_FLOAT_EQ(spawner->MaxSpeed, cfg.MaxSpeed);
  EXPECT_FLOAT_EQ(spawner->MinAmplitude, cfg.MinAmplitude);
  EXPECT_FLOAT_EQ(spawner->MaxAmplitude, cfg.MaxAmplitude);
  EXPECT_FLOAT_EQ(spawner->ProbabilityPowerup, cfg.ProbabilityPowerup);
  EXPECT_FLOAT_EQ(spawner->MaxDistanceForHeadstart, cfg.MaxDistanceTravelledForHeadstart);
  const float sum = cfg.ProbabilityArrow + cfg.ProbabilityBoost + cfg.ProbabilityGemMagnet +
                    cfg.ProbabilityStarMagnet + cfg.ProbabilitySpring + cfg.ProbabilityLives;
  // The shares below divide by this sum, so a course without weights must stop the test here.
  ASSERT_GT(sum, 0.f);
  // Arrow comes first, so its threshold is its own share alone. The star magnet, fourth in order,
  // holds the sum of the first four shares, and the last threshold must reach 1.
  EXPECT_NEAR(spawner->ProbabilityArrow, cfg.ProbabilityArrow / sum, 1e-6f);
  EXPECT_NEAR(spawner->ProbabilityStarMagnet,
              (cfg.ProbabilityArrow + cfg.ProbabilityBoost + cfg.ProbabilityGemMagnet + cfg.ProbabilityStarMagnet) / sum,
              1e-6f);
  EXPECT_NEAR(spawner->ProbabilityLives, 1.f, 1e-6f);
}

TEST_F(SpawnerTest, AFlightWavesBetweenMinusAndPlusItsAmplitudeOneHalfWaveASecond) {
  struct Case {
    const char* name;
    float direction;  // draw for the first half wave
    float sign;       // where the wave is after each odd second
  } cases[] = {{"up first", 0.5f, 1.f}, {"down first", 0.5001f, -1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    // Speed 2 + 0.5 x (6 - 2) = 4, amplitude 0.5 + 0.5 x 1 = 1.
    QueueLaunch(0.1f, c.direction, 0.5f, 0.5f);
    Run(1.f);
    ASSERT_EQ(FlyingTag(), C::TAG_POWERUP_ARROW);
    EXPECT_FLOAT_EQ(spawner->CurrentSpeed(), 4.f);
    EXPECT_FLOAT_EQ(spawner->CurrentAmplitude(), 1.f);
    EXPECT_FLOAT_EQ(spawner->OffsetX(), kStartX);
    GameObject* flying = spawner->Powerup();
    float x = kStartX;
    // Each frame moves x by 4 / 64 = 0.0625, so after 256 frames it is 10 - 16 = -6. That is still
    // short of -10, where the flight would end, so the object can be read in every frame.
    for (int frame = 1; frame <= 4 * kPerSecond; ++frame) {
      h.Step(1, kFrame);
      const engine::Vector3 p = flying->GetTransform().LocalPosition();
      x -= 4.f * kFrame;
      ASSERT_NEAR(p.x, x, 1e-4f) << "frame " << frame;
      ASSERT_GE(p.y, -1.f - 1e-6f) << "frame " << frame;
      ASSERT_LE(p.y, 1.f + 1e-6f) << "frame " << frame;
      if (frame % kPerSecond == 0) {
        // Each second ends one half wave at the opposite extreme: for "up first" the heights are
        // 1, -1, 1, -1 after seconds 1 to 4, and for "down first" the reverse.
        const float expected = (frame / kPerSecond) % 2 == 1 ? c.sign : -c.sign;
        EXPECT_NEAR(p.y, expected, 1e-5f) << "second " << frame / kPerSecond;
      }
      if (frame % kPerSecond == kPerSecond / 2) {
        EXPECT_NEAR(p.y, 0.f, 1e-5f) << "middle of a half wave";
      }
    }
    Discard();
  }
  EXPECT_FLOAT_EQ(CoursePowerupEntity::EaseBezier(0.f), 0.f);
  // The curve eases in and out: 3t² - 2t³ at 0.25 is 0.1875 - 0.03125 = 0.15625. At 0.5 it gives
  // one half, which is why a half wave crosses height 0 exactly in its middle.
  EXPECT_FLOAT_EQ(CoursePowerupEntity::EaseBezier(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(CoursePowerupEntity::EaseBezier(1.f), 1.f);
}

TEST_F(SpawnerTest, APowerUpThatLeavesTheScreenIsPutBackAndTheNextRollComesAfterTheGapAndOneSecond) {
  Build();
  // Speed 6: from x 10 it is beyond -10 after 20 / 6 s.
  GameObject* flying = LaunchAndLetItLeave();
  ASSERT_NE(flying, nullptr);
  const engine::Vector3 back = flying->GetTransform().LocalPosition();
  EXPECT_FLOAT_EQ(back.x, kStartX);
  EXPECT_FLOAT_EQ(back.y, 0.f);
  for (std::size_t i = 0; i < container->ChildCount(); ++i) EXPECT_FALSE(container->Child(i)->ActiveSelf());
  EXPECT_FALSE(spawner->PowerupStillBeingUsed());
  // The gap is kept as a negative start of the ticker. It has to climb from -3 to 1 before the
  // next roll, which makes the 4 s expected below.
  EXPECT_FLOAT_EQ(spawner->TickerTimer(), -3.f);
  const int before = draws;
  QueueLaunch(0.1f);
  EXPECT_EQ(FramesUntilLaunch(10.f), 4 * kPerSecond);
  EXPECT_EQ(draws, before + 5) << "one roll, not one per frame";
}

// The kind rolls lie one in each sixth, so the object in flight matches the signal that is sent.
// Collecting puts the object back at once, but the spawner stays blocked until the end of the
// effect is reported.
TEST_F(SpawnerTest, ACollectedPowerUpBlocksTheSpawnerUntilItsEffectHasEnded) {
  struct Case {
    std::string_view signal;
    float kindRoll;
  } cases[] = {
      {CM::SIG_COLLECT_POWERUP_ARROW, 0.1f},       {CM::SIG_COLLECT_POWERUP_BOOST, 0.3f},
      {CM::SIG_COLLECT_POWERUP_GEM_MAGNET, 0.45f}, {CM::SIG_COLLECT_POWERUP_STAR_MAGNET, 0.6f},
      {CM::SIG_COLLECT_POWERUP_SPRING, 0.8f},      {CM::SIG_COLLECT_POWERUP_LIVE, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    Build();
    QueueLaunch(c.kindRoll);
    Run(1.f);
    // Half a second at speed 2 moves the object from 10 to 9, so finding it at 10 later proves
    // that it was put back.
    Run(0.5f);
    GameObject* flying = spawner->Powerup();
    ASSERT_NE(flying, nullptr);
    signals->Dispatch(c.signal);
    EXPECT_EQ(spawner->Powerup(), nullptr);
    EXPECT_FALSE(flying->ActiveSelf());
    EXPECT_FLOAT_EQ(flying->GetTransform().LocalPosition().x, kStartX);
    EXPECT_TRUE(spawner->PowerupStillBeingUsed());
    // However long the effect lasts, no roll.
    const int before = draws;
    // A roll of 0 would launch at the first chance, so an unchanged draw count shows that no roll
    // was made at all. The same five values then serve the launch after the end of the effect.
    values.insert(values.end(), {0.f, 0.f, 0.f, 0.f, 0.f});
    Run(20.f);
    EXPECT_EQ(draws, before);
    // The ride controller is disabled here, so the test has to send the end of the effect itself.
    signals->Dispatch(CM::SIG_POWERUP_HANDLING_FINISHED);
    EXPECT_FALSE(spawner->PowerupStillBeingUsed());
    EXPECT_EQ(FramesUntilLaunch(10.f), 4 * kPerSecond) << "the gap of 3 s, then the next roll";
    Discard();
  }
}

TEST_F(SpawnerTest, APauseFreezesTheTickerAndTheFlight) {
  Build();
  Run(0.5f);
  // The ticker stands at half a second here. It must neither run on nor start over, so after the
  // resume the launch is due in 32 frames.
  signals->Dispatch(CM::SIG_PAUSE_RIDING);
  QueueLaunch(0.1f, 0.f, 0.f, 1.f);
  Run(5.f);
  EXPECT_EQ(draws, 0);
  EXPECT_FLOAT_EQ(spawner->TickerTimer(), 0.5f);
  signals->Dispatch(CM::SIG_RESUME_RIDING);
  EXPECT_EQ(FramesUntilLaunch(1.f), kPerSecond / 2) << "the paused half second was kept";

  Run(0.25f);
  const engine::Vector3 at = spawner->Powerup()->GetTransform().LocalPosition();
  signals->Dispatch(CM::SIG_PAUSE_RIDING);
  // Three seconds are an odd number of half waves. A flight that ran on would have its height
  // mirrored and be 6 units further left at speed 2, so neither comparison could pass by chance.
  Run(3.f);
  const engine::Vector3 still = spawner->Powerup()->GetTransform().LocalPosition();
  EXPECT_FLOAT_EQ(still.x, at.x);
  EXPECT_FLOAT_EQ(still.y, at.y);
  signals->Dispatch(CM::SIG_RESUME_RIDING);
  Run(0.25f);
  EXPECT_LT(spawner->Powerup()->GetTransform().LocalPosition().x, at.x);
}

TEST_F(SpawnerTest, TheEndOfTheRideRemovesTheFlyingPowerUpForGood) {
  for (std::string_view end : {CM::SIG_RIDING_FINISHED, CM::SIG_RIDING_ABORTED}) {
    SCOPED_TRACE(end);
    Build();
    QueueLaunch(0.1f, 0.f, 0.f, 1.f);
    // One second to the launch and one in flight: the object is then at x 8 and at the end of its
    // first half wave, so both coordinates have something to be put back from.
    Run(2.f);
    GameObject* flying = spawner->Powerup();
    ASSERT_NE(flying, nullptr);
    signals->Dispatch(end);
    EXPECT_TRUE(spawner->Dead());
    EXPECT_EQ(spawner->Powerup(), nullptr);
    EXPECT_FALSE(flying->ActiveSelf());
    EXPECT_FLOAT_EQ(flying->GetTransform().LocalPosition().x, kStartX);
    EXPECT_FLOAT_EQ(flying->GetTransform().LocalPosition().y, 0.f);
    // Unblocking does not bring it back to life.
    signals->Dispatch(CM::SIG_POWERUP_HANDLING_FINISHED);
    values.insert(values.end(), {0.f, 0.f, 0.f, 0.f, 0.f});
    const int before = draws;
    Run(20.f);
    EXPECT_EQ(draws, before);
    EXPECT_EQ(spawner->Powerup(), nullptr);
    Discard();
  }
}

// The indicator with a backdrop that blinks and its five icons, as the HUD
// has it.
class IndicatorTest : public test::CourseTest {
 protected:
  IndicatorTest() {
    {
      // The indicator is added before its backdrop and icons exist. The scope keeps the whole set
      // together, so its references are in place before the indicator starts.
      engine::BuildScope scope;
      GameObject* root = GameObject::Create("PowerupIndicator");
      root->AddComponent<engine::RectTransform>();
      indicator = root->AddComponent<CoursePowerupIndicatorEntity>();
      GameObject* bg = GameObject::Create("BG", root);
      bg->AddComponent<engine::RectTransform>();
      backdrop = bg->AddComponent<engine::Image>();
      backdrop->SetColor(kBackdrop);
      auto* blink = bg->AddComponent<UIDefaultAnimation>();
      // The blink is off at first, so the backdrop keeps its colour until the indicator starts it.
      // One fade takes 0.25 s, the time after which the test expects the backdrop to be almost
      // gone.
      blink->UseFadeInOut = false;
      blink->FadeInOutAnimationTime = 0.25f;
      indicator->BG = bg;
      indicator->Headstart = Icon("Headstart", root);
      indicator->Boost = Icon("Boost", root);
      indicator->Dash = Icon("Dash", root);
      indicator->Magnet = Icon("Magnet", root);
      indicator->Spring = Icon("Spring", root);
    }
  }
  static GameObject* Icon(const std::string& name, GameObject* root) {
    GameObject* o = GameObject::Create(name, root);
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Image>();
    return o;
  }
  // The names of the shown objects, the backdrop first.
  std::vector<std::string> Shown() const {
    // The order is fixed, backdrop first and then the icons as listed, so expected lists have to
    // follow it. Each object's own active flag is read, not whether its parents are active.
    std::vector<std::string> shown;
    for (GameObject* o : {indicator->BG.Get(), indicator->Headstart.Get(), indicator->Boost.Get(),
                          indicator->Dash.Get(), indicator->Magnet.Get(), indicator->Spring.Get()})
      if (o->ActiveSelf()) shown.push_back(o->Name());
    return shown;
  }
  void Run(float seconds) { h.Step(static_cast<int>(std::lround(seconds * kPerSecond)), kFrame); }

  // Green and alpha differ from 1, so a backdrop put back to plain opaque white instead of its own
  // colour would be noticed.
  static constexpr engine::Color kBackdrop{1.f, 0.9f, 0.7f, 0.8f};
  CoursePowerupIndicatorEntity* indicator = nullptr;
  engine::Image* backdrop = nullptr;
};

TEST_F(IndicatorTest, ATimedPowerUpShowsItsIconForItsSecondsAndBlinksOverTheLastOne) {
  struct Case {
    std::string_view signal;
    std::string_view level;
    std::string icon;
    int seconds;  // the player's upgrade value at level 2
  } cases[] = {
      {CM::SIG_COLLECT_POWERUP_BOOST, "PowerupLevelBoost", "Boost", 5},
      {CM::SIG_COLLECT_POWERUP_ARROW, "PowerupLevelArrow", "Dash", 5},
      {CM::SIG_COLLECT_POWERUP_STAR_MAGNET, "PowerupLevelStarMagnet", "Magnet", 5},
      {CM::SIG_COLLECT_POWERUP_SPRING, "PowerupLevelSpring", "Spring", 7},
  };
  EXPECT_EQ(Shown(), std::vector<std::string>{}) << "hidden at the start";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    // The seconds are taken when the power-up is collected, so the level has to be in the pool
    // before the signal is sent.
    SetLevel(pool, c.level, 2);
    signals->Dispatch(c.signal);
    EXPECT_FLOAT_EQ(indicator->Timer(), static_cast<float>(c.seconds));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"BG", c.icon}));
    // For 5 seconds this runs 255 frames. Frame 256 leaves exactly one second and starts the
    // blink; then 16, 47 and 1 more frames make 320, or 5 x 64, where the icon must vanish.
    Run(c.seconds - 1.f - kFrame);
    EXPECT_FALSE(indicator->Blinking());
    EXPECT_FLOAT_EQ(backdrop->GetColor().a, kBackdrop.a);
    h.Step(1, kFrame);
    EXPECT_TRUE(indicator->Blinking()) << "from BlinkTime before the end";
    Run(0.25f);
    EXPECT_LT(backdrop->GetColor().a, 0.05f) << "the first half blink fades it out";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"BG", c.icon}));
    Run(0.75f - kFrame);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"BG", c.icon}));
    h.Step(1, kFrame);
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "gone at the end";
    EXPECT_FALSE(indicator->Blinking());
    const engine::Color restored = backdrop->GetColor();
    EXPECT_FLOAT_EQ(restored.a, kBackdrop.a) << "the next showing starts unblinking";
    EXPECT_FLOAT_EQ(restored.g, kBackdrop.g);
  }
}

TEST_F(IndicatorTest, APauseHoldsTheIconsTimeLikeThePowerUpsOwn) {
  SetLevel(pool, "PowerupLevelBoost", 2);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_BOOST);
  Run(1.f);
  signals->Dispatch(CM::SIG_PAUSE_RIDING);
  // The pause is longer than the boost's whole 5 s, so an icon whose time ran on would be gone.
  // After the resume 4 s are left, with one frame more to allow for rounding.
  Run(10.f);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"BG", "Boost"}));
  EXPECT_NEAR(indicator->Timer(), 4.f, 0.02f);
  signals->Dispatch(CM::SIG_RESUME_RIDING);
  Run(4.f + kFrame);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
}

// A timed icon that runs out hides the head-start icon with it; the
// head start's end must still come off the signal, once, and not pile up.
TEST_F(IndicatorTest, TheHeadStartsEndIsDetachedAlsoWhenATimedIconHidItFirst) {
  // Counts the indicator's own callbacks on the end signal by walking the signal tree one name
  // part at a time. The parts must match the signal's path, and the cast requires the fixture's
  // service to be this implementation. Callbacks of other owners on the same signal are left out.
  auto attached = [&] {
    const auto* root = static_cast<HierarchicalSignalServiceDefaultImpl*>(signals);
    const auto* node = root->RootEntry().Child("riding")->Child("poweruphandling")->Child("finished");
    int mine = 0;
    for (const Callback& c : node->Callbacks()) mine += c.Owner() == indicator;
    return mine;
  };
  SetLevel(pool, "PowerupLevelBoost", 2);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_HEAD_START);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_HEAD_START);
  EXPECT_EQ(attached(), 1);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_BOOST);
  // Outlasts the boost's 5 s, so its timer hides everything while the head start's callback is
  // still attached. The end that arrives afterwards must detach it although no icon is left to
  // hide.
  Run(6.f);
  EXPECT_EQ(Shown(), std::vector<std::string>{}) << "the boost's icon ran out and took the head start's along";
  signals->Dispatch(CM::SIG_POWERUP_HANDLING_FINISHED);
  EXPECT_EQ(attached(), 0);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_HEAD_START);
  // No end is sent this time: switching the object off has to detach the callback by itself.
  indicator->GetGameObject()->SetActive(false);
  EXPECT_EQ(attached(), 0) << "detached with the indicator";
}

TEST_F(IndicatorTest, TheHeadStartIsShownUntilTheControllerReportsItsEnd) {
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_HEAD_START);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"BG", "Headstart"}));
  Run(30.f);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"BG", "Headstart"})) << "no timer, no blink";
  EXPECT_FALSE(indicator->Blinking());
  signals->Dispatch(CM::SIG_POWERUP_HANDLING_FINISHED);
  EXPECT_EQ(Shown(), std::vector<std::string>{});

  // Detached with the end: a later end of another power-up touches nothing.
  SetLevel(pool, "PowerupLevelBoost", 0);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_BOOST);
  // No frame is stepped after the boost is collected, so its icon cannot have run out. If the
  // callback of the earlier head start were still attached, this end would hide the boost's icon.
  signals->Dispatch(CM::SIG_POWERUP_HANDLING_FINISHED);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"BG", "Boost"}));
}

TEST_F(IndicatorTest, TheGemMagnetAndTheExtraHeartShowNothingAndADisabledIndicatorHearsNothing) {
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_GEM_MAGNET);
  signals->Dispatch(CM::SIG_COLLECT_POWERUP_LIVE);
  EXPECT_EQ(Shown(), std::vector<std::string>{});

  // The signals below are the ones that show an icon while the indicator is enabled, so an empty
  // list afterwards means that none of them was heard.
  indicator->SetEnabled(false);
  for (std::string_view s : {CM::SIG_COLLECT_POWERUP_BOOST, CM::SIG_COLLECT_POWERUP_ARROW,
                             CM::SIG_COLLECT_POWERUP_STAR_MAGNET, CM::SIG_COLLECT_POWERUP_SPRING,
                             CM::SIG_COLLECT_POWERUP_HEAD_START})
    signals->Dispatch(s);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
}

// The ride scene of the land course with the spawner's draws fixed: every
// roll launches a star magnet, and the test jumps as a child would when it
// comes near up high.
class PowerupRideTest : public test::RideTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // Written before the course is loaded; an owned head start would otherwise take the first
    // launches from the star magnet.
    SetLevel(pool, "PowerupLevelHeadStart", 0);
    Load(GetParam());
    spawner = GameObject::Find("Powerups")->GetComponent<CoursePowerupEntity>();
    ASSERT_NE(spawner, nullptr);
    // A kind roll between the gem magnet's and the star magnet's thresholds;
    // the slowest flight, a wave of the middle amplitude starting up.
    const float starMagnet = (spawner->ProbabilityGemMagnet + spawner->ProbabilityStarMagnet) / 2.f;
    ASSERT_LT(spawner->ProbabilityGemMagnet, spawner->ProbabilityStarMagnet) << "the course launches star magnets";
    // The five values repeat for ever. This stays in step because a launch takes exactly five
    // draws and the roll of 0 never fails; a change in the number of draws per launch would shift
    // every later flight.
    spawner->ValueSource = [this, draws = std::vector<float>{0.f, starMagnet, 0.f, 0.f, 0.5f}] {
      const float v = draws[next];
      next = (next + 1) % draws.size();
      return v;
    };
    Count(CM::SIG_COLLECT_POWERUP_STAR_MAGNET, collected);
    Count(CM::SIG_POWERUP_HANDLING_FINISHED, finished);
  }
  void ClearObstacles() {
    // Runs before each frame and not just once, so obstacles that become active later in the ride
    // are hidden as well.
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
  }
  // One frame of riding; jumps once when the flying power-up is about to
  // pass above the creature.
  void Ride() {
    ClearObstacles();
    // Counts the press down before the step: set to 12, it holds the jump for 12 frames and lets
    // go just before the thirteenth.
    if (pressedFrames > 0 && --pressedFrames == 0) Release();
    // `jumped` allows one jump per flight and is cleared when nothing flies any more. A power-up
    // no more than 1 unit above the creature triggers no jump.
    if (GameObject* p = spawner->Powerup(); p && pressedFrames == 0 && !jumped) {
      const engine::Vector3 at = p->GetTransform().Position();
      const engine::Vector3 creature = player->GetTransform().Position();
      // It closes in at its own speed only: the container rides along.
      if (at.x - creature.x < 1.5f && at.y - creature.y > 1.f) {
        Press();
        pressedFrames = 12;
        jumped = true;
      }
    }
    if (!spawner->Powerup()) jumped = false;
    h.Step();
  }
  template <class Done>
  bool RideUntil(Done done, float seconds) {
    // Looks at the condition before each frame and once more after the last, so a condition that
    // is already true costs no frame. Seconds are counted at 60 frames each.
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Ride();
    }
    return done();
  }

  std::size_t next = 0;
  CoursePowerupEntity* spawner = nullptr;
  Counter collected, finished;
  int pressedFrames = 0;
  bool jumped = false;
};

TEST_P(PowerupRideTest, AFlyingPowerUpMetByTheCreatureStartsItsEffectAndTheNextOneFollowsItsEnd) {
  // The first roll falls after one second and always launches, so two seconds leave ample room.
  ASSERT_TRUE(RideUntil([this] { return spawner->Powerup() != nullptr; }, 2.f));
  GameObject* flying = spawner->Powerup();
  EXPECT_EQ(flying->Tag(), C::TAG_POWERUP_STAR_MAGNET);
  // It starts beyond the right edge of the screen, at flying height.
  const engine::Vector3 start = flying->GetTransform().Position();
  EXPECT_GT(start.x - player->GetTransform().Position().x, 15.f);

  ASSERT_TRUE(RideUntil([this] { return collected.count > 0; }, 12.f)) << "the creature meets it";
  EXPECT_EQ(collected.count, 1);
  EXPECT_EQ(spawner->Powerup(), nullptr);
  EXPECT_FALSE(flying->ActiveSelf());
  // The signal that took the power-up down must also have reached the controller, whose timer
  // drives the effect and later its end.
  EXPECT_GT(controller->StarMagnetTimer, 0.f) << "the controller started the magnet";
  GameObject* magnetIcon = GameObject::Find("Magnet");
  ASSERT_NE(magnetIcon, nullptr);
  EXPECT_TRUE(magnetIcon->ActiveInHierarchy()) << "the indicator shows it";

  // The magnet runs its seconds out; the spawner waits for that.
  ASSERT_TRUE(RideUntil([this] { return finished.count > 0; }, 10.f));
  EXPECT_LE(controller->StarMagnetTimer, 0.f);
  EXPECT_EQ(spawner->Powerup(), nullptr);
  const float endedAt = engine::Time::GameTime();
  ASSERT_TRUE(RideUntil([this] { return spawner->Powerup() != nullptr; }, 15.f)) << "another one comes";
  // The wait is counted from the reported end and not from the collection. The tolerance of 0.05 s
  // is three frames at 60 a second.
  EXPECT_NEAR(engine::Time::GameTime() - endedAt, spawner->GapInSecondsBetweenPowerups + 1.f, 0.05f);
  EXPECT_FALSE(magnetIcon->ActiveInHierarchy());
}

// Each number reaches Load through GetParam, so the same ride is played once per course. A course
// that gives the star magnet no weight would stop in SetUp.
INSTANTIATE_TEST_SUITE_P(ThreeKinds, PowerupRideTest, ::testing::Values(101, 201, 301));

// Reading the screen needs a renderer, and the harness takes its options when it is constructed,
// so they are handed to the base class and not set in the test.
test::HeadlessHarness::Options Drawn() {
  test::HeadlessHarness::Options o;
  o.renderer = true;
  return o;
}

// A ride drawn with the generated art while a boost flies in and the
// indicator shows a spring; written as a PNG file when
// LUMORA_SCREENSHOT_DIR is set.
class PowerupPictureTest : public test::RideTest {
 protected:
  // Set in the constructor so that the art can be found when the test loads the course.
  PowerupPictureTest() : RideTest(Drawn()) { engine::Assets().SetFallbackRoot(LUMORA_GENERATED_ASSETS_DIR); }
  // Compares the three colour channels with a small tolerance and ignores alpha. A pixel that is
  // not sky shows that something was drawn there, not what it is, which is why the test checks the
  // tag separately.
  static bool IsSky(engine::Color c) {
    constexpr engine::Color kSky{0.62f, 0.83f, 0.96f, 1.f};
    return std::abs(c.r - kSky.r) < 0.02f && std::abs(c.g - kSky.g) < 0.02f && std::abs(c.b - kSky.b) < 0.02f;
  }
};

TEST_F(PowerupPictureTest, AFlyingPowerUpAndTheIndicatorAreSeenAndLeaveTheCreatureFree) {
  SetLevel(pool, "PowerupLevelHeadStart", 0);
  Load(101);
  auto* spawner = GameObject::Find("Powerups")->GetComponent<CoursePowerupEntity>();
  auto* indicator = GameObject::Find("PowerupIndicator")->GetComponent<CoursePowerupIndicatorEntity>();
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(indicator, nullptr);
  // The middle between the arrow's threshold and the boost's, which picks the boost if the course
  // gives it any weight.
  const float boost = (spawner->ProbabilityArrow + spawner->ProbabilityBoost) / 2.f;
  std::deque<float> draws = {0.f, boost, 0.f, 0.5f, 1.f};
  spawner->ValueSource = [&draws] {
    if (draws.empty()) return 1.f;
    const float v = draws.front();
    draws.pop_front();
    return v;
  };
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  auto screenOf = [camera](GameObject* o) { return camera->WorldToScreenPoint(o->GetTransform().Position()); };
  // Ride until the boost has come well onto the screen, high in its wave.
  ASSERT_TRUE(StepUntil(
      [&] {
        // Done inside the condition because it is evaluated as the ride goes on, which keeps the
        // creature from being stopped before the boost has arrived.
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
        GameObject* p = spawner->Powerup();
        // Before the launch there is nothing to measure, so the null test has to come first.
        return p && screenOf(p).x < 900.f && spawner->Direction() == false;
      },
      60 * 12));
  // Called directly and not through the signal, which the spawner would hear as well: it would
  // take the flying boost off the screen just before the picture is read.
  indicator->OnCollectSpring();
  h.Step(2);
  GameObject* flying = spawner->Powerup();
  ASSERT_NE(flying, nullptr);
  EXPECT_EQ(flying->Tag(), C::TAG_POWERUP_BOOST);

  auto frame = h.Renderer()->ReadScreen();
  ASSERT_NE(frame, nullptr);
  // Saved before the pixel checks, so a picture is there to look at even when one of them fails.
  if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR"))
    frame->SavePNG(std::filesystem::path(dir) / "course_101_powerup.png");
  // The power-up's picture is drawn where it flies, and the indicator's
  // backdrop and icon in the middle of the top.
  const engine::Vector3 at = screenOf(flying);
  // The position is used as a pixel index next, so a boost outside the 1280 pixels of width has to
  // end the test here.
  ASSERT_GT(at.x, 0.f);
  ASSERT_LT(at.x, 1280.f);
  EXPECT_FALSE(IsSky(frame->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y))));
  const auto* rect = indicator->GetGameObject()->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  // The anchored position counts from the middle of the 1280 x 720 screen, so 640 and 360 are
  // added. Screen y grows upwards, as the comparison below also relies on.
  EXPECT_FALSE(IsSky(frame->GetPixel(640, 360 + static_cast<int>(rect->AnchoredPosition().y))));
  // The indicator stays clear of the creature, below it on the screen.
  const engine::Vector3 creature = screenOf(player->GetGameObject());
  // Half the height below the rectangle's centre. For example, a centre at 260 with a height of
  // 100 puts the lower edge at 360 + 260 - 50 = 570, and the creature must then stay below 510.
  const float indicatorBottom = 360.f + rect->AnchoredPosition().y - rect->SizeDelta().y / 2.f;
  EXPECT_LT(creature.y + 60.f, indicatorBottom);
}

}  // namespace
