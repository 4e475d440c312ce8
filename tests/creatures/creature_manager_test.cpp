/*
 * Drives a roster on hand-built services (logger, signals, pool), then once more inside the game's
 * full service table. Tests install a player in the pool, reset the roster, act through the roster
 * or pool keys, and then read the results back from the pool, so they see what other readers of
 * those keys would see. Writes are counted by listening to the signal the pool sends for a key.
 * The order of installing first and resetting second matters, because the roster works out the
 * current creature's box from the profile it finds at the reset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "framework/callback.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_default_impl.h"
#include "game_state/player.h"
#include "game_state/player_manager.h"

namespace {

class CreatureManagerTest : public ::testing::Test {
 protected:
  // The services are default member initialisers and already exist when this body runs, so it only
  // has to attach the log sink and install a first profile.
  CreatureManagerTest() {
    logger.AddSink([this](const std::string& m) { log.push_back(m); });
    Load(PlayerManager::CreateNewPlayer("Mia", 1));
  }

  // Installs the profile as the profile screen does, then resets the roster.
  void Load(std::shared_ptr<Player> player) {
    // The key is emptied before the new player goes in, and the reset comes last because it must
    // look at the boxes of the profile just installed.
    pool.Set<Player>(nullptr, "Game.Player");
    pool.Set<Player>(player, "Game.Player");
    roster.Reset();
  }

  // A new player owning boxes 1 to `boxes`, with a creature of the given race
  // (0: none) in each box listed.
  static std::shared_ptr<Player> Profile(int boxes, const std::vector<std::int32_t>& races) {
    // A list shorter than the number of boxes leaves the remaining ones owned but empty:
    // Profile(4, {1, 2, 1}) fills boxes 1 to 3 and leaves box 4 without a creature.
    auto player = PlayerManager::CreateNewPlayer("Mia", 1);
    for (int n = 1; n <= boxes; ++n) {
      auto box = std::make_shared<StableBox>();
      const std::size_t i = static_cast<std::size_t>(n - 1);
      if (i < races.size() && races[i] != 0) {
        box->Creature = std::make_shared<Creature>();
        box->Creature->Name = "c" + std::to_string(n);
        box->Creature->Race = races[i];
      }
      // The box number is known only at run time, so the field is looked up by name in the
      // record's description: n = 3 sets the field Box3.
      RecordTypeOf<Stables>().FindField("Box" + std::to_string(n))->SetRecord(player->Stable.get(), RecordPtr(box));
    }
    return player;
  }

  // Null for an owned box without a creature. The returned pointer is the box's own object, which
  // lets tests compare identity and not just contents.
  std::shared_ptr<Creature> BoxCreature(int n) { return pool.Get<Creature>(CreatureManager::CreatureKey(n)); }
  std::int32_t Stat(std::string_view key) { return pool.Get<std::int32_t>(key); }

  // Counts the writes of a pool key from now on.
  int* CountWrites(std::string_view key) {
    // Each counter is its own heap allocation, so the address held by the callback stays valid
    // when the vector grows. The address also serves as the callback's owner, which keeps two
    // counters apart although both use id 1.
    counters.push_back(std::make_unique<int>(0));
    int* counter = counters.back().get();
    signals.RegisterCallback("data." + std::string(key), Callback::Make(counter, 1, [counter] { ++*counter; }));
    return counter;
  }

  // Declared ahead of the logger whose sink appends to it, so it is destroyed after the logger.
  // The services below follow the same rule: each is declared after the ones whose address it
  // takes.
  std::vector<std::string> log;
  LoggerDefaultImpl logger;
  HierarchicalSignalServiceDefaultImpl signals{&logger};
  NamedDataPoolDefaultImpl pool{nullptr, nullptr, nullptr, &signals, &logger};
  CreatureManager roster{&logger, &pool, &signals, nullptr, nullptr};
  std::vector<std::unique_ptr<int>> counters;
};

TEST_F(CreatureManagerTest, AddingWritesTheDefaultCreatureAndTheStatistics) {
  // Registered after the fixture has loaded its profile, so writes made by that load and its reset
  // are not in the counts.
  int* ownedCurrentWrites = CountWrites(CreatureManager::NS_OWNED_CURRENT);
  int* typesWrites = CountWrites(CreatureManager::NS_TYPES_IN_STABLES);
  const std::string key = CreatureManager::CreatureKey(1);
  int appearanceWrites = 0;
  // The 40 appearance writes each dispatch: heard once the record's
  // namespaces exist, from its own installation signal on.
  signals.RegisterCallback("data." + key, Callback::Make(&appearanceWrites, 1, [&] {
                             // Eight parts with five fields each give the 40 writes expected. The
                             // outer callback only registers listeners and adds nothing itself, so
                             // the total stands for field writes alone.
                             for (const char* part : {"Koerper", "Fesselschmuck", "Tattoo", "Fluegel", "Horn",
                                                      "Kopfschmuck", "Maehne", "Schweif"})
                               for (const char* field : {"Asset", "Color1", "Color2", "Color3", "MaterialConfig"})
                                 signals.RegisterCallback(
                                     "data." + key + ".Appearance." + part + "." + field,
                                     Callback::Make(&appearanceWrites, 2, [&appearanceWrites] { ++appearanceWrites; }));
                           }));

  // An assertion that stops the test, since everything after it reads the creature this call
  // creates.
  ASSERT_TRUE(roster.AddCreature(key, "Sternchen"));
  EXPECT_EQ(appearanceWrites, 40);

  std::shared_ptr<Creature> c = BoxCreature(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name, "Sternchen");
  EXPECT_EQ(c->Race, 1);
  EXPECT_EQ(c->RaceInitiallySelected, 0);
  // Only the asset differs from part to part. The three colours and the material are the same
  // defaults for all eight, so they are checked as constants in the loop.
  struct Part {
    const char* name;
    std::shared_ptr<AppearanceItem> item;
    std::int32_t asset;
  };
  const Part parts[] = {
      {"Koerper", c->Appearance->Koerper, 49},        {"Fesselschmuck", c->Appearance->Fesselschmuck, 51},
      {"Tattoo", c->Appearance->Tattoo, 3},           {"Fluegel", c->Appearance->Fluegel, 53},
      {"Horn", c->Appearance->Horn, 33},              {"Kopfschmuck", c->Appearance->Kopfschmuck, 52},
      {"Maehne", c->Appearance->Maehne, 13},          {"Schweif", c->Appearance->Schweif, 23},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.name);
    ASSERT_NE(part.item, nullptr);
    EXPECT_EQ(part.item->Asset, part.asset);
    EXPECT_EQ(part.item->Color1, 24);
    EXPECT_EQ(part.item->Color2, 2);
    EXPECT_EQ(part.item->Color3, 13);
    EXPECT_EQ(part.item->MaterialConfig, 1);
  }
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_CURRENT), 1);
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_MAX), 1);
  EXPECT_EQ(Stat(CreatureManager::NS_TYPES_IN_STABLES), 1);
  // One add writes each statistic once, even though the creature itself causes dozens of field
  // writes.
  EXPECT_EQ(*ownedCurrentWrites, 1);
  EXPECT_EQ(*typesWrites, 1);

  // A second creature, also Land: OwnedCurrent written again, the races not.
  ASSERT_TRUE(roster.AddCreature(CreatureManager::CreatureKey(2)));
  // Without a name argument the creature is called "...", so a name is present even before the
  // player chooses one.
  EXPECT_EQ(BoxCreature(2)->Name, "...");
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_CURRENT), 2);
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_MAX), 2);
  EXPECT_EQ(*ownedCurrentWrites, 2);
  EXPECT_EQ(*typesWrites, 1);
}

TEST_F(CreatureManagerTest, AddingIsRefusedWhereACreatureOrNoBoxIs) {
  ASSERT_TRUE(roster.AddCreature(CreatureManager::CreatureKey(1), "Erster"));
  std::shared_ptr<Creature> first = BoxCreature(1);
  // Drops what the successful add may have logged, so the size checked at the end covers only the
  // two refused calls.
  log.clear();

  EXPECT_FALSE(roster.AddCreature(CreatureManager::CreatureKey(1), "Zweiter"));
  EXPECT_EQ(BoxCreature(1), first) << "the creature in the box is kept";
  EXPECT_EQ(first->Name, "Erster");
  // Box 4 is not owned: a creature there would never reach the save file.
  EXPECT_FALSE(roster.AddCreature(CreatureManager::CreatureKey(4)));
  // This key must not exist at all, unlike that of an owned empty box, which exists with a null
  // value. A refused add may not create it as a side effect.
  EXPECT_FALSE(pool.Exists(CreatureManager::CreatureKey(4)));
  EXPECT_EQ(roster.GetNumberOfCreatures(), 1);
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_CURRENT), 1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(CreatureManagerTest, ReleasingLowersTheCountButNeverOwnedMax) {
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(roster.AddCreature(CreatureManager::CreatureKey(n)));
  // This write goes to the pool, past the roster. Box 3 now has race 3 while boxes 1 and 2 keep
  // the default 1, so once box 3 is released a single race is left.
  pool.Set<std::int32_t>(3, CreatureManager::CreatureKey(3) + ".Race");
  roster.DelCreature(CreatureManager::CreatureKey(3));
  EXPECT_EQ(BoxCreature(3), nullptr);
  EXPECT_TRUE(pool.Exists(CreatureManager::CreatureKey(3))) << "the box stays owned";
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_CURRENT), 2);
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_MAX), 3);
  // The race changed after the last add is first counted at this release.
  EXPECT_EQ(Stat(CreatureManager::NS_TYPES_IN_STABLES), 1);
  // The second release takes the current count from 2 to 1 while the maximum stays at 3: it
  // records the most creatures owned at once, not the present number.
  roster.DelCreature(CreatureManager::CreatureKey(2));
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_CURRENT), 1);
  EXPECT_EQ(Stat(CreatureManager::NS_OWNED_MAX), 3);
}

TEST_F(CreatureManagerTest, CountsAndRacesSkipEmptyBoxesAndCountEachRaceOnce) {
  // Races are plain numbers here: 1 is Land, 2 is Luft, 3 is Wasser and 0 leaves the box empty. In
  // the third row the numbers 3, 3, 2 give three creatures but two races.
  struct Row {
    const char* what;
    int boxes;
    std::vector<std::int32_t> races;
    int creatures;
    int differentRaces;
    bool land, luft, wasser;
  };
  const Row rows[] = {
      {"three owned empty boxes", 3, {}, 0, 0, false, false, false},
      {"land, air, land", 4, {1, 2, 1}, 3, 2, true, true, false},
      {"gaps between creatures", 6, {0, 3, 0, 3, 0, 2}, 3, 2, false, true, true},
      {"all ten land", 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10, 1, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Replaces the whole profile, so nothing of the previous row's creatures can enter this row's
    // counts.
    Load(Profile(row.boxes, row.races));
    EXPECT_EQ(roster.GetNumberOfCreatures(), row.creatures);
    EXPECT_EQ(roster.GetNumberOfDifferentCreatureRaces(), row.differentRaces);
    EXPECT_EQ(roster.HasCreatureOfRace(ECreatureRace::Land), row.land);
    EXPECT_EQ(roster.HasCreatureOfRace(ECreatureRace::Luft), row.luft);
    EXPECT_EQ(roster.HasCreatureOfRace(ECreatureRace::Wasser), row.wasser);
  }
}

TEST_F(CreatureManagerTest, SetCurrentCreatureByKey) {
  // Boxes 1 to 10 owned; creatures in 1, 2 and 10; 3 to 9 empty.
  Load(Profile(10, {1, 2, 0, 0, 0, 0, 0, 0, 0, 3}));
  struct Row {
    const char* what;
    std::string key;
    int box;  // whose creature becomes current; 0: none
  };
  // The rows share one roster and their order counts: rows that select nobody follow rows that
  // selected somebody, so they also prove that the old selection is cleared. The text "Box10"
  // begins with "Box1", so comparing only the start of a key would pick the wrong box.
  const Row rows[] = {
      {"box 1", CreatureManager::CreatureKey(1), 1},
      {"box 10 is not box 1", CreatureManager::CreatureKey(10), 10},
      {"empty key", "", 0},
      {"box 2", CreatureManager::CreatureKey(2), 2},
      {"a key the pool lacks", "Game.Player.Stable.Box11.Creature", 0},
      {"box 2 again", CreatureManager::CreatureKey(2), 2},
      {"an owned empty box", CreatureManager::CreatureKey(3), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    roster.SetCurrentCreature(row.key);
    EXPECT_EQ(roster.CurrentCreatureBox(), row.box);
    std::shared_ptr<Creature> current = pool.Get<Creature>(CreatureManager::NS_CURRENT_CREATURE);
    // With nobody selected the colour is refused, while it is allowed for each creature selected
    // here, whatever its race.
    if (row.box == 0) {
      EXPECT_EQ(current, nullptr);
      EXPECT_FALSE(roster.IsColorEligible(EColors::Rot));
    } else {
      EXPECT_EQ(current, BoxCreature(row.box)) << "the very same object";
      EXPECT_TRUE(roster.IsColorEligible(EColors::Rot));
    }
  }
  // A write below the current creature changes the box's creature.
  roster.SetCurrentCreature(CreatureManager::CreatureKey(10));
  // Selecting stores the box's own object under the current key, not a copy, so the name set
  // through one path is read through the other.
  pool.Set<std::string>("Flocke", std::string(CreatureManager::NS_CURRENT_CREATURE) + ".Name");
  EXPECT_EQ(BoxCreature(10)->Name, "Flocke");
}

TEST_F(CreatureManagerTest, ResetFindsTheCurrentBoxByIdentityOnly) {
  auto withCurrent = Profile(4, {1, 2, 0, 0});
  // Set on the player directly, without SetCurrentCreature, so the roster has to find the number 2
  // itself during the reset.
  withCurrent->CurrentCreature = withCurrent->Stable->Box2->Creature;
  Load(withCurrent);
  EXPECT_EQ(roster.CurrentCreatureBox(), 2);

  // Another profile without a current creature: box 2 there is another
  // profile's creature, so the number must not stay.
  Load(Profile(4, {1, 2, 0, 0}));
  EXPECT_EQ(roster.CurrentCreatureBox(), 0);

  // No current creature and owned empty boxes: none is "the same".
  Load(withCurrent);
  EXPECT_EQ(roster.CurrentCreatureBox(), 2);
  // Here the current creature and the boxes' creatures are all null. Comparing pointers alone
  // would match null with null and report box 1, hence the expected 0.
  Load(Profile(3, {}));
  EXPECT_EQ(roster.CurrentCreatureBox(), 0);

  // A current creature equal to, but not the same object as, box 1's.
  auto copy = Profile(2, {1, 1});
  // Copy construction gives a second object with the same field values, so a comparison by
  // contents would wrongly answer 1.
  copy->CurrentCreature = std::make_shared<Creature>(*copy->Stable->Box1->Creature);
  Load(copy);
  EXPECT_EQ(roster.CurrentCreatureBox(), 0);
}

}  // namespace

#include "framework/cs.h"
#include "framework/root.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

// The game's start-up builds both services, and the reset after a profile
// load reaches the roster.
TEST(CreatureServicesTest, JoinedToTheServiceTableAndTheResetList) {
  test::HeadlessHarness h;
  // The service table is global to the process. It is emptied before the game's services are
  // installed, and again at the end so that later tests do not inherit them.
  CS::ResetForTests();
  scenes::InstallGame();
  CS::FillServices();
  ASSERT_NE(CS::ACM(), nullptr);
  ASSERT_NE(CS::CRM(), nullptr);
  CS::PM()->FillNewPlayer("Mia", 1);
  ASSERT_TRUE(CS::CRM()->AddCreature(CreatureManager::CreatureKey(2)));
  CS::CRM()->SetCurrentCreature(CreatureManager::CreatureKey(2));
  EXPECT_EQ(CS::CRM()->CurrentCreatureBox(), 2);
  // The second profile has no current creature, so the box number 2 left from the first must
  // become 0 once the reset list has run.
  CS::PM()->FillNewPlayer("Ben", 2);
  CS::ResetManagers();
  EXPECT_EQ(CS::CRM()->CurrentCreatureBox(), 0);
  CS::ResetForTests();
}

}  // namespace
