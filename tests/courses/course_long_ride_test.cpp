#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "course_ride_fixture.h"
#include "courses/course_hearts_entity.h"
#include "courses/course_result_entity.h"
#include "courses/course_section_entity.h"
#include "courses/course_track.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "framework/logger_default_impl.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr int kRideFrames = 2 * kFramesPerMinute;

// A child's finger on the play area: a fixed, seeded pattern of short taps,
// held presses and double taps with pauses of a fifth of a second to a
// second and a half between them. It decides for each frame whether the
// finger is down; nothing in it looks at the ride.
class Tapper {
 public:
  Tapper(std::uint32_t seed, int frames) : _down(static_cast<std::size_t>(frames), false) {
    std::mt19937 rng(seed);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int frame = between(30, 60);
    while (frame < frames) {
      const int kind = between(0, 9);
      if (kind < 4) {
        Press(frame, between(2, 6));  // a tap
      } else if (kind < 7) {
        Press(frame, between(10, 40));  // a hold
      } else {
        // A double tap: the second press comes well within a quarter of a
        // second of the first.
        Press(frame, 3);
        Press(frame + 7, 3);
        frame += 7;
      }
      frame += between(12, 90);
    }
  }
  bool Down(int frame) const { return _down[static_cast<std::size_t>(frame)]; }

 private:
  void Press(int from, int length) {
    for (int f = from; f < from + length && f < static_cast<int>(_down.size()); ++f)
      _down[static_cast<std::size_t>(f)] = true;
  }
  std::vector<bool> _down;
};

// A scene object with its behaviours and everything below it.
std::size_t ObjectsIn(const engine::GameObject* o) {
  if (!o) return 0;
  std::size_t n = 1 + o->ComponentCount();
  for (std::size_t i = 0; i < o->ChildCount(); ++i) n += ObjectsIn(o->Child(i));
  return n;
}

// What the ride holds in memory at one moment.
struct Held {
  std::size_t sections = 0;   // live track sections, all layers
  std::size_t others = 0;     // live scene objects and behaviours outside them
  std::size_t resources = 0;  // cached texts and decoded resources
  int samples = 0;

  void Take(const Held& now) {
    sections = std::max(sections, now.sections);
    others = std::max(others, now.others);
    resources = std::max(resources, now.resources);
    ++samples;
  }
};

// What a two-minute ride came to.
struct RideRecord {
  // The first frame whose track or camera was wrong, and what was wrong.
  int trackFaultAt = -1;
  std::string trackFault;
  // The peaks of what was held over the second half of each minute while
  // the ride ran: a single frame depends on which sections are in view, a
  // peak that climbs from one minute to the next is a leak.
  Held peak[2];
  // Once the ride has ended: what was held ten seconds after the end (the
  // result screen has counted up and its popups are up by then) and at the
  // last frame.
  Held settled, last;
  // The frame the ride ended at (the last heart lost); -1 for none.
  int endedAt = -1;
  // The first frame from which the ride's distance stopped growing for
  // three seconds (not counting the slow-down of a hit), and where the
  // creature stood.
  int standstillFrom = -1;
  float standstillDistance = 0.f;
  engine::Vector3 standstillAt;
  int dashes = 0;
  std::vector<std::string> consoleErrors;
  std::vector<std::string> loggerErrors;
};

// Two minutes of a real ride of each course, steered only through the
// engine's input as a child would, with the most hearts a profile can have
// (five: the upgrade buys more, the ride shows five).
//
// With the obstacles in place the blind finger may lose the last heart
// (the flying extra hearts can make up for some): the ride must then end
// the proper way, scored and with the result screen, and the scene goes on
// running quietly behind it (the finger lifts once the ride has ended, so
// no tap lands on the result screen's buttons). With the obstacles
// switched off as they appear (the track's top and bottom still cost
// hearts in the air and in water) the ride lasts the two minutes. Each
// ride prints which way it went.
struct LongRideCase {
  int course;
  bool obstacles;
};

std::string CaseName(const ::testing::TestParamInfo<LongRideCase>& info) {
  return std::to_string(info.param.course) + (info.param.obstacles ? "_WithObstacles" : "_Free");
}

