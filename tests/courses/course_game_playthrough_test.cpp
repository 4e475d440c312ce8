#include <gtest/gtest.h>

#include <string>

#include "courses/course_manager.h"
#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player.h"
#include "game_state/player_progress.h"
#include "game_state/savegame_manager.h"
#include "game_state/statistics.h"
#include "framework/simple_int_cache_manager.h"
#include "quests/assignment_manager.h"
#include "scenes/avatar_editor_scene.h"
#include "scenes/course_screens.h"
#include "scenes/hub_scenes.h"
#include "hub/hub_game_fixture.h"

namespace {

using G = GlobalDefinitions;
using AM = AssignmentManager;

// From a new profile to a finished ride of course 101 and its result, only
// through taps and typing; the profile saved on disk then holds what the
// result screen credited.
class CourseGamePlaythroughTest : public test::HubGameTest {};

TEST_F(CourseGamePlaythroughTest, ANewPlayerRidesCourse101ToTheEndAndTheSaveHoldsTheCredits) {
  StartGame();
  ASSERT_NO_FATAL_FAILURE(MakeNewProfile("Mia"));
  // The stable opens with the throne room's first visit.
  Tap("Spot_Thronraum");
  ASSERT_TRUE(WaitForScene("Thronraum"));
  Tap("Btn_Map");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
  Tap("Spot_Reitwesenbox");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kStableScene)));
  ASSERT_NO_FATAL_FAILURE(MakeCreatureInStable("Luna"));
  const int gemsBefore = Int(G::NS_GEMS);
  const int pointsBefore = Int(G::NS_POINTS);

  // The pre-ride screen offers Luna; the ride starts with her.
  Tap("Spot_Zauberwaldstrecke");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kPreRideScene)));
  ASSERT_NE(Shown("Btn_StartRiding"), nullptr);
  EXPECT_EQ(CS::CRM()->CurrentCreatureBox(), 1);
  Tap("Btn_StartRiding");
  ASSERT_TRUE(WaitForScene("Course"));
  // No taps: the obstacles take the hearts, the last one ends the ride.
  ASSERT_TRUE(StepUntil([] { return Shown("Btn_ToMap") != nullptr; }, 60 * 120)) << "the result screen";
  const int gems = CS::SICM()->Get(std::string(AM::SICM_COURSE_GEMS));
  const int points = CS::SICM()->Get(std::string(AM::SICM_COURSE_POINTS));
  const int distance = CS::SICM()->Get(std::string(AM::SICM_COURSE_DISTANCE));
  ASSERT_GT(distance, 0);
  EXPECT_EQ(Int(G::NS_GEMS), gemsBefore + gems);
  EXPECT_EQ(Int(G::NS_POINTS), pointsBefore + points);
  h.Step(30);
  Tap("Btn_ToMap");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));

  // What the scene change saved, read back from the file.
  const std::int32_t slot = Int(G::NS_SAVEGAME_SLOT);
  std::shared_ptr<Player> saved = CS::SGM()->Load(slot);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Progress->Gems, gemsBefore + gems);
  EXPECT_EQ(saved->Progress->AvailablePoints, pointsBefore + points);
  const std::string stats = saved->PlayerStatistics->CourseStatistics.value_or("");
  const std::string entry = stats.substr(0, stats.find('|'));
  // Course 101's first ride: the sums, the counted ride, the record and the
  // last ride are this ride.
  const int stars = CS::SICM()->Get(std::string(AM::SICM_COURSE_STARS));
  const int counted = CS::SICM()->Get(std::string(AM::SICM_COURSE_COUNTED));
  const std::string ride = std::to_string(distance) + ":" + std::to_string(stars) + ":" + std::to_string(gems) + ":" +
                           std::to_string(points);
  EXPECT_EQ(entry, "101:" + ride + ":" + std::to_string(counted) + ":" + std::to_string(distance) + ":" +
                       std::to_string(stars) + ":" + std::to_string(gems) + ":" + std::to_string(points));
}

}  // namespace
