#include <gtest/gtest.h>

#include <string>

#include "courses/course_manager.h"
#include "creatures/creature_manager.h"
#include "engine/ui/button.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "hub/map_spot_entity.h"
#include "hub_game_fixture.h"
#include "scenes/hub_scenes.h"
#include "scenes/ui_building.h"

namespace {
using engine::GameObject;
using G = GlobalDefinitions;
using Look = MapSpotEntity::Look;

// The map of a loaded new player, reached as the game reaches it.
class MapSpotTest : public test::HubGameTest {
 protected:
  void OpenMap() {
    StartGame();
    const SlotInfo slot = CS::SGM()->Add();
    CS::PM()->FillNewPlayer("Mia", slot.ID, false);
    CS::ResetManagers();
    GoTo(std::string(scenes::kMapScene));
  }
  void GoTo(const std::string& scene) {
    CS::SSCM()->AddSet(std::string(G::SSCM_LEVEL_NAME), scene);
    CS::NSSvc()->Dispatch(G::SIG_CHANGE_LEVEL);
    ASSERT_TRUE(StepUntil([this] { return Changing(); }));  // also when reloading the scene shown
    ASSERT_TRUE(WaitForScene(scene));
  }
  static std::string StateKey(const std::string& place) {
    return "Game.Player.PlayerStatistics.Places." + place + ".Unlocked";
  }
  static int Int(const std::string& key) { return CS::NamedDataPoolSvc()->Get<std::int32_t>(key); }
  static void SetInt(const std::string& key, int value) { CS::NamedDataPoolSvc()->Set<std::int32_t>(value, key); }
  // Sets a place's state the way the game writes it (through the pool) and
  // reloads the map, so the spot shows it from the start.
  void SetPlace(const std::string& place, int state) {
    SetInt(StateKey(place), state);
    GoTo(std::string(scenes::kMapScene));
  }
  static MapSpotEntity* Spot(const std::string& place) {
    GameObject* o = GameObject::Find("Spot_" + place);
    return o ? o->GetComponent<MapSpotEntity>() : nullptr;
  }
  void TapSpot(const std::string& place) {
    Tap("Spot_" + place);
  }
  void GiveCreature(int box, ECreatureRace race) {
    const std::string key = std::string(CreatureManager::NS_STABLE_BOX) + std::to_string(box) + ".Creature";
    SetInt(std::string(CreatureManager::NS_STABLE_BOX) + std::to_string(box), 1);
    ASSERT_TRUE(CS::CRM()->AddCreature(key, "Blitz"));
    SetInt(key + ".Race", static_cast<int>(race));
  }
};

TEST(MapSpotLook, StateAndPriceChooseTheLook) {
  struct Case {
    bool hasNamespace;
    int state, price;
    Look look;
  } cases[] = {
      {false, 0, 50, Look::Open},   {true, 0, 50, Look::Locked}, {true, 1, 50, Look::Buyable},
      {true, 1, 1, Look::Buyable},  {true, 1, 0, Look::Locked},  {true, 1, -3, Look::Locked},
      {true, 2, 50, Look::Open},    {true, 7, 0, Look::Open},    {true, -1, 50, Look::Open},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapSpotEntity::LookOf(c.hasNamespace, c.state, c.price), c.look)
        << c.hasNamespace << " " << c.state << " " << c.price;
}

// One place (price 60) through each state a tap meets.
TEST_F(MapSpotTest, LockedBuyableWithEnoughOrTooFewGemsAndOpenPlaces) {
  OpenMap();
  const std::string place = "Schattenfels";
  ASSERT_EQ(Spot(place)->Price, 60);

  // Locked: a lock, no price, a tap does nothing.
  SetPlace(place, 0);
  EXPECT_EQ(Spot(place)->CurrentLook(), Look::Locked);
  EXPECT_TRUE(Spot(place)->InactiveIndicator->ActiveSelf());
  EXPECT_FALSE(Spot(place)->InactivePriceIndicator->ActiveSelf());
  EXPECT_FLOAT_EQ(Spot(place)->_Image->GetColor().a, 0.5f);
  TapSpot(place);
  h.Step(20);
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), scenes::kMapScene);

  // Buyable with too few gems: the question is never asked.
  SetInt(std::string(G::NS_GEMS), 59);
  SetPlace(place, 1);
  EXPECT_EQ(Spot(place)->CurrentLook(), Look::Buyable);
  EXPECT_TRUE(Spot(place)->InactivePriceIndicator->ActiveSelf());
  EXPECT_EQ(Spot(place)->PriceLabel->Text(), "60");
  TapSpot(place);
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_EQ(OpenPopupText(), CS::TR("lbl:error:not:enough:gems"));
  TapPopupButton("Ok");
  EXPECT_EQ(Int(std::string(G::NS_GEMS)), 59);
  EXPECT_EQ(Int(StateKey(place)), 1);

  // Exactly enough: "Cancel" keeps everything, "Buy" opens the place at once.
  SetInt(std::string(G::NS_GEMS), 60);
  TapSpot(place);
  TapPopupButton("Cancel");
  EXPECT_EQ(Int(std::string(G::NS_GEMS)), 60);
  EXPECT_FALSE(Spot(place)->BuyQuestionOpen());
  TapSpot(place);
  TapPopupButton("Buy");
  EXPECT_EQ(Int(std::string(G::NS_GEMS)), 0);
  EXPECT_EQ(Int(StateKey(place)), 2);
  EXPECT_EQ(Spot(place)->CurrentLook(), Look::Open);
  EXPECT_FLOAT_EQ(Spot(place)->_Image->GetColor().a, 1.f);
  EXPECT_FALSE(Spot(place)->InactivePriceIndicator->ActiveSelf());
  EXPECT_TRUE(Spot(place)->Hovering());

  // Open: a tap enters the place, whose stand-in leads back.
  TapSpot(place);
  ASSERT_TRUE(WaitForScene(place));
  EXPECT_NE(Shown("PlaceName"), nullptr);
  Tap("Btn_Map");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
}

