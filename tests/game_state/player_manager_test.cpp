/*
 * Tests PlayerManager against the real pool, sticker manager and popup scene: the values of a new
 * profile, power-up values, the level-up test and the steps after the opening dialog and tutorial.
 * A level-up test compares the points with the level table and queues popups that carry the
 * changes as text; points, gems and level change when the popup is answered, while a sticker is
 * unlocked at once. The tests therefore check the state before and after tapping the button. Many
 * write straight into the record through the fixture's pointer, which sends no data signal, and
 * call the manager themselves.
 */
#include "game_state/player_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/appearance_item.h"
#include "creatures/player_appearance.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/record.h"
#include "game_state/i_popup_queue.h"
#include "game_state/player.h"
#include "game_state/sticker_manager.h"
#include "presentation/popup_scene_fixture.h"
#include "presentation/popups/signal_button_entity.h"

namespace {

using G = GlobalDefinitions;

// Goods state -> how many fields of the record hold it.
template <class R>
std::map<std::int32_t, int> StateCounts(const R& record) {
  // The record may hold only 32-bit integer fields, since the result of every field read is
  // dereferenced. States that no field holds have no entry in the map.
  std::map<std::int32_t, int> counts;
  for (const FieldInfo& field : RecordTypeOf<R>().Fields()) ++counts[*field.Get<std::int32_t>(&record)];
  return counts;
}

class PlayerManagerTest : public test::PopupSceneTest {
 protected:
  // The manager belongs to CS, while the player is shared with the pool.
  PlayerManagerTest() : pm(CS::PM()), player(pool->Get<Player>("Game.Player")) {}

  // Writes the level and points straight into the record (no signals).
  void SetProgress(std::int32_t level, std::int32_t points) {
    player->Progress->Level = level;
    player->Progress->AvailablePoints = points;
  }
  // The placeholder lets a comparison fail with a readable text when no popup is open.
  std::string OpenKind() const { return controller->OpenPopup() ? controller->OpenPopup()->Name() : "<none>"; }
  LocationStatistics& Place(std::string_view name) {
    // Looks the place up by field name, so the name must match a field of PlaceStatistics exactly.
    // The reference returned points into the player's own record, and writing to it changes the
    // profile.
    const FieldInfo* field = RecordTypeOf<PlaceStatistics>().FindField(name);
    return *field->GetRecord(player->PlayerStatistics->Places.get()).As<LocationStatistics>();
  }