class LongRideTest : public test::RideTest, public ::testing::WithParamInterface<LongRideCase> {
 protected:
  LongRideTest() {
    // The one error line a sound ride writes: running into a platform's
    // side reports "Stopping".
    engine::Console::SetPrinter([this](const engine::ConsoleEntry& e) {
      if (e.level == engine::ConsoleLevel::Error && e.text != "Stopping") ride.consoleErrors.push_back(e.text);
    });
    // A popup takes all its keys from the caches, and the caches report
    // each one its caller did not write (the level-up and sticker popups
    // after a scored ride write only some).
    static_cast<LoggerDefaultImpl*>(CS::LogSvc())->SetTap([this](int level, const std::string& message) {
      const bool untakenPopupKey = (message.starts_with("SimpleStringCacheManager: Key Global.Popup.") ||
                                    message.starts_with("SimpleIntCacheManager: Key Global.Popup.")) &&
                                   message.ends_with(" not found!!!!");
      if (level <= 1 && !untakenPopupKey) ride.loggerErrors.push_back(message);
    });
  }
  ~LongRideTest() override {
    engine::Console::SetPrinter(nullptr);
    if (auto* logger = static_cast<LoggerDefaultImpl*>(CS::LogSvc())) logger->SetTap(nullptr);
  }

  // Loads the case's course with five hearts and rides it for two minutes.
  void RideTwoMinutes() {
    const LongRideCase c = GetParam();
    pool->Set<std::int32_t>(3, "Game.Player.Progress.StartingLivesLevel");
    Load(c.course, c.obstacles);
    ASSERT_EQ(player->HeartsEntity->BrightHearts(), 5);
    result = engine::GameObject::Find("CourseResult")->GetComponent<CourseResultEntity>();
    ASSERT_NE(result, nullptr);
    // How far the ground must reach ahead of the creature: to the right
    // edge of the screen, as it stands at the start.
    const float reach = ScreenRightX() - CreatureX();
    ASSERT_GT(reach, 10.f);

    const Tapper tapper(static_cast<std::uint32_t>(c.course), kRideFrames);
    auto& input = h.Engine().GetInput();
    input.FeedMousePosition(kPlayArea);
    // A standstill: the distance grows by less than a unit in three seconds.
    constexpr int kLongestStandstill = 3 * 60;
    float progressDistance = 0.f;
    int progressFrame = 0;
    float lastDashTo = controller->DashToDist;
    bool down = false;
    for (int frame = 0; frame < kRideFrames; ++frame) {
      const bool wanted = ride.endedAt < 0 && tapper.Down(frame);
      if (wanted != down) {
        down = wanted;
        input.FeedMouseButton(0, down);
      }
      if (!c.obstacles)
        for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
      h.Step();

      if (controller->DashToDist != lastDashTo && controller->DashToDist > 0.f) ++ride.dashes;
      lastDashTo = controller->DashToDist;
      if (controller->State == ECourseState::game_over) {
        if (ride.endedAt < 0) ride.endedAt = frame;
      } else {
        if (ride.trackFaultAt < 0) CheckTrack(frame, reach);
        if (controller->State == ECourseState::object_hit || controller->CurrentDistance() >= progressDistance + 1.f) {
          progressDistance = controller->CurrentDistance();
          progressFrame = frame;
        } else if (ride.standstillFrom < 0 && frame - progressFrame > kLongestStandstill) {
          ride.standstillFrom = progressFrame;
          ride.standstillDistance = progressDistance;
          ride.standstillAt = player->GetTransform().Position();
        }
      }
      if (ride.endedAt < 0 && frame % kFramesPerMinute >= kFramesPerMinute / 2)
        ride.peak[frame / kFramesPerMinute].Take(Now());
      if (ride.endedAt >= 0 && frame == ride.endedAt + 10 * 60) ride.settled.Take(Now());
      if (ride.endedAt >= 0 && frame == kRideFrames - 1) ride.last.Take(Now());
    }
    if (ride.endedAt < 0)
      std::printf("course %d: rode the full two minutes, %.0f units\n", c.course, controller->CurrentDistance());
    else
      std::printf("course %d: the last heart went after %.1f s, %.0f units\n", c.course, ride.endedAt / 60.f,
                  controller->CurrentDistance());
  }

  // Every layer has sections, no more than it is filled up to; the ground
  // reaches past the right edge of the screen; the camera shows the
  // creature.
  void CheckTrack(int frame, float reach) {
    CourseTrack& track = controller->Track();
    std::string fault;
    for (int layer = 0; layer < 4 && fault.empty(); ++layer) {
      const std::size_t n = track.LayerSections(layer).size();
      if (n == 0 || n > static_cast<std::size_t>(controller->PrefillWithHowManySections))
        fault = "layer " + std::to_string(layer) + " has " + std::to_string(n) + " sections";
    }
    const float x = CreatureX();
    if (fault.empty()) {
      const CourseSectionEntity* last = track.LayerSections(1).back().Get();
      if (!last) {
        fault = "the last ground section is gone";
      } else if (last->RightConnector.Get()->GetTransform().Position().x < x + reach) {
        fault = "the ground ends before the right edge of the screen";
      } else if (x > ScreenRightX() || x < ScreenLeftX()) {
        fault = "the creature is off screen";
      }
    }
    if (!fault.empty()) {
      ride.trackFaultAt = frame;
      ride.trackFault = fault;
    }
  }

