/*
 * Ends rides of course 101 and checks what the result screen shows, pays and leads to. Each table
 * entry seeds the stored record and the points, has its totals set on the running ride, leaves
 * through the pause popup, and is compared with figures worked out from the same entry. Baselines
 * are read before the scene loads and signals are recorded before the ride ends, so the
 * differences belong to the ride. A second test ends a ride by signal and follows the ride-again
 * button back into the course.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "course_screen_fixture.h"
#include "courses/course_result_entity.h"
#include "framework/simple_int_cache_manager.h"
#include "game_state/food.h"
#include "game_state/sticker_manager.h"
#include "presentation/localisation/loca.h"
#include "quests/assignment_manager.h"

namespace {

using CM = CourseManager;
using G = GlobalDefinitions;

// One ride of course 101 (minimum distance 250) ended through the pause
// popup, and its result screen, tapped at while it counts up.
struct Ride {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold no spaces.
  const char* name;
  int distance, stars, collectibles;
  int storedRecord;  // the course's record before the ride
  bool crossLevel;   // the player stands one point short of level 2
};

class ResultTest : public test::CourseScreenTest, public ::testing::WithParamInterface<Ride> {
 protected:
  // Sums the pool counters of all foods, so a reward is noticed whichever food was drawn.
  int FoodTotal() {
    int total = 0;
    for (const auto& food : CourseResultEntity::FOODS)
      total += pool->Get<std::int32_t>("Game.Player.Food." + std::string(food.field));
    return total;
  }
  int Gems() { return pool->Get<std::int32_t>(G::NS_GEMS); }
  int Points() { return pool->Get<std::int32_t>(G::NS_POINTS); }
  // An absent object reads as an empty text, which fails the comparison instead of crashing; an
  // object that is found must carry a Label.
  std::string Text(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<engine::Label>()->Text() : "";
  }
};

TEST_P(ResultTest, CreditsOnceWhateverIsTappedDuringTheCountUp) {
  const Ride ride = GetParam();
  // The record is the seventh field of the course's entry; it has to be in place before the ride
  // is scored.
  SetStatistics("101:0:0:0:0:0:" + std::to_string(ride.storedRecord) + ":0:0:0");
  const int levelCost = G::PLAYER_LEVEL[1].Cost;
  // One point below the cost, so any ride that earns a point crosses the level.
  if (ride.crossLevel) pool->Set<std::int32_t>(levelCost - 1, G::NS_POINTS);
  const int pointsBefore = Points();
  const int totalPointsBefore = pool->Get<std::int32_t>(G::NS_STAT_POINTS);
  const int stickersBefore = CS::STM()->GetUnlockedNumberOfStickers();
  Load(101);
  auto* result = engine::GameObject::Find("CourseResult")->GetComponent<CourseResultEntity>();
  ASSERT_NE(result, nullptr);
  Record({CM::SIG_SHOW_RESULT, G::SIG_CHANGE_LEVEL, G::SIG_OPEN_POPUP_LEVELUP, G::SIG_OPEN_POPUP_STICKER_FOUND});
  Wait(1.f);
  // Overwrites what the first second of riding gathered; the pause tap follows at once, leaving
  // hardly any frames to add to it.
  controller->SetCurrentDistance(static_cast<float>(ride.distance));
  controller->CollectedStars = static_cast<float>(ride.stars);
  controller->CollectedCollectibles = static_cast<float>(ride.collectibles);

  ASSERT_TRUE(TapNamed("Btn_Pause"));
  ASSERT_TRUE(StepUntil([this] { return Shown("Btn_End") != nullptr; }));
  Wait(0.5f);
  ASSERT_TRUE(TapNamed("Btn_End"));
  ASSERT_TRUE(Answer(true));
  ASSERT_TRUE(StepUntil([this] { return Shown("MainContainer") != nullptr; }));

  // Whole fives pay a gem: 37 stars give 7, and the 2 left over give nothing.
  const int gems = ride.stars / 5;
  // Distance also counts in whole hundreds: 37 stars over 1234 give 37 + 12 = 49 points, and 12
  // stars over 800 with one collectible give 12 + 8 + 10 = 30.
  const int points = ride.stars + ride.distance / 100 + 10 * ride.collectibles;
  // Compared with the bare amount, not a difference, so the player must start without gems.
  EXPECT_EQ(Gems(), gems) << "credited at once";
  EXPECT_EQ(pool->Get<std::int32_t>(G::NS_STAT_GEMS), gems);
  EXPECT_EQ(pool->Get<std::int32_t>(G::NS_STAT_POINTS), totalPointsBefore + points);

  // A child taps all over the screen while it counts up; the buttons are
  // not there yet.
  for (int i = 0; i < 6 && !Shown("Btn_ToMap"); ++i) {
    h.Tap({640, 360});
    h.Tap({470, 160});
    h.Tap({810, 160});
    Wait(0.4f);
  }
  ASSERT_TRUE(StepUntil([this] { return Shown("Btn_ToMap") != nullptr; }, 60 * 6));
  EXPECT_EQ(Text("StarsCount"), std::to_string(ride.stars));
  EXPECT_EQ(Text("GemsCount"), std::to_string(gems));
  EXPECT_EQ(Text("PointsCount"), CS::Loca()->TR("lbl:val:points", {{"VALUE", std::to_string(points)}}));
  EXPECT_EQ(Text("DistanceText"), CS::Loca()->TR("lbl:val:riding:distance", {{"VALUE", std::to_string(ride.distance)}}));
  // Both the record and the minimum must be reached, and equalling is enough: 2000 against 2000
  // counts, 1500 against 2000 does not, and 120 fails the minimum of 250 although no record is
  // stored.
  const bool beaten = ride.distance >= std::max(ride.storedRecord, 250);
  EXPECT_EQ(Shown("NewRecordContainer") != nullptr, beaten);
  EXPECT_EQ(Shown("OldRecordContainer") != nullptr, !beaten);

  // The reward: nothing without the collectible, else one food or one sticker.
  const int foods = FoodTotal();
  // Stickers are measured against the count before the ride, whereas foods are taken as starting
  // from zero.
  const int stickers = CS::STM()->GetUnlockedNumberOfStickers() - stickersBefore;
  if (ride.collectibles == 0) {
    EXPECT_EQ(foods + stickers, 0);
    EXPECT_TRUE(result->CollectibleAsset().empty());
  } else {
    EXPECT_EQ(foods + stickers, 1);
    EXPECT_NE(result->Collectible(), nullptr) << result->CollectibleAsset();
    EXPECT_EQ(CountOf(G::SIG_OPEN_POPUP_STICKER_FOUND), stickers);
  }
  // Either sign will do, the recorded signal or the popup already standing open.
  EXPECT_EQ(CountOf(G::SIG_OPEN_POPUP_LEVELUP) > 0 || (Popups()->OpenPopup() &&
                                                       Popups()->OpenPopup()->Name() == "LevelUpPopup"),
            ride.crossLevel)
      << "the level-up test ran on the points change";

  if (ride.crossLevel) {
    // The level-up popup comes first; answering it pays the new level.
    ASSERT_TRUE(AnswerPopup("Ok"));
    // Waits for the popup to be gone before the buttons beneath it are tapped.
    ASSERT_TRUE(StepUntil([this] { return Popups()->GetState() == PopupsController::Idle; }));
    EXPECT_EQ(pool->Get<std::int32_t>(G::NS_PLAYER_LEVEL), 2);
  }
  // Read after the level-up has paid out, so the repeat check below sees just what a second
  // showing would add.
  const int pointsAfterLevelUp = Points();
  const int gemsAfterLevelUp = Gems();
  // Tapped twice, then the other button: one way out.
  ASSERT_TRUE(TapNamed("Btn_ToMap"));
  // The results of these taps are ignored, because the button may already be gone.
  TapNamed("Btn_ToMap");
  TapNamed("Btn_RideAgain");
  h.Step(10);
  EXPECT_EQ(CountOf(G::SIG_CHANGE_LEVEL), 1);
  EXPECT_EQ(LevelName(), "Map");
  // Shown again, it pays nothing more.
  signals->Dispatch(CM::SIG_SHOW_RESULT);
  // Gives a late second credit time to arrive before the totals are compared.
  Wait(6.f);
  EXPECT_EQ(Gems(), gemsAfterLevelUp);
  EXPECT_EQ(Points(), pointsAfterLevelUp);
  // Left out for the level-crossing ride, whose balance may also have been changed by the
  // level-up; the running total below holds for both.
  if (!ride.crossLevel) {
    EXPECT_EQ(Points(), pointsBefore + points);
  }
  EXPECT_EQ(pool->Get<std::int32_t>(G::NS_STAT_POINTS), totalPointsBefore + points);
  EXPECT_EQ(FoodTotal(), foods);
  EXPECT_EQ(CS::STM()->GetUnlockedNumberOfStickers() - stickersBefore, stickers);
}

// The entries cover a ride below the minimum, uneven star and distance counts, a collectible, a
// record missed, a record equalled and a level crossed.
INSTANTIATE_TEST_SUITE_P(Rides, ResultTest,
                         ::testing::Values(Ride{"Short", 120, 3, 0, 0, false}, Ride{"Counted", 1234, 37, 0, 0, false},
                                           Ride{"Collectible", 800, 12, 1, 0, false},
                                           Ride{"RecordKept", 1500, 10, 0, 2000, false},
                                           Ride{"RecordEqualled", 2000, 5, 0, 2000, false},
                                           Ride{"LevelCrossed", 900, 20, 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ride again: the scoring chose no course, so the result screen chooses the
// same one before the ride scene loads.
class RideAgainTest : public test::CourseScreenTest {};

TEST_F(RideAgainTest, ChoosesTheSameCourseBeforeLoading) {
  Load(101);
  Wait(1.f);
  controller->SetCurrentDistance(300.f);
  // Ends the ride directly, without the pause popup and its question.
  signals->Dispatch(CM::SIG_RIDING_FINISHED);
  // With no course chosen at this point, the 101 found after the tap must have been set again on
  // the way out.
  ASSERT_EQ(cm->CurrentCourseID(), -1);
  ASSERT_TRUE(StepUntil([this] { return Shown("Btn_RideAgain") != nullptr; }, 60 * 8));
  ASSERT_TRUE(TapNamed("Btn_RideAgain"));
  h.Step(2);
  EXPECT_EQ(cm->CurrentCourseID(), 101);
  EXPECT_EQ(LevelName(), "Course");
}

}  // namespace
