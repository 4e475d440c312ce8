/*
 * Runs LevelUpController as a component on a game object in the popup scene and checks when it
 * causes a level-up test. Such a test happens when the component is enabled and whenever the data
 * signal for the points arrives. The cases write level and points into the profile, change the
 * points through the pool and then answer the popups one after another. Level and points move only
 * as the popups are answered, so the final values are read after AnswerAll.
 */
#include "game_state/level_up_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/named_data_pool_int_helper.h"
#include "game_state/player.h"
#include "presentation/popup_scene_fixture.h"
#include "presentation/popups/signal_button_entity.h"

namespace {

using G = GlobalDefinitions;

class LevelUpControllerTest : public test::PopupSceneTest {
 protected:
  // Points to the same record as the pool, so writing through it changes the profile without
  // sending a data signal.
  LevelUpControllerTest() : player(pool->Get<Player>("Game.Player")) {}

  // The table starts with level 1 at index 0, so level 3 is read from row 2 and costs 450.
  static std::int32_t CostOf(std::int32_t level) { return G::PLAYER_LEVEL[static_cast<std::size_t>(level - 1)].Cost; }
  static std::string LevelText(std::int32_t level) { return "Du hast Level " + std::to_string(level) + " erreicht!"; }

  // Answers every popup that opens with "Ok", noting the kind and text of each.
  std::vector<std::string> AnswerAll() {
    std::vector<std::string> shown;
    // Ends when no further popup opens; the limit of ten stops a controller that would keep
    // queueing them.
    while (StepUntilOpen() && shown.size() < 10) {
      // Noted before the tap, since the answer closes the popup.
      shown.push_back(controller->OpenPopup()->Name() + ": " + TextOf(OpenEntity()->Description));
      // Lets the button's debounce time pass, or a tap soon after the previous one would not
      // count.
      h.Step(1, SignalButtonEntity::DEBOUNCE_SECONDS);
      TapButton("Ok");
    }
    return shown;
  }

  std::shared_ptr<Player> player;
};

TEST_F(LevelUpControllerTest, PointsCrossingLevelThresholdsQueueEachLevelUpOnce) {
  struct Case {
    std::string name;
    std::int32_t startLevel;
    std::int32_t points;  // added in one change
    std::int32_t reached;
  };
  // With costs of 450 and 600 the last case adds 1055 points: level 3 leaves 605, level 4 leaves
  // 5. The first case adds 449 and stays one point short.
  const std::vector<Case> cases = {
      {"short of the next level", 2, CostOf(3) - 1, 2},
      {"one threshold", 2, CostOf(3) + 5, 3},
      {"two thresholds", 2, CostOf(3) + CostOf(4) + 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The profile is shared by all cases, so both values are set back before the component exists
    // and tests them.
    player->Progress->Level = c.startLevel;
    player->Progress->AvailablePoints = 0;
    engine::GameObject* object = engine::GameObject::Create("LevelUp");
    object->AddComponent<LevelUpController>();

    NamedDataPoolIntHelper::Add(G::NS_POINTS, c.points);
    NamedDataPoolIntHelper::Add(G::NS_POINTS, 0);  // a second change before the popup is answered
    std::vector<std::string> expected;
    std::int32_t left = c.points;
    // Works out the popups and the remaining points from the table, paying the cost of each level
    // passed.
    for (std::int32_t level = c.startLevel + 1; level <= c.reached; ++level) {
      expected.push_back("LevelUpPopup: " + LevelText(level));
      left -= CostOf(level);
    }
    std::vector<std::string> shown = AnswerAll();
    // Only the level-up popups are compared; sticker popups may stand between them.
    std::erase_if(shown, [](const std::string& s) { return s.rfind("StickerFoundPopup", 0) == 0; });
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(player->Progress->Level, c.reached);
    EXPECT_EQ(player->Progress->AvailablePoints, left);
    // Removes this case's listener, so the next case has a single component reacting to the
    // points.
    engine::Destroy(object);
    h.Step();
  }
}

TEST_F(LevelUpControllerTest, EnablingTestsOnceWithPointsAlreadyEarned) {
  player->Progress->Level = 2;
  // Exactly the cost is enough. No signal follows this direct write, so the popup can come only
  // from the test made on enabling.
  player->Progress->AvailablePoints = CostOf(3);
  engine::GameObject::Create("LevelUp")->AddComponent<LevelUpController>();
  ASSERT_TRUE(StepUntilOpen());
  EXPECT_EQ(TextOf(OpenEntity()->Description), LevelText(3));
}

TEST_F(LevelUpControllerTest, WithoutAProfileNoTestRuns) {
  pool->Set<Player>(nullptr, "Game.Player");
  engine::GameObject* object = engine::GameObject::Create("LevelUp");
  object->AddComponent<LevelUpController>();
  // Cleared after the component was added, so the log shows just what the signal causes.
  log.clear();
  signals->Dispatch("data." + std::string(G::NS_POINTS));
  h.Step();
  EXPECT_EQ(controller->OpenPopup(), nullptr);
  EXPECT_TRUE(log.empty()) << log.front();

  // Disabled, it no longer listens.
  CS::PM()->FillNewPlayer("Mia", 1);
  // Switched off before the points rise. 5000 points are far more than the 200 needed for level 2,
  // so the missing popup shows that the signal went unheard.
  object->SetActive(false);
  // Read from the pool again, because the fixture's pointer still holds the profile that was
  // replaced.
  pool->Get<Player>("Game.Player")->Progress->AvailablePoints = 5000;
  signals->Dispatch("data." + std::string(G::NS_POINTS));
  h.Step();
  EXPECT_EQ(controller->OpenPopup(), nullptr);
}

}  // namespace
