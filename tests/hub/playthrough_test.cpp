#include <gtest/gtest.h>

#include <string>

#include "creatures/creature.h"
#include "courses/course_manager.h"
#include "creatures/creature_manager.h"
#include "engine/render/sprite.h"
#include "hub/load_profile_entity.h"
#include "hub_game_fixture.h"
#include "scenes/avatar_editor_scene.h"
#include "scenes/hub_scenes.h"

namespace {
using engine::GameObject;

// A new player from the game's first frame, only through taps and typing:
// profile, avatar, map, throne room, stable with a first creature, and back;
// then the game again, where the profile comes back as it was left, and a
// first ride from the map's riding spot to the result and back.
class NewPlayerPlaythroughTest : public test::HubGameTest {
 protected:
  template <class T>
  std::shared_ptr<T> Pooled(const std::string& key) const {
    INamedDataPool* pool = CS::NamedDataPoolSvc();
    return pool->Exists(key) ? pool->Get<T>(key) : nullptr;
  }
  std::string Scene() const { return engine::SceneManager::ActiveSceneName(); }
};

TEST_F(NewPlayerPlaythroughTest, ANewPlayerMakesAProfileAndACreatureAndFindsThemAgainAfterARestart) {
  StartGame();
  // The start page; no profile yet, so play asks for a name; the avatar is
  // made, and its first leave opens the map.
  ASSERT_NO_FATAL_FAILURE(MakeNewProfile("Mia"));
  Screenshot("map_new_player");
  // The stable opens with the throne room's first visit.
  Tap("Spot_Reitwesenbox");
  h.Step(30);
  EXPECT_EQ(Scene(), scenes::kMapScene) << "locked before the first visit to the throne room";
  Tap("Spot_Thronraum");
  ASSERT_TRUE(WaitForScene("Thronraum"));
  Tap("Btn_Map");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
  Screenshot("map");

  Tap("Spot_Reitwesenbox");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kStableScene)));
  ASSERT_NO_FATAL_FAILURE(MakeCreatureInStable("Luna"));
  const int gems = Int("Game.Player.Progress.Gems");
  auto luna = Pooled<Creature>(std::string(CreatureManager::NS_STABLE_BOX) + "1.Creature");
  ASSERT_NE(luna, nullptr);
  EXPECT_EQ(luna->Name, "Luna");

  QuitAndStartAgain();
  Tap("Btn_Play");
  GameObject* list = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    GameObject* o = Shown("ListContent");
    return o && o->ChildCount() == 2 && !Changing() && (list = o);
  }));
  h.Step(1, 0.5f);
  auto* row = list->Child(1)->GetComponent<LoadProfileButtonEntity>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Data.Name.value_or(""), "Mia");
  ASSERT_NE(row->AvatarThumb->OverrideSprite(), nullptr) << "Mia's face, as the editor left it";
  EXPECT_EQ(row->AvatarThumb->OverrideSprite()->Texture()->Width(), AvatarTexManager::THUMB_SIZE);
  TapObject(list->Child(1)->FindChild("Btn_Profile"));
  Tap("Btn_PlaySelected");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
  auto player = Pooled<Player>(std::string(PlayerManager::PLAYER_NS));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Name, "Mia");
  EXPECT_EQ(Int("Game.Player.Progress.Gems"), gems);
  auto again = Pooled<Creature>(std::string(CreatureManager::NS_STABLE_BOX) + "1.Creature");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Name, "Luna");
  EXPECT_EQ(again->Race, luna->Race);

  // A ride on the land course with Luna: through the pre-ride screen into
  // the ride, ended from the pause popup, and from the result back to the map.
  Tap("Spot_Zauberwaldstrecke");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kStartCourseScene)));
  Tap("Btn_StartRiding");
  ASSERT_TRUE(WaitForScene("Course"));
  h.Step(120);  // a little riding
  Tap("Btn_Pause");
  Tap("Btn_End");
  if (PopupOpen()) TapPopupButton("Yes");
  ASSERT_TRUE(StepUntil([] { return Shown("Btn_ToMap") != nullptr; }, 60 * 20)) << "the result screen";
  h.Step(1, 3.f);  // the counting up ends
  h.Step(30);
  Tap("Btn_ToMap");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
  EXPECT_GE(Int("Game.Player.Progress.Gems"), gems) << "the ride's gems credited, none taken";
  const std::string stats =
      CS::NamedDataPoolSvc()->Get<std::string>(std::string(CourseManager::NS_COURSE_STATISTICS));
  EXPECT_EQ(stats.rfind("101:", 0), 0u);
  EXPECT_NE(stats.substr(0, stats.find('|')), "101:0:0:0:0:0:0:0:0:0") << "the ride was scored";

  // Straight to the stable: it is still open.
  Tap("Spot_Reitwesenbox");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kStableScene)));
}

}  // namespace
