/*
 * Runs tracker components on live game objects and checks which counters they raise. The two
 * appearance tests read the player's counters, attach a tracker, edit values through the pool, end
 * the edit by deactivation or by signal and read the counters again, so cases can share one player
 * although the totals keep growing. The button test sends taps through the harness, and the last
 * two tests watch one pool key and read the outcome from `ints`. Order matters: a tracker has to
 * be in place before the edits it is to compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "creatures/creature.h"
#include "engine/core/console.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/named_data_pool_int_helper.h"
#include "game_state/appearance_change_tracker_entity.h"
#include "game_state/player.h"
#include "game_state/simple_track_entity.h"
#include "game_state/variable_change_tracker_entity.h"
#include "presentation/popup_scene_fixture.h"

namespace {

using G = GlobalDefinitions;
using Tracker = AppearanceChangeTrackerEntity;

class StatisticsTrackersTest : public test::PopupSceneTest {
 protected:
  StatisticsTrackersTest() : player(pool->Get<Player>("Game.Player")) {}

  // A creature in box 1, made the current one.
  void GiveCreature() {
    // All eight parts are filled before the creature is published, because Edit writes to fields
    // inside them, such as Schweif.Asset.
    auto creature = std::make_shared<Creature>();
    creature->Appearance = std::make_shared<CreatureAppearance>();
    for (auto* part : {&creature->Appearance->Koerper, &creature->Appearance->Tattoo, &creature->Appearance->Schweif,
                       &creature->Appearance->Maehne, &creature->Appearance->Horn, &creature->Appearance->Fluegel,
                       &creature->Appearance->Kopfschmuck, &creature->Appearance->Fesselschmuck})
      *part = std::make_shared<AppearanceItem>();
    // The box and the current-creature key get the same pointer, so both name one creature and not
    // two equal ones.
    player->Stable->Box1->Creature = creature;
    pool->Set<Creature>(creature, "Game.Player.CurrentCreature");
  }
  // The editors write one value at a time through the pool.
  void Edit(const std::vector<std::pair<std::string, std::int32_t>>& writes) {
    // The numbers are amounts to add, not values to set: +1 followed by -1 on one key restores the
    // old value, which the hair case relies on.
    for (const auto& [key, delta] : writes) NamedDataPoolIntHelper::Add(key, delta);
  }
  // Index 0 is appearance and index 1 jewellery; the expected pairs in the case tables use the
  // same order.
  std::vector<std::int32_t> Counters(std::string_view appearance, std::string_view jewellery) {
    return {PoolInt(appearance), PoolInt(jewellery)};
  }

  std::shared_ptr<Player> player;
};

TEST_F(StatisticsTrackersTest, AnEditorVisitCountsEachRealAvatarChangeOnce) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::int32_t>> writes;
    std::vector<std::int32_t> counted;  // appearance, jewellery
  };
  const std::string a = "Game.Player.Appearance.";
  // A changed jewellery part counts in both columns, a dress only in the first. Two jewellery
  // parts changed in one visit still give {1, 1}, since visits are counted and not parts.
  const std::vector<Case> cases = {
      {"no change", {}, {0, 0}},
      {"dress only", {{a + "Kleid.Asset", 1}}, {1, 0}},
      {"neck jewellery", {{a + "Halsschmuck.Color1", 2}}, {1, 1}},
      {"ankle and head jewellery", {{a + "Knoechelschmuck.Asset", 1}, {a + "Kopfschmuck.Color3", 1}}, {1, 1}},
      {"hair changed and changed back", {{a + "Haare.Asset", 1}, {a + "Haare.Asset", -1}}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Counters(Tracker::NS_AVATAR_APPEARANCE_CHANGED, Tracker::NS_AVATAR_JEWELLERY_CHANGED);
    engine::GameObject* editor = engine::GameObject::Create("AvatarEditor");
    editor->AddComponent<Tracker>();
    Edit(c.writes);
    // This must come before the second reading: that hair changed and changed back counts as
    // nothing can only be judged once the visit ends.
    editor->SetActive(false);  // leaving the editor
    const auto after = Counters(Tracker::NS_AVATAR_APPEARANCE_CHANGED, Tracker::NS_AVATAR_JEWELLERY_CHANGED);
    EXPECT_EQ((std::vector<std::int32_t>{after[0] - before[0], after[1] - before[1]}), c.counted);
    engine::Destroy(editor);
    h.Step();
  }
}

TEST_F(StatisticsTrackersTest, EachCreatureEditCountsOnceBetweenAllowAndForbid) {
  struct Case {
    std::string name;
    bool creatureBefore;
    bool creatureAfter;
    std::vector<std::pair<std::string, std::int32_t>> writes;
    int forbids;
    std::vector<std::int32_t> counted;
  };
  const std::string c = "Game.Player.CurrentCreature.Appearance.";
  // With no creature at the allow signal and one at the forbid signal, both counters rise without
  // a single write. A second forbid signal adds nothing to the first.
  const std::vector<Case> cases = {
      {"no change", true, true, {}, 1, {0, 0}},
      {"tail", true, true, {{c + "Schweif.Asset", 1}}, 1, {1, 0}},
      {"head jewellery", true, true, {{c + "Kopfschmuck.Asset", 1}}, 1, {1, 1}},
      {"fetlock jewellery, zoom-out signalled twice", true, true, {{c + "Fesselschmuck.Color2", 1}}, 2, {1, 1}},
      {"first creature made in the editor", false, true, {}, 1, {1, 1}},
      {"no creature at the end", false, false, {}, 1, {0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Removes the creature left by the previous case, so that creatureBefore alone decides what
    // the tracker starts from.
    pool->Set<Creature>(nullptr, "Game.Player.CurrentCreature");
    if (k.creatureBefore) GiveCreature();
    const auto before = Counters(Tracker::NS_CREATURE_APPEARANCE_CHANGED, Tracker::NS_CREATURE_JEWELLERY_CHANGED);
    engine::GameObject* stable = engine::GameObject::Create("Stable");
    stable->AddComponent<Tracker>();
    signals->Dispatch(G::SIG_ALLOW_CREATURE_MANIPULATION);
    // The creature has to appear after the allow signal; given earlier, it would be the starting
    // point and not a change.
    if (!k.creatureBefore && k.creatureAfter) GiveCreature();
    Edit(k.writes);
    for (int i = 0; i < k.forbids; ++i) signals->Dispatch(G::SIG_FORBID_CREATURE_MANIPULATION);
    // The object is still active here, so the count has to come from the forbid signal and not, as
    // in the avatar test, from deactivation.
    const auto after = Counters(Tracker::NS_CREATURE_APPEARANCE_CHANGED, Tracker::NS_CREATURE_JEWELLERY_CHANGED);
    EXPECT_EQ((std::vector<std::int32_t>{after[0] - before[0], after[1] - before[1]}), k.counted);
    engine::Destroy(stable);
    h.Step();
  }
}

TEST_F(StatisticsTrackersTest, ATrackedButtonAddsOneToItsCounterPerTap) {
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  struct Case {
    std::string key;
    engine::Vector2 at;
  };
  // The two real counters must stay first, because the loop below tells them apart by index.
  // Positions lie at least 200 apart, more than the 120 by 80 button size, so no tap can land on a
  // neighbour.
  const std::vector<Case> cases = {
      {"Game.Player.PlayerStatistics.Creature.Pet", {-300, 0}},
      {"Game.Player.PlayerStatistics.CoursesRiddenTotal", {0, 0}},
      {"", {300, 0}},                                           // nothing, no message
      {"Game.Player.PlayerStatistics.NoSuchCounter", {0, 200}},  // nothing, no message
  };
  std::vector<engine::GameObject*> buttons;
  for (const Case& c : cases) {
    auto* rect = engine::GameObject::Create("Track " + c.key, canvas)->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({120, 80});
    rect->SetAnchoredPosition(c.at);
    rect->GetGameObject()->AddComponent<engine::Image>();
    auto* track = rect->GetGameObject()->AddComponent<SimpleTrackEntity>();
    track->TrackingNS = c.key;
    // The listener keeps a handle and tests it before the call, so it does not depend on the
    // component still existing.
    rect->GetGameObject()->AddComponent<engine::Button>()->AddListener(
        [t = engine::Handle<SimpleTrackEntity>(track)] {
          if (t) t->OnTrack();
        });
    buttons.push_back(rect->GetGameObject());
  }
  // Emptied after the setup, so that whatever is found at the end was caused by the taps.
  engine::Console::Clear();
  log.clear();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].key);
    const std::int32_t before = i < 2 ? PoolInt(cases[i].key) : 0;
    for (int tap = 0; tap < 3; ++tap) {
      // The midpoint of two opposite corners is the centre of the button.
      const auto corners = buttons[i]->GetComponent<engine::RectTransform>()->ScreenCorners();
      h.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    }
    if (i < 2) {
      EXPECT_EQ(PoolInt(cases[i].key), before + 3);
    }
  }
  EXPECT_FALSE(pool->Exists("Game.Player.PlayerStatistics.NoSuchCounter")) << "no loose key planted";
  for (const auto& entry : engine::Console::Entries()) ADD_FAILURE() << entry.text;
  for (const std::string& line : log) ADD_FAILURE() << line;
}

TEST_F(StatisticsTrackersTest, AWatchedValueIsComparedWithItsValueAtEnabling) {
  player->Progress->Gems = 40;
  auto* tracker = engine::GameObject::Create("Watch")->AddComponent<VariableChangeTrackerEntity>();
  tracker->VariableNS = std::string(G::NS_GEMS);
  tracker->SICMKey = "test.gems.change";
  // The component was added to an active object before its fields were set. Switching off and on
  // makes it enable again with the key known and 40 as the value to compare with.
  tracker->GetGameObject()->SetActive(false);
  tracker->GetGameObject()->SetActive(true);

  std::vector<std::int32_t> results;
  // Gems go 45, 40, 37, 47 against the starting 40: higher gives 1, equal 0, lower 2. The second
  // step shows that the comparison is not with the previous value, since 45 to 40 would then give
  // 2.
  for (std::int32_t delta : {5, -5, -3, 10}) {
    NamedDataPoolIntHelper::Add(G::NS_GEMS, delta);
    results.push_back(ints->Get("test.gems.change"));
  }
  EXPECT_EQ(results, (std::vector<std::int32_t>{1, 0, 2, 1}));

  // Disabled, later changes are not recorded.
  tracker->GetGameObject()->SetActive(false);
  // 7 is none of the results 0, 1 and 2, so any write by the disabled tracker would show.
  ints->AddSet("test.gems.change", 7);
  NamedDataPoolIntHelper::Add(G::NS_GEMS, -20);
  EXPECT_EQ(ints->Get("test.gems.change"), 7);
}

TEST_F(StatisticsTrackersTest, AMissingWatchedKeyIsReportedAndNothingIsTracked) {
  engine::Console::Clear();
  auto* object = engine::GameObject::Create("Watch");
  // Inactive before the component is added, so the first enabling already sees both fields and the
  // missing key is reported once.
  object->SetActive(false);
  auto* tracker = object->AddComponent<VariableChangeTrackerEntity>();
  tracker->VariableNS = "Game.Player.Progress.NoSuchValue";
  tracker->SICMKey = "test.missing";
  object->SetActive(true);
  ASSERT_EQ(engine::Console::Entries().size(), 1u);
  // Neither a signal for the missing key nor further frames may bring a second report or a result.
  signals->Dispatch("data.Game.Player.Progress.NoSuchValue");
  h.Step(3);
  EXPECT_EQ(engine::Console::Entries().size(), 1u) << "reported once, not every frame";
  log.clear();
  EXPECT_EQ(ints->Get("test.missing"), -1) << "nothing written";
}

}  // namespace