  Held Now() const {
    Held held;
    std::size_t inSections = 0;
    for (int layer = 0; layer < 4; ++layer)
      for (const auto& section : controller->Track().LayerSections(layer)) {
        ++held.sections;
        inSections += ObjectsIn(section->GetGameObject());
      }
    held.others = engine::ObjectSlots::LiveCount() - inSections;
    held.resources = engine::Assets().CachedCount();
    return held;
  }
  float CreatureX() const { return player->GetTransform().Position().x; }
  static float ScreenRightX() { return engine::Camera::Main()->ViewportToWorldPoint({1.f, 0.5f, 0.f}).x; }
  static float ScreenLeftX() { return engine::Camera::Main()->ViewportToWorldPoint({0.f, 0.5f, 0.f}).x; }
  static bool Shown(const engine::Handle<engine::GameObject>& o) { return o.Get() && o->ActiveInHierarchy(); }

  RideRecord ride;
  CourseResultEntity* result = nullptr;
};

TEST_P(LongRideTest, TwoMinutesOfTappingRideOnWithTheTrackAheadWithoutErrorsOrGrowth) {
  ASSERT_NO_FATAL_FAILURE(RideTwoMinutes());
  EXPECT_EQ(ride.trackFaultAt, -1) << ride.trackFault << " at frame " << ride.trackFaultAt;
  // Nothing holds the creature but a hit: not a platform's side, not a
  // power-up.
  EXPECT_EQ(ride.standstillFrom, -1) << "from " << ride.standstillFrom / 60.f << " s at distance "
                                     << ride.standstillDistance << ", at (" << ride.standstillAt.x << ", "
                                     << ride.standstillAt.y << ")";
  if (!GetParam().obstacles) {
    EXPECT_GT(controller->CurrentDistance(), 500.f);
  }
  if (ride.endedAt < 0) {
    EXPECT_FALSE(result->Credited());
    EXPECT_FALSE(Shown(result->MainContainer));
  } else {
    EXPECT_TRUE(GetParam().obstacles) << "without obstacles no heart should go";
    EXPECT_EQ(player->HeartsEntity->BrightHearts(), 0);
    EXPECT_TRUE(result->Credited()) << "the ride was scored";
    EXPECT_TRUE(Shown(result->MainContainer));
    EXPECT_TRUE(Shown(result->ButtonContainer)) << "the count-up is over and the way on is offered";
  }
  if (controller->DashAllowed) {
    EXPECT_GT(ride.dashes, 0) << "double taps dash";
  } else {
    EXPECT_EQ(ride.dashes, 0) << "double taps only jump where dashing is not allowed";
  }

  EXPECT_TRUE(ride.consoleErrors.empty())
      << ride.consoleErrors.size() << " console errors, the first: " << ride.consoleErrors.front();
  EXPECT_TRUE(ride.loggerErrors.empty())
      << ride.loggerErrors.size() << " logged errors, the first: " << ride.loggerErrors.front();

  // Sections come and go; the objects outside them (the creature, the HUD,
  // the screens, the flying power-ups, the loaded templates) stay as they
  // are, and nothing more is loaded once every template has been seen. The
  // bounds leave room for a pickup's sparkle or a power-up's effect that
  // happens to run at the one moment and not at the other.
  const Held* peak = ride.peak;
  if (peak[0].samples > 0 && peak[1].samples > 0) {
    EXPECT_LE(peak[1].sections, peak[0].sections);
    EXPECT_LE(peak[1].others, peak[0].others + 4) << "minute one peaked at " << peak[0].others
                                                  << " objects outside the track, minute two at " << peak[1].others;
    EXPECT_LE(peak[1].resources, peak[0].resources + 2)
        << "minute one peaked at " << peak[0].resources << " cached resources, minute two at " << peak[1].resources;
  }
  // Behind the result screen the scene stands still.
  if (ride.settled.samples > 0 && ride.last.samples > 0) {
    EXPECT_EQ(ride.last.others, ride.settled.others);
    EXPECT_EQ(ride.last.resources, ride.settled.resources);
  }
}

INSTANTIATE_TEST_SUITE_P(SixCourses, LongRideTest,
                         ::testing::Values(LongRideCase{101, true}, LongRideCase{102, true}, LongRideCase{201, true},
                                           LongRideCase{202, true}, LongRideCase{301, true}, LongRideCase{302, true},
                                           LongRideCase{101, false}, LongRideCase{102, false},
                                           LongRideCase{201, false}, LongRideCase{202, false},
                                           LongRideCase{301, false}, LongRideCase{302, false}),
                         CaseName);

}  // namespace