  PlayerManager* pm;
  std::shared_ptr<Player> player;
};

TEST_F(PlayerManagerTest, ANewPlayerHasEveryDefaultValue) {
  ASSERT_NE(player, nullptr);
  struct Value {
    std::string key;
    std::int32_t expected;
  };
  // Read through the pool by dotted key, so this also checks that each path leads to its field.
  const std::vector<Value> ints = {
      {"Game.Player.SavegameSlot", 1},
      {"Game.Player.SelectedItemID", 0},
      {"Game.Player.SearchSticker", -1},
      {"Game.Player.InitialDialogDone", 0},
      {"Game.Player.TutorialDone", 0},
      {"Game.Player.Progress.Level", 1},
      {"Game.Player.Progress.AvailablePoints", 0},
      {"Game.Player.Progress.Gems", 0},
      {"Game.Player.Progress.PowerupLevelHeadStart", 1},
      {"Game.Player.Progress.PowerupLevelBoost", 0},
      {"Game.Player.Stable.CurrentBox", -1},
      {"Game.Player.Assignments.AssignmentID01", -1},
      {"Game.Player.Assignments.AssignmentID08", -1},
      {"Game.Player.Assignments.AssignmentID08_Done", 0},
      {"Game.Player.CurrentAssignment.ID", -1},
      {"Game.Player.CurrentAssignment.StepIndex", -1},
      {"Game.Player.CurrentAssignment.StepData", -1},
      {"Game.Player.CurrentAssignment.Gestalt01", 16},
      {"Game.Player.CurrentAssignment.Gestalt02", 0},
      {"Game.Player.Food.Pilze", 0},
      {"Game.Player.PlayerStatistics.Creature.Baught", 0},
  };
  for (const Value& v : ints) EXPECT_EQ(PoolInt(v.key), v.expected) << v.key;
  EXPECT_EQ(player->Name, "Mia");
  EXPECT_EQ(player->PlayerStatistics->StickerStatistics, "1:2");
  EXPECT_EQ(player->PlayerStatistics->AssignmentStatistics, std::optional<std::string>(""));
  EXPECT_EQ(player->PlayerStatistics->CourseStatistics,
            "101:0:0:0:0:0:0:0:0:0|102:0:0:0:0:0:0:0:0:0|201:0:0:0:0:0:0:0:0:0|202:0:0:0:0:0:0:0:0:0|"
            "301:0:0:0:0:0:0:0:0:0|302:0:0:0:0:0:0:0:0:0");
  EXPECT_FLOAT_EQ(player->Settings->Audio->MusicVolume, 0.6f);
  EXPECT_FLOAT_EQ(player->Settings->Audio->DialogVolume, 1.0f);
  EXPECT_TRUE(player->Stable->Box1 && player->Stable->Box2 && player->Stable->Box3);
  EXPECT_FALSE(player->Stable->Box1->Creature);
  EXPECT_FALSE(player->Stable->Box4);
  EXPECT_FALSE(player->CurrentCreature);
  ASSERT_TRUE(player->PlayerStatistics->FoodUsed && player->PlayerStatistics->ItemsUsed &&
              player->PlayerStatistics->Avatar);

  // Asset, material, three colours per part, in the record's part order.
  const std::vector<std::vector<std::int32_t>> parts = {
      {1, 1, 4, 4, 4},   {2, 1, 4, 4, 4},   {5, 1, 24, 2, 13}, {19, 1, 24, 2, 13}, {42, 1, 24, 2, 13},
      {0, 1, 24, 2, 13}, {0, 1, 24, 2, 13}, {0, 1, 24, 2, 13}, {8, 1, 24, 2, 13},
  };
  // The fields come in the order of the record, and the list above follows it; moving a part in
  // the record means moving its row.
  const auto& fields = RecordTypeOf<PlayerAppearance>().Fields();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto part = fields[i].GetRecord(player->Appearance.get()).As<AppearanceItem>();
    // Stops before the part is read through a null pointer.
    ASSERT_NE(part, nullptr) << fields[i].Name();
    EXPECT_EQ((std::vector<std::int32_t>{part->Asset, part->MaterialConfig, part->Color1, part->Color2, part->Color3}),
              parts[i])
        << fields[i].Name();
  }
  EXPECT_EQ(player->Appearance->InitiallyConfigured, 0);
}

TEST_F(PlayerManagerTest, ANewPlayersGoodsAndPlacesAreAsListedAndTheLockedGoodsAreTheStickerGoods) {
  // State 0 is a good that can be neither used nor bought yet. The counts add up to the number of
  // fields, 16 + 18 + 40 = 74 for the clothes, so a good added to the record needs a changed count
  // here.
  EXPECT_EQ(StateCounts(*player->Clothes), (std::map<std::int32_t, int>{{0, 16}, {1, 18}, {2, 40}}));
  EXPECT_EQ(StateCounts(*player->CreatureItems), (std::map<std::int32_t, int>{{0, 17}, {1, 21}, {2, 39}}));
  EXPECT_EQ(player->Clothes->Haare1, 1);
  EXPECT_EQ(player->CreatureItems->Kopfschmuck3, 2);

  // Collects every place that is not locked, so one opened by mistake fails the comparison as
  // surely as one left closed.
  std::map<std::string, std::int32_t> open;
  for (const FieldInfo& field : RecordTypeOf<PlaceStatistics>().Fields()) {
    LocationStatistics& place = Place(field.Name());
    EXPECT_EQ(place.Visited + place.CurrentRecord, 0);
    if (place.Unlocked != 0) open[std::string(field.Name())] = place.Unlocked;
  }
  EXPECT_EQ(open, (std::map<std::string, std::int32_t>{{"Map", 2}, {"Thronraum", 2}, {"Total", 2}}));

  // Every good a new player can neither use nor buy comes with a sticker.
  CS::STM()->DEBUG_UnlockStickers();
  // No good left in state 0 means that every locked one belongs to some sticker.
  EXPECT_EQ(StateCounts(*player->Clothes).count(0), 0u);
  EXPECT_EQ(StateCounts(*player->CreatureItems).count(0), 0u);
}

