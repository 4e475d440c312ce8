/*
 * Plays petting and feeding gestures against one creature in a headless engine and checks the
 * counters, signals and sparkles they cause. Strokes travel as touch input in screen coordinates,
 * while feeding goes through a 2D point query straight to GiveFoodEntity. Both behaviours sit on
 * the same object, share the hearts effect and react to the held item set in the data pool.
 * Recorded signals pile up in one list in arrival order, so a test clears it before the step it
 * wants to judge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "creatures/creature_manager.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/render/camera.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/root.h"
#include "framework/touch_click.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "presentation/creatures/give_food_entity.h"
#include "presentation/creatures/pet_entity.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using G = GlobalDefinitions;
using NDPI = NamedDataPoolIntHelper;

constexpr float kFrame = 1.f / 60.f;
constexpr std::string_view kPet = "Game.Player.PlayerStatistics.Creature.Pet";
// Item id in the player's hand: 0 is the empty hand that stroking needs, 55 to 59 are the foods,
// and 12 is used below as an item that is no food.
constexpr std::string_view kHeld = "Game.Player.SelectedItemID";

// The pet game's creature as the stable builds it: one target with a polygon
// outline, the tap recogniser, both behaviours and their two sparkles, in
// front of the main camera, with a current creature in box 1.
class PetGameTest : public ::testing::Test {
 protected:
  // Works from services to player to creature to scene and opens interaction last. The creature
  // has to be current as well, since the allow signal alone does not permit feeding.
  PetGameTest() {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    CS::FillServices();
    CS::PrepareServices();
    auto* logger = static_cast<LoggerDefaultImpl*>(CS::LogSvc());
    logger->SetLogLevel(100);
    logger->AddSink([this](const std::string& m) { log.push_back(m); });
    GlobalDefinitions::InitGlobalDefinitions();
    CS::PM()->FillNewPlayer("Mia", 0);
    CS::ResetManagers();
    CS::CRM()->AddCreature(CreatureManager::CreatureKey(1), "Stella");
    CS::CRM()->SetCurrentCreature(CreatureManager::CreatureKey(1));

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag(std::string(engine::Camera::kMainCameraTag));
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);

    engine::GameObject* target = engine::GameObject::Create("PetTarget");
    // The tests rely on this outline: (1, 1) is a hit, (4, 0) is a miss, and a 40-frame stroke
    // drifts only to x = 1.95, so the finger never leaves the creature.
    target->AddComponent<engine::PolygonCollider2D>()->SetPoints({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}});
    target->AddComponent<TouchClick>();
    auto* heartsObject = engine::GameObject::Create("Hearts", target);
    auto* fondleObject = engine::GameObject::Create("Fondle", target);
    hearts = heartsObject->AddComponent<engine::ParticleSystem>();
    fondle = fondleObject->AddComponent<engine::ParticleSystem>();
    pet = target->AddComponent<PetEntity>();
    pet->Effect_Hearts = hearts;
    pet->Effect_Fondle = fondle;
    food = target->AddComponent<GiveFoodEntity>();
    food->Effect_Hearts = hearts;

    // The quest service owns this namespace; it is not part of this test.
    CS::NSSvc()->RegisterNamespace(PetEntity::SIG_ASSIGNMENT_UPDATE);
    for (std::string_view s : {G::SIG_PET, G::SIG_FEED, PetEntity::SIG_ASSIGNMENT_UPDATE})
      CS::NSSvc()->RegisterCallback(s, Callback::Make(this, signals.size() + 1, [this, s] {
                                      signals.push_back(std::string(s));
                                    }));
    Send(G::SIG_ALLOW_CREATURE_INTERACTION);
    h.Step(1, kFrame);
  }
  // The body runs before the members are destroyed, so the services are reset while signals and
  // log, which the callbacks and the sink write to, still exist.
  ~PetGameTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  static void Send(std::string_view s) { CS::NSSvc()->Dispatch(s); }
  Vector2 Screen(Vector3 world) const {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // One finger on the creature for `frames` frames (the press included),
  // then lifted.
  void Stroke(int frames, Vector3 at = {0, 0, 0}) {
    auto& input = h.Engine().GetInput();
    input.FeedTouch(0, engine::TouchPhase::Began, Screen(at));
    h.Step(1, kFrame);
    // Starts at 1 because the press has already used a frame. Stroke(12) is one press frame and 11
    // move frames, 12/60 = 0.2 s; the lift takes a further frame outside the count.
    for (int i = 1; i < frames; ++i) {
      input.FeedTouch(0, engine::TouchPhase::Moved, Screen({at.x + 0.05f * i, at.y, 0}));
      h.Step(1, kFrame);
    }
    input.FeedTouch(0, engine::TouchPhase::Ended, Screen(at));
    h.Step(1, kFrame);
  }
  // What the inventory panel does when a dragged item is let go at a screen
  // point: the 2D collider under it, and the feeding target on that object.
  void DropHeldItemAt(Vector3 world) {
    // A zero direction turns the raycast into a point query for a collider covering that spot.
    // Touch input is bypassed, so a drop is not mistaken for a stroke.
    auto hit = engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 100);
    if (!hit) return;
    if (auto* target = hit->collider->GetGameObject()->GetComponent<GiveFoodEntity>()) target->OnInteract();
  }
  bool Logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& m) { return m.find(part) != std::string::npos; });
  }
  long Count(std::string_view s) const { return std::count(signals.begin(), signals.end(), std::string(s)); }

  test::HeadlessHarness h;
  engine::Camera* camera = nullptr;
  engine::ParticleSystem* hearts = nullptr;
  engine::ParticleSystem* fondle = nullptr;
  PetEntity* pet = nullptr;
  GiveFoodEntity* food = nullptr;
  std::vector<std::string> signals;
  std::vector<std::string> log;
};

// The two short strokes add up to 24 frames or 0.4 s, more than the 0.35 s that suffices in one
// go. A counter still at zero therefore shows that stroking time does not carry over from one
// touch to the next.
TEST_F(PetGameTest, OnlyOneUninterruptedLongStrokeCountsOncePerStableVisit) {
  // 12 frames are 0.2 s: two of them are no long stroke.
  Stroke(12);
  Stroke(12);
  EXPECT_EQ(NDPI::Get(kPet), 0);
  EXPECT_EQ(Count(PetEntity::SIG_ASSIGNMENT_UPDATE), 0);
  // 12 + 12: the press frame asks for the clip too, the lift frame does not.
  EXPECT_EQ(Count(G::SIG_PET), 24) << "every stroked frame asks for the petting clip";

  // 21 frames are 0.35 s: one pet, one quest update, however long it lasts.
  signals.clear();
  Stroke(21);
  EXPECT_EQ(NDPI::Get(kPet), 1);
  ASSERT_FALSE(signals.empty());
  EXPECT_EQ(signals.back(), PetEntity::SIG_ASSIGNMENT_UPDATE) << "the update follows the strokes";
  EXPECT_EQ(Count(PetEntity::SIG_ASSIGNMENT_UPDATE), 1);

  // No allow or forbid signal is sent between the strokes, so the visit is the same. 40 frames are
  // about 0.67 s, well over the time needed.
  signals.clear();
  Stroke(40);
  EXPECT_EQ(NDPI::Get(kPet), 1) << "a second long stroke in the same visit counts nothing";
  EXPECT_EQ(Count(PetEntity::SIG_ASSIGNMENT_UPDATE), 0);
  EXPECT_EQ(Count(G::SIG_PET), 40) << "but still animates";
}

// Each case breaks one condition and keeps the other: an item in hand with the view allowed, then
// an empty hand with the view forbidden.
TEST_F(PetGameTest, StrokingNeedsTheViewAndAnEmptyHand) {
  struct Case {
    const char* what;
    bool allowed;
    int held;
    bool sparkles;
  } cases[] = {
      {"holding blueberries", true, 55, true},
      {"outside the pet game view", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    signals.clear();
    NDPI::Set(kHeld, c.held);
    Send(c.allowed ? G::SIG_ALLOW_CREATURE_INTERACTION : G::SIG_FORBID_CREATURE_INTERACTION);
    auto& input = h.Engine().GetInput();
    input.FeedTouch(0, engine::TouchPhase::Began, Screen({0, 0, 0}));
    h.Step(1, kFrame);
    EXPECT_EQ(hearts->IsEmitting(), c.sparkles);
    // The press and 25 moves make 26 frames, about 0.43 s. 21 are enough for a pet, so the zeros
    // below come from the refusal and not from a short stroke.
    for (int i = 0; i < 25; ++i) {
      input.FeedTouch(0, engine::TouchPhase::Moved, Screen({0.01f * i, 0, 0}));
      h.Step(1, kFrame);
    }
    // Checked before the lift, so that a reset on release could not hide time gathered during the
    // stroke.
    EXPECT_FLOAT_EQ(pet->PetTime(), 0.f) << "no stroking time";
    input.FeedTouch(0, engine::TouchPhase::Ended, Screen({0, 0, 0}));
    h.Step(1, kFrame);
    EXPECT_EQ(Count(G::SIG_PET), 0);
    EXPECT_EQ(NDPI::Get(kPet), 0);
  }
  // Back in the view with empty hands the creature answers again.
  NDPI::Set(kHeld, 0);
  Send(G::SIG_ALLOW_CREATURE_INTERACTION);
  // Counterpart to the zeros above: the same touch path does count a pet once both conditions
  // hold.
  Stroke(21);
  EXPECT_EQ(NDPI::Get(kPet), 1);
}

TEST_F(PetGameTest, EachFoodRaisesItsOwnCountersAndLowersItsOwnStock) {
  struct Case {
    int item;
    const char* stock;
    const char* general;
    const char* given;
    const char* used;
  } cases[] = {
      {55, "Game.Player.Food.Blaubeeren", "Game.Player.PlayerStatistics.Creature.FoodGiven",
       "Game.Player.PlayerStatistics.Creature.Given_Blaubeeren", "Game.Player.PlayerStatistics.FoodUsed.Blaubeeren"},
      {56, "Game.Player.Food.Pilze", "Game.Player.PlayerStatistics.Creature.FoodGiven",
       "Game.Player.PlayerStatistics.Creature.Given_Pilze", "Game.Player.PlayerStatistics.FoodUsed.Pilze"},
      {57, "Game.Player.Food.Kristallwasser", "Game.Player.PlayerStatistics.Creature.WaterGiven",
       "Game.Player.PlayerStatistics.Creature.Given_Kristallwasser",
       "Game.Player.PlayerStatistics.FoodUsed.Kristallwasser"},
      {58, "Game.Player.Food.Glanzbirne", "Game.Player.PlayerStatistics.Creature.FoodGiven",
       "Game.Player.PlayerStatistics.Creature.Given_Glanzbirne", "Game.Player.PlayerStatistics.FoodUsed.Glanzbirne"},
      {59, "Game.Player.Food.Meeresblueten", "Game.Player.PlayerStatistics.Creature.FoodGiven",
       "Game.Player.PlayerStatistics.Creature.Given_Meeresblueten",
       "Game.Player.PlayerStatistics.FoodUsed.Meeresblueten"},
  };
  const char* allStocks[] = {"Game.Player.Food.Blaubeeren", "Game.Player.Food.Pilze", "Game.Player.Food.Kristallwasser",
                             "Game.Player.Food.Glanzbirne", "Game.Player.Food.Meeresblueten"};
  // Three of each keeps the drops from running into an empty stock.
  for (const char* s : allStocks) NDPI::Set(s, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Read anew in each round, because earlier foods have raised the shared counter: for item 58
    // it goes from 2 to 3.
    const int general = NDPI::Get(c.general);
    std::vector<int> before;
    for (const char* s : allStocks) before.push_back(NDPI::Get(s));
    signals.clear();
    NDPI::Set(kHeld, c.item);
    DropHeldItemAt({1, 1, 0});
    EXPECT_EQ(NDPI::Get(c.general), general + 1);
    EXPECT_EQ(NDPI::Get(c.given), 1);
    EXPECT_EQ(NDPI::Get(c.used), 1);
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(NDPI::Get(allStocks[i]), before[i] - (std::string(allStocks[i]) == c.stock ? 1 : 0)) << allStocks[i];
    // Comparing the whole list fixes the order, feed before quest update, and rules out a further
    // recorded signal.
    EXPECT_EQ(signals,
              (std::vector<std::string>{std::string(G::SIG_FEED), std::string(PetEntity::SIG_ASSIGNMENT_UPDATE)}));
    EXPECT_FALSE(food->CreatureReady());
    // Ends the eating; without it the creature stays busy and the next round's drop is refused.
    Send(G::SIG_FEED_DONE);
    EXPECT_TRUE(food->CreatureReady());
    EXPECT_FALSE(hearts->IsEmitting()) << "the hearts stop with the clip";
  }
  EXPECT_EQ(NDPI::Get("Game.Player.PlayerStatistics.Creature.FoodGiven"), 4);
  EXPECT_EQ(NDPI::Get("Game.Player.PlayerStatistics.Creature.WaterGiven"), 1);
}

// The steps build on each other: from a stock of 2, the first four drops leave 1, 1, 0 and 0.
TEST_F(PetGameTest, AnEatingCreatureAnEmptyStockAndANonFoodChangeNoStock) {
  NDPI::Set("Game.Player.Food.Blaubeeren", 2);
  NDPI::Set(kHeld, 55);
  DropHeldItemAt({0, 0, 0});
  DropHeldItemAt({0, 0, 0});
  EXPECT_EQ(NDPI::Get("Game.Player.Food.Blaubeeren"), 1) << "the second drop waits for the clip";
  // Ends the eating just as SIG_FEED_DONE does, so the next drop takes the last berry.
  Send(G::SIG_CREATURE_ANIM_FINISHED);
  DropHeldItemAt({0, 0, 0});
  Send(G::SIG_FEED_DONE);
  EXPECT_EQ(NDPI::Get("Game.Player.Food.Blaubeeren"), 0);

  // None left: nothing is fed, nothing counted, the stock stays at zero, and
  // the creature is still ready for something else.
  signals.clear();
  const int given = NDPI::Get("Game.Player.PlayerStatistics.Creature.FoodGiven");
  DropHeldItemAt({0, 0, 0});
  EXPECT_EQ(NDPI::Get("Game.Player.Food.Blaubeeren"), 0);
  EXPECT_EQ(NDPI::Get("Game.Player.PlayerStatistics.Creature.FoodGiven"), given);
  EXPECT_TRUE(signals.empty());
  EXPECT_TRUE(food->CreatureReady());
  EXPECT_TRUE(Logged("no Blaubeeren left; nothing is fed"));

  // A quest object: the creature eats it without effect.
  NDPI::Set(kHeld, 12);
  DropHeldItemAt({0, 0, 0});
  // The feed signal goes out without the quest update that follows a real food.
  EXPECT_EQ(signals, std::vector<std::string>{std::string(G::SIG_FEED)});
  EXPECT_EQ(NDPI::Get("Game.Player.PlayerStatistics.Creature.FoodGiven"), given);
  EXPECT_FALSE(food->CreatureReady());
  // Makes the creature ready again; otherwise its eating could explain the refusals below.
  Send(G::SIG_FEED_DONE);

  // Outside the view, or beside the creature: nothing at all.
  NDPI::Set(kHeld, 56);
  NDPI::Set("Game.Player.Food.Pilze", 1);
  DropHeldItemAt({4, 0, 0});
  Send(G::SIG_FORBID_CREATURE_INTERACTION);
  DropHeldItemAt({0, 0, 0});
  // Calls the behaviour directly, which shows that the view check is its own and does not depend
  // on the raycast.
  food->OnInteract();
  EXPECT_EQ(NDPI::Get("Game.Player.Food.Pilze"), 1);
}

// The allow signal is sent again after the creature is unset, and a food with stock 1 is held. The
// missing creature is then the one condition left to refuse the feeding.
TEST_F(PetGameTest, WithoutACurrentCreatureNothingIsFed) {
  CS::CRM()->SetCurrentCreature("");
  Send(G::SIG_ALLOW_CREATURE_INTERACTION);
  NDPI::Set("Game.Player.Food.Pilze", 1);
  NDPI::Set(kHeld, 56);
  food->OnInteract();
  EXPECT_EQ(NDPI::Get("Game.Player.Food.Pilze"), 1);
  EXPECT_FALSE(food->InteractionAllowed());
}

}  // namespace