// The gems spent elsewhere while the question was open are not spent twice.
TEST_F(MapSpotTest, BuyingChecksTheGemsAgainWhenPayingAndNeverGoesBelowZero) {
  OpenMap();
  const std::string place = "Wellgrund";
  SetInt(std::string(G::NS_GEMS), 60);
  SetPlace(place, 1);
  TapSpot(place);
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  SetInt(std::string(G::NS_GEMS), 10);
  TapPopupButton("Buy");
  EXPECT_EQ(Int(std::string(G::NS_GEMS)), 10);
  EXPECT_EQ(Int(StateKey(place)), 1) << "not bought";
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_EQ(OpenPopupText(), CS::TR("lbl:error:not:enough:gems"));
}

TEST_F(MapSpotTest, ARidingSpotLetsInOnlyWithACreatureOfItsRace) {
  OpenMap();
  SetInt(StateKey("Zauberwaldstrecke"), 2);  // land, course 101
  SetPlace("Nachthimmelstrecke", 2);         // air, course 201

  // An empty stable.
  TapSpot("Zauberwaldstrecke");
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_EQ(OpenPopupText(), CS::TR("lbl:error:nocreature:riding"));
  TapPopupButton("Ok");

  // Only a land creature: the air course says so and stays chosen.
  GiveCreature(1, ECreatureRace::Land);
  TapSpot("Nachthimmelstrecke");
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_EQ(OpenPopupText(), CS::TR("lbl:error:nocreature:riding:air"));
  EXPECT_EQ(CS::CM()->CurrentCourseID(), 201);
  TapPopupButton("Ok");

  // The land course: on to the pre-ride screen (a plain one of the test's
  // own while the game has none).
  if (!engine::SceneManager::HasScene(scenes::kStartCourseScene))
    engine::SceneManager::RegisterScene(std::string(scenes::kStartCourseScene),
                                        [] { scenes::ui::BackgroundCamera({1, 1, 1, 1}); });
  TapSpot("Zauberwaldstrecke");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kStartCourseScene)));
  EXPECT_EQ(CS::CM()->CurrentCourseID(), 101);
}

// A spot as scene data could set it up, on the shown map.
MapSpotRidingEntity* AddRidingSpot(GameObject* canvas, std::int32_t courseID, const std::string& scene) {
  GameObject* spotObject = scenes::ui::Object("Spot_Extra", canvas, {0, 0}, {110, 110})->GetGameObject();
  spotObject->SetActive(false);
  spotObject->AddComponent<engine::Image>();
  auto* spot = spotObject->AddComponent<MapSpotRidingEntity>();
  spot->CourseID = courseID;
  spot->SceneName = scene;
  spotObject->AddComponent<engine::Button>()->AddListener([spot] { spot->OnSwitchToScene(); });
  spotObject->SetActive(true);
  return spot;
}

TEST_F(MapSpotTest, ASpotWhoseSceneTheGameLacksSaysSoAndStartsNothing) {
  OpenMap();
  GiveCreature(1, ECreatureRace::Land);
  AddRidingSpot(Shown("Canvas"), 101, "NoSuchPreRide");
  h.Step();
  Tap("Spot_Extra");
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_EQ(OpenPopupText(), CS::TR("lbl:error:place:missing"));
  EXPECT_TRUE(Logged("NoSuchPreRide"));
  h.Step(60);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), scenes::kMapScene);
  EXPECT_FALSE(Changing());
}

TEST_F(MapSpotTest, ARidingSpotOfAnUnknownCourseSaysSoAndNeverRidesThePreviousCourse) {
  OpenMap();
  GiveCreature(1, ECreatureRace::Land);
  if (!engine::SceneManager::HasScene(scenes::kStartCourseScene))
    engine::SceneManager::RegisterScene(std::string(scenes::kStartCourseScene), [] {});
  CS::CM()->SetCourse(101);  // an earlier ride's course
  AddRidingSpot(Shown("Canvas"), 999, std::string(scenes::kStartCourseScene));
  h.Step();
  Tap("Spot_Extra");
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_EQ(OpenPopupText(), CS::TR("lbl:error:course:missing"));
  EXPECT_EQ(CS::CM()->CurrentCourseID(), -1) << "not the previous course";
  EXPECT_EQ(CS::CM()->CurrentCourse(), nullptr);
  h.Step(60);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), scenes::kMapScene);
}

TEST_F(MapSpotTest, TheHoverStaysWithinItsHeightAndComesBackToItsBase) {
  OpenMap();
  MapSpotEntity* spot = Spot("Thronraum");
  ASSERT_TRUE(spot->Hovering());
  const float base = 40.f;  // the spot's place on the map
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 600; ++i) {
    h.Step();
    const float y = spot->GetGameObject()->GetTransform().LocalPosition().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_GE(low, base - 0.001f);
  EXPECT_LE(high, base + MapSpotEntity::HOVER_HEIGHT + 0.001f);
  EXPECT_GT(high - low, 3.f) << "it does bob";
  // A refresh while bobbing starts again from the base, not from mid-air.
  spot->OnPlaceUnlocked();
  EXPECT_FLOAT_EQ(spot->GetGameObject()->GetTransform().LocalPosition().y, base);
}

}  // namespace