TEST_F(PlayerManagerTest, PowerUpsAnswerTheirTablesAndClampLevelsOutsideThem) {
  // A new player has the head start at level 1, which gives 300; the other five values are the
  // first rows of their tables.
  EXPECT_EQ((std::vector<std::int32_t>{pm->BoostValue(), pm->StarMagnetValue(), pm->SpringValue(), pm->ArrowValue(),
                                       pm->StartingLivesValue(), pm->HeadStartValue()}),
            (std::vector<std::int32_t>{3, 3, 5, 3, 2, 300}));
  struct Case {
    std::int32_t level;
    std::int32_t value, next, cost;
  };
  // The level is limited to 0 to 10 before the next row is taken. Level -3 counts as 0, so its
  // next value is row 1 with 300. Level 14 counts as 10, where the next value stays at the last
  // row's 2000 and the cost is still 50.
  const std::vector<Case> headStart = {
      {1, 300, 400, 50}, {9, 1500, 2000, 50}, {10, 2000, 2000, 50}, {14, 2000, 2000, 50}, {-3, 0, 300, 50},
  };
  for (const Case& c : headStart) {
    player->Progress->PowerupLevelHeadStart = c.level;
    EXPECT_EQ(
        (std::vector<std::int32_t>{pm->HeadStartValue(), pm->Next_HeadStartValue(), pm->Cost_NextHeadStartValue()}),
        (std::vector<std::int32_t>{c.value, c.next, c.cost}))
        << "head-start level " << c.level;
  }
  player->Progress->PowerupLevelArrow = 0;
  EXPECT_EQ(pm->Next_ArrowValue(), 4);
  EXPECT_EQ(pm->Cost_NextArrowValue(), 50);
  // One past the last row, so the answer is the value of row 10.
  player->Progress->StartingLivesLevel = 11;
  EXPECT_EQ(pm->StartingLivesValue(), 12);
}

TEST_F(PlayerManagerTest, PointsToTheNextLevelComeFromTheLevelTable) {
  // The current level serves as index, which gives the row of the next level: level 4 reads row 4,
  // where level 5 costs 600. From level 100 on, the closing row with 1000 answers.
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
      {1, 200}, {4, 600}, {99, 1000}, {100, 1000}, {150, 1000}};
  for (auto [level, points] : cases) {
    player->Progress->Level = level;
    EXPECT_EQ(pm->GetPointsToNextLevel(), points) << "at level " << level;
  }
}

TEST_F(PlayerManagerTest, TestLevelUpQueuesNothingBeforeThePointsReachTheNextLevel) {
  // Level 5 costs 600, so 450 points are too few and its sticker 99 must stay locked as well.
  SetProgress(4, 450);
  pm->TestLevelUp();
  EXPECT_EQ(controller->OpenPopup(), nullptr);
  EXPECT_FALSE(CS::STM()->IsUnlocked(99));
}

