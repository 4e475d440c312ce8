/*
 * Follows a hidden sticker through its life: drawn when a place is entered, shown at its hiding
 * place, tapped, unlocked and announced by a popup. A test sets the player's state, calls Visit to
 * build the place afresh and then looks at which hiding places are active. What has to survive
 * between visits is kept in the player, namely the sticker being searched for and the playtime of
 * the last draw. Taps are given in world positions and turned into screen positions by the
 * fixture's camera.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "creatures/e_goods_state.h"
#include "engine/core/console.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game_state/player.h"
#include "game_state/sticker_manager.h"
#include "presentation/popup_scene_fixture.h"
#include "presentation/stickers/location_sticker_controller.h"
#include "presentation/stickers/location_sticker_entity.h"
#include "scenes/location_sticker_templates.h"

namespace {

using G = GlobalDefinitions;

// A small place scene: a main camera and hiding places for the location
// stickers 26 and 27 and for sticker 91 (which hands over a hair style).
// The draw takes the first candidate.
class LocationStickerTest : public test::PopupSceneTest {
 protected:
  // Always returning the lower bound makes the draw repeatable, which is why the tests can expect
  // sticker 26. The templates are registered here, before Visit adds hiding places.
  LocationStickerTest() : player(pool->Get<Player>("Game.Player")), stm(CS::STM()) {
    scenes::RegisterLocationStickerTemplates();
    stm->SetRandomRange([](std::int32_t min, std::int32_t) { return min; });
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag(std::string(engine::Camera::kMainCameraTag));
    camera = cameraObject->AddComponent<engine::Camera>();
  }
  ~LocationStickerTest() override {
    if (stm) stm->SetRandomRange({});
  }

  // Enters the place: a new scene object with its controller and hiding places.
  LocationStickerController* Visit() {
    // The old place is destroyed and a frame runs before its successor is created, so the two do
    // not overlap.
    if (place) engine::Destroy(place);
    h.Step();
    place = engine::GameObject::Create("Place");
    // The place stays inactive while it is put together, so the controller starts with all three
    // hiding places attached.
    place->SetActive(false);
    auto* controller = place->AddComponent<LocationStickerController>();
    scenes::AddLocationSticker(controller, 26, {-3, 0, 0}, place);
    scenes::AddLocationSticker(controller, 27, {0, 0, 0}, place);
    scenes::AddLocationSticker(controller, 91, {3, 0, 0}, place);
    place->SetActive(true);
    h.Step();
    return controller;
  }
  // Lists the ids in child order. An active child is expected to carry a LocationStickerEntity, as
  // its component is used without a null check, and Visit must have run first because place starts
  // out null.
  std::vector<std::int32_t> Shown() const {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < place->ChildCount(); ++i)
      if (place->Child(i)->ActiveSelf()) ids.push_back(place->Child(i)->GetComponent<LocationStickerEntity>()->InternalID);
    return ids;
  }
  engine::GameObject* Hiding(std::int32_t id) const { return place->FindChild("LocationSticker" + std::to_string(id)); }
  void TapWorld(engine::Vector3 at) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(at);
    h.Tap({screen.x, screen.y});
  }

  std::shared_ptr<Player> player;
  StickerManager* stm;
  engine::Camera* camera = nullptr;
  engine::GameObject* place = nullptr;
};

TEST_F(LocationStickerTest, ADrawnStickerHidesInEveryVisitUntilAnyStickerIsUnlocked) {
  // -1 stands for no sticker being searched for. With 20 minutes played and the last draw at 0,
  // the wait of 15 minutes is over, so this visit draws and records 20 as the time of the draw.
  player->SearchSticker = -1;
  player->TimeSinceLastSearchSticker = 0;
  player->PlayerStatistics->PlaytimeInMinutes = 20;
  Visit();
  EXPECT_EQ(player->SearchSticker, 26);
  EXPECT_EQ(player->TimeSinceLastSearchSticker, 20);
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{26}));
  ASSERT_NE(Hiding(26)->GetComponent<engine::SpriteRenderer>()->GetSprite(), nullptr) << "its picture";

  player->PlayerStatistics->PlaytimeInMinutes = 30;
  Visit();
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{26})) << "the same sticker on the next visit";
  EXPECT_EQ(player->TimeSinceLastSearchSticker, 20);

  // Unlocking a sticker other than the hidden one ends the search as well. At 30 minutes just 10
  // have passed since the draw at 20, so nothing new is drawn; at 35 exactly 15 have passed, which
  // is enough, and 26 comes up again because it is still locked.
  stm->Unlock(150);  // a quest reward, say
  Visit();
  EXPECT_TRUE(Shown().empty()) << "the next draw waits 15 minutes from the last one";
  EXPECT_EQ(player->SearchSticker, -1);

  player->PlayerStatistics->PlaytimeInMinutes = 35;
  Visit();
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{26}));
  EXPECT_EQ(player->TimeSinceLastSearchSticker, 35);
}

TEST_F(LocationStickerTest, NothingHidesWhenNoLockedStickerIsLeft) {
  // Sticker 91 is not in this list and has a hiding place here, yet nothing is drawn, so it is not
  // a candidate for the draw. It appears in another test because its id is stored directly.
  for (std::int32_t id : {26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 45, 76, 77, 78, 79, 80, 81, 82, 83,
                          84, 85, 86, 89})
    stm->Unlock(id);
  // A playtime this long rules out the waiting time as the reason why nothing appears.
  player->PlayerStatistics->PlaytimeInMinutes = 500;
  Visit();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(player->SearchSticker, -1);

  // A stored search sticker that is unlocked already is not hidden again.
  player->SearchSticker = 27;
  Visit();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(player->SearchSticker, -1);
}

TEST_F(LocationStickerTest, TappingTheHiddenStickerUnlocksItWithItsGoodsOnceAndOpensTheFoundPopup) {
  player->SearchSticker = 91;  // stored by an earlier visit
  ASSERT_EQ(player->Clothes->Haare3, 0);
  Visit();
  ASSERT_EQ(Shown(), (std::vector<std::int32_t>{91}));

  TapWorld({0, 0, 0});  // where sticker 27 would hide
  EXPECT_FALSE(stm->IsUnlocked(91));
  TapWorld({3, 0, 0});
  EXPECT_TRUE(stm->IsUnlocked(91));
  EXPECT_EQ(player->Clothes->Haare3, static_cast<std::int32_t>(EGoodsState::Owned)) << "the goods come with it";
  EXPECT_EQ(player->SearchSticker, -1);
  EXPECT_TRUE(Shown().empty()) << "gone at once";

  ASSERT_TRUE(StepUntilOpen());
  EXPECT_EQ(controller->OpenPopup()->Name(), "StickerFoundPopup");
  EXPECT_EQ(TextOf(OpenEntity()->Title), "Sticker gefunden!");
  EXPECT_EQ(TextOf(OpenEntity()->Description),
            "Du hast den Sticker \u201e" + CS::TR("sticker:title:91") + "\u201c gefunden!");
  ASSERT_NE(OpenEntity()->StickerObject(), nullptr);
  EXPECT_EQ(OpenEntity()->StickerObject()->Name(), "Sticker091");

  // A copy of the unlock record is taken, so a change made by the second tap would show up in the
  // comparison.
  const std::string unlocked = *player->PlayerStatistics->StickerStatistics;
  TapWorld({3, 0, 0});
  EXPECT_EQ(*player->PlayerStatistics->StickerStatistics, unlocked) << "found once";
}

TEST_F(LocationStickerTest, ATapOnASelectedButtonAboveTheStickerDoesNotCollectIt) {
  // Sticker 27 hides at the origin, where the button built below covers it.
  player->SearchSticker = 27;
  Visit();
  ASSERT_EQ(Shown(), (std::vector<std::int32_t>{27}));
  auto* canvas = engine::GameObject::Create("Hud");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  auto* rect = engine::GameObject::Create("Map", canvas)->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({200, 200});
  rect->GetGameObject()->AddComponent<engine::Image>();
  rect->GetGameObject()->AddComponent<engine::Button>();
  engine::EventSystem::Current()->SetSelected(rect->GetGameObject());

  TapWorld({0, 0, 0});
  EXPECT_FALSE(stm->IsUnlocked(27));
  EXPECT_EQ(Shown(), (std::vector<std::int32_t>{27}));

  // The same tap collects the sticker once the canvas is gone, which shows that the button was
  // what held it back.
  engine::Destroy(canvas);
  h.Step();
  TapWorld({0, 0, 0});
  EXPECT_TRUE(stm->IsUnlocked(27));
}

TEST_F(LocationStickerTest, WithoutAProfileEveryHidingPlaceStaysHidden) {
  // Replaces the pool's profile with null before the place is entered; the fixture's own pointer
  // still holds the old player.
  pool->Set<Player>(nullptr, "Game.Player");
  engine::Console::Clear();
  Visit();
  EXPECT_TRUE(Shown().empty());
  // Further frames must not add messages: the missing profile is reported once, not once per
  // frame.
  h.Step(3);
  EXPECT_EQ(engine::Console::Entries().size(), 1u);
}

}  // namespace