TEST_F(PlayerManagerTest, ALevelWithAStickerQueuesBothPopupsAndUnlocksTheStickerAtOnce) {
  // Exactly the cost of level 5, a level that brings a sticker.
  SetProgress(4, 600);
  pm->TestLevelUp();

  ASSERT_EQ(OpenKind(), "LevelUpPopup");
  PopupEntity* levelUp = OpenEntity();
  EXPECT_EQ(TextOf(levelUp->Description), "Du hast Level 5 erreicht!");
  EXPECT_EQ(TextOf(levelUp->Amount), "20");
  // Pairs of key and amount joined by colons, applied on the answer: the cost is taken from the
  // points, and the gems go to the balance and to the running total.
  EXPECT_EQ(levelUp->AddValues(),
            "Game.Player.Progress.AvailablePoints:-600:Game.Player.Progress.Gems:20:"
            "Game.Player.PlayerStatistics.GemsTotal:20");
  // The level is set to a fixed number rather than raised by one.
  EXPECT_EQ(levelUp->SetValues(), "Game.Player.Progress.Level:5");
  ASSERT_NE(levelUp->StickerObject(), nullptr);
  EXPECT_EQ(levelUp->StickerObject()->Name(), "Sticker099");
  EXPECT_TRUE(CS::STM()->IsUnlocked(99)) << "before the popup is answered";
  // The record keeps the old level until the popup is answered, although the sticker is already
  // unlocked.
  EXPECT_EQ(player->Progress->Level, 4);

  // The level-up popup is open and no longer in the queue, so the one entry left is the sticker
  // popup.
  ASSERT_EQ(controller->QueuedPopups().size(), 1u);
  const PopupConfigEntry& found = controller->QueuedPopups()[0];
  EXPECT_EQ(found._PopupSignal, G::SIG_OPEN_POPUP_STICKER_FOUND);
  EXPECT_EQ(found._Title, CS::TR("lbl:sticker:found:title"));
  EXPECT_NE(found._Text.find(CS::TR("sticker:title:99")), std::string::npos) << found._Text;
  EXPECT_EQ(found._StickerID, "99");
}

TEST_F(PlayerManagerTest, LevelsAbove100UseTheClosingRow) {
  // Level 100 has no row for a next level, so the closing row supplies the cost of 1000, the 20
  // gems and no sticker.
  SetProgress(100, 1000);
  pm->TestLevelUp();
  ASSERT_EQ(OpenKind(), "LevelUpPopup");
  EXPECT_EQ(TextOf(OpenEntity()->Description), "Du hast Level 100+ erreicht!");
  EXPECT_EQ(OpenEntity()->StickerObject(), nullptr);
  EXPECT_TRUE(controller->QueuedPopups().empty());
  // The popup has to finish opening before its button can be tapped.
  ASSERT_TRUE(StepUntilOpen());
  TapButton("Ok");
  // The level counts on to 101; the closing row's own level of -1 is not written. The points are
  // 1000 - 1000 = 0.
  EXPECT_EQ((std::vector<std::int32_t>{player->Progress->Level, player->Progress->AvailablePoints,
                                       player->Progress->Gems, player->PlayerStatistics->GemsTotal}),
            (std::vector<std::int32_t>{101, 0, 20, 20}));
}

TEST_F(PlayerManagerTest, WithoutAPopupControllerTheTestLogsAndChangesNothing) {
  // Enough points for level 2, so nothing but the missing controller holds the popup back.
  SetProgress(1, 500);
  // The manager finds the popup queue by tag; with this object gone there is none.
  engine::Destroy(controller->GetGameObject());
  log.clear();
  pm->TestLevelUp();
  EXPECT_EQ(log, (std::vector<std::string>{"PlayerManager: PopupsController not found!"}));

  // An object with the tag but without the component takes the second error path, which has its
  // own message.
  engine::GameObject::Create("Tagged")->SetTag(std::string(IPopupQueue::TAG));
  log.clear();
  pm->TestLevelUp();
  EXPECT_EQ(log, (std::vector<std::string>{"PlayerManager: No PopupsController on tagged gameobject!"}));
  EXPECT_EQ(strings->Get(std::string(G::SSCM_POPUP_TEXT)), "") << "no popup written";
}

TEST_F(PlayerManagerTest, AQueuedPopupThatStillChangesThePointsHoldsTheTestBack) {
  SetProgress(1, 500);
  // The popup's values are put into the string store first, because the controller builds its
  // queue entry from them when told that the task has finished.
  strings->AddSet(std::string(G::SSCM_POPUP_ADD_VALUE_PAIRS), std::string(G::NS_POINTS) + ":50");
  strings->AddSet(std::string(G::SSCM_POPUP_SET_VALUE_PAIRS), "Game.Player.Assignments.DailyGoalReached:1");
  controller->OnCacheTaskFinished();
  // 500 points would reach level 2, but a waiting popup will still change them, so the test must
  // not decide yet. The queue keeps its single entry.
  pm->TestLevelUp();
  EXPECT_EQ(controller->QueuedPopups().size(), 1u);
  EXPECT_EQ(controller->OpenPopup(), nullptr);
}

// Fault: with the level-up popup on screen its points are not yet paid, and
// a second test took the same level again (paying gems and queueing popups
// twice).
TEST_F(PlayerManagerTest, AnOpenUnansweredLevelUpPopupIsNotQueuedASecondTime) {
  // 100 points more than level 5 costs, so that a remainder is left after paying.
  SetProgress(4, 700);
  pm->TestLevelUp();
  ASSERT_EQ(OpenKind(), "LevelUpPopup");
  // Tried again right after queueing and once more when the popup is fully open, since the points
  // are unpaid in both states.
  pm->TestLevelUp();
  ASSERT_TRUE(StepUntilOpen());
  pm->TestLevelUp();
  EXPECT_EQ(controller->QueuedPopups().size(), 1u) << "only the sticker-found popup waits";

  TapButton("Ok");
  EXPECT_EQ(player->Progress->Level, 5);
  EXPECT_EQ(player->Progress->AvailablePoints, 100);
  pm->TestLevelUp();  // 100 points do not make level 6
  ASSERT_TRUE(StepUntilOpen());
  EXPECT_EQ(OpenKind(), "StickerFoundPopup");
  TapButton("Ok");
  ASSERT_TRUE(StepUntilIdle());
  // Gems for one level only; a level queued twice would give 40.
  EXPECT_EQ(player->Progress->Gems, 20);
}

// A points change drives the test (as the level-up behaviour does); each
// answered level-up popup pays and triggers the next test, one level at a
// time, while the points last.
TEST_F(PlayerManagerTest, APointsChangeLevelsUpOneAnsweredPopupAtATimeAndPaysEachLevelOnce) {
  Listen("data." + std::string(G::NS_POINTS), [this] { pm->TestLevelUp(); });
  // Sets the start without a signal, so the listener first runs on the addition below.
  SetProgress(4, 0);
  // The costs of levels 5, 6 and 7 in one change, 2400 points.
  NamedDataPoolIntHelper::Add(G::NS_POINTS, 600 + 800 + 1000);

  std::vector<std::string> shown;
  while (StepUntilOpen()) {
    shown.push_back(OpenKind() + (OpenEntity()->Description ? ": " + TextOf(OpenEntity()->Description) : ""));
    if (shown.size() == 1) {
      // Runs the level-up test through the listener; the queue must still hold just the sticker
      // popup.
      NamedDataPoolIntHelper::Add(G::NS_POINTS, 10);  // more points while level 5 is still unpaid
      EXPECT_EQ(controller->QueuedPopups().size(), 1u);
    }
    h.Step(1, SignalButtonEntity::DEBOUNCE_SECONDS);  // the same button answered the last level
    TapButton("Ok");
    // Ends the loop if popups keep coming, so a mistake fails the comparison instead of hanging.
    if (shown.size() > 8) break;
  }
  const std::string foundText = "Du hast den Sticker \u201e" + CS::TR("sticker:title:99") + "\u201c gefunden!";
  // The sticker popup was queued together with level 5, so it comes before level 6, which is
  // queued only once level 5 has been paid.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "LevelUpPopup: Du hast Level 5 erreicht!",
                       "StickerFoundPopup: " + foundText,
                       "LevelUpPopup: Du hast Level 6 erreicht!",
                       "LevelUpPopup: Du hast Level 7 erreicht!",
                   }));
  // 2400 + 10 - 600 - 800 - 1000 leaves 10 points, and three levels at 20 gems make 60.
  EXPECT_EQ((std::vector<std::int32_t>{player->Progress->Level, player->Progress->AvailablePoints,
                                       player->Progress->Gems, player->PlayerStatistics->GemsTotal}),
            (std::vector<std::int32_t>{7, 10, 60, 60}));
  // The new sticker is appended to the two a new player owns.
  EXPECT_EQ(player->PlayerStatistics->StickerStatistics, "1:2:99");
}

TEST_F(PlayerManagerTest, AddLevelRaisesThePointsWithoutSignalsAndRunsTheTest) {
  // Level 2 costs 200, so 150 points are missing; the same 150 go to the total, which also starts
  // at 50.
  SetProgress(1, 50);
  player->PlayerStatistics->PointsTotal = 50;
  int pointSignals = 0;
  Listen("data." + std::string(G::NS_POINTS), [&] { ++pointSignals; });
  pm->DEBUG_AddLevel();
  EXPECT_EQ(player->Progress->AvailablePoints, 200);
  EXPECT_EQ(player->PlayerStatistics->PointsTotal, 200);
  // The listener would see a change made through the pool, so a count of 0 shows that the record
  // was written directly.
  EXPECT_EQ(pointSignals, 0);
  EXPECT_EQ(OpenKind(), "LevelUpPopup");
}

TEST_F(PlayerManagerTest, TheOpeningDialogOpensAndOffersPlacesButNeverLowersOne) {
  // This name has to exist before a callback can be attached to it.
  signals->RegisterNamespace(PlayerManager::SIG_ASSIGNMENT_UPDATE_INDICATORS);
  std::vector<std::string> sent;
  Listen(PlayerManager::SIG_ASSIGNMENT_UPDATE_INDICATORS, [&] { sent.push_back("indicators"); });
  Listen(G::SIG_TUTORIAL_OPEN, [&] { sent.push_back("tutorial"); });
  Listen("data.Game.Player.InitialDialogDone", [&] { sent.push_back("data"); });
  // This place would otherwise be offered with state 1; starting at 2 shows that a higher state is
  // kept.
  Place("Wellgrund").Unlocked = 2;  // bought before the dialog ended
  Place("Dracheninsel").Unlocked = 0;

  EXPECT_TRUE(pm->OverrideStartInitialDialog());
  EXPECT_TRUE(pm->OverrideIndicateLocation());
  // Marks the dialog as done, opens and offers the places and sends the two signals, indicators
  // first.
  pm->OverrideInitialDialogDone();

  EXPECT_EQ(player->InitialDialogDone, 1);
  EXPECT_FALSE(pm->OverrideStartInitialDialog());
  EXPECT_FALSE(pm->OverrideIndicateLocation());
  EXPECT_EQ(sent, (std::vector<std::string>{"indicators", "tutorial"})) << "the record is written directly";
  // All 22 places are counted by state: 12 open, made up of 3 from the start, 8 opened now and
  // Wellgrund, and 10 offered. No place is left at 0.
  std::map<std::int32_t, int> states;
  for (const FieldInfo& field : RecordTypeOf<PlaceStatistics>().Fields()) ++states[Place(field.Name()).Unlocked];
  EXPECT_EQ(states, (std::map<std::int32_t, int>{{1, 10}, {2, 12}})) << "3 + 8 open, Wellgrund kept, 10 offered";
  EXPECT_EQ(Place("Wellgrund").Unlocked, 2);
  EXPECT_EQ(Place("Dracheninsel").Unlocked, 1);
  EXPECT_EQ(Place("SchattenfelsHoehle").Unlocked, 2);

  // Forgets the dialog's signals, so the last check sees those of the tutorial alone.
  sent.clear();
  EXPECT_TRUE(pm->OverrideStartTutorial());
  pm->OverrideTutorialDone();
  EXPECT_FALSE(pm->OverrideStartTutorial());
  EXPECT_EQ(sent, (std::vector<std::string>{"indicators"}));
}

TEST_F(PlayerManagerTest, WithoutAProfileEveryOperationLogsAndAnswersNeutrally) {
  // The fixture's pointer still holds the old record, but the manager looks the profile up in the
  // pool and finds none.
  pool->Set<Player>(nullptr, "Game.Player");
  log.clear();
  // Each kind of question has its own neutral answer: -1 for points, 0 for a power-up value, false
  // for a yes-or-no question.
  EXPECT_EQ(pm->GetPointsToNextLevel(), -1);
  EXPECT_EQ(pm->HeadStartValue(), 0);
  EXPECT_FALSE(pm->OverrideStartTutorial());
  pm->TestLevelUp();
  pm->UnlockAfterInitialDialog();
  // Five calls were made above, and each must log the message once; other entries are not counted.
  EXPECT_EQ(std::count(log.begin(), log.end(), "PlayerManager: no profile loaded"), 5) << log.size();
  EXPECT_EQ(controller->OpenPopup(), nullptr);
}

}  // namespace
