/*
 * Tests the buying of stable boxes and the signal names of InventoryManager on real logger, signal
 * and data pool objects, without an engine. LoadProfile puts a small player record into the pool;
 * the manager then reads and changes that record, and the tests look at the result through pool
 * keys. A purchase is judged by four effects together: the answer, the gems, the number of boxes
 * and the bought signal. The members depend on one another in their order of declaration.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_default_impl.h"
#include "game_state/global_definitions.h"
#include "game_state/inventory_manager.h"
#include "game_state/player.h"

namespace {

class InventoryManagerTest : public ::testing::Test {
 protected:
  InventoryManagerTest() { CS::ResetForTests(); }
  ~InventoryManagerTest() override { CS::ResetForTests(); }

  // A loaded profile owning the given boxes (all empty) and gems.
  void LoadProfile(const std::vector<int>& boxes, std::int32_t gems) {
    // Builds a fresh player for each call, so a case in a loop does not inherit gems or boxes from
    // the one before.
    auto player = std::make_shared<Player>();
    player->Progress = std::make_shared<PlayerProgress>();
    player->Progress->Gems = gems;
    player->Stable = std::make_shared<Stables>();
    // Finds the fields by name, so the numbers must match existing fields Box1 to Box10. Boxes not
    // listed stay null, which is how a box that is not owned looks.
    for (int n : boxes)
      RecordTypeOf<Stables>().FindField("Box" + std::to_string(n))->SetRecord(player->Stable.get(),
                                                                              RecordPtr(std::make_shared<StableBox>()));
    pool.Set<Player>(player, "Game.Player");
  }

  // The order matters: each object takes pointers to those above it, and destruction in reverse
  // order removes the manager before the services it uses.
  LoggerDefaultImpl logger;
  HierarchicalSignalServiceDefaultImpl signals{&logger};
  NamedDataPoolDefaultImpl pool{nullptr, nullptr, nullptr, &signals, &logger};
  InventoryManager inventory{&logger, &pool, &signals};
};

TEST_F(InventoryManagerTest, BuyingABoxChecksTheGemsAndTheBoxesLeft) {
  struct Row {
    const char* what;
    std::vector<int> boxes;
    std::int32_t gems;
    // Serves both as the number of the expected box and, compared with 0, as the expected answer
    // of the calls.
    int bought;  // the new box, 0 for none
    std::int32_t gemsAfter;
  };
  const std::vector<int> allTen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The price is 200 gems. With boxes 1, 2, 3 and 5 and 450 gems, the lowest missing number is 4
  // and 450 - 200 leaves 250. Failing rows expect the gems unchanged, even a negative balance.
  const Row rows[] = {
      {"new player with exactly the price", {1, 2, 3}, 200, 4, 0},
      {"a gap is filled first", {1, 2, 3, 5}, 450, 4, 250},
      {"box 1 missing", {2, 3}, 999, 1, 799},
      {"one gem short", {1, 2, 3}, 199, 0, 199},
      {"a balance already below zero", {1, 2, 3}, -40, 0, -40},
      {"all ten owned", allTen, 5000, 0, 5000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadProfile(row.boxes, row.gems);
    // Counts the signals heard, unlike row.bought, which is a box number.
    int bought = 0;
    const Callback heard = Callback::Make(&bought, 1, [&bought] { ++bought; });
    signals.RegisterCallback(InventoryManager::SIG_CREATUREBOX_BOUGHT, heard);
    const int before = static_cast<int>(row.boxes.size());

    EXPECT_EQ(inventory.GetNumberOfStableBoxes(), before);
    EXPECT_EQ(inventory.CanBuyStablesBox(), row.bought != 0);
    // The screen's confirmation calls this whatever it was told before.
    EXPECT_EQ(inventory.UnlockStablesBox(), row.bought != 0);
    EXPECT_EQ(pool.Get<std::int32_t>(GlobalDefinitions::NS_GEMS), row.gemsAfter);
    // The comparison adds 1 for a purchase and 0 for a refusal.
    EXPECT_EQ(inventory.GetNumberOfStableBoxes(), before + (row.bought != 0));
    EXPECT_EQ(bought, row.bought != 0 ? 1 : 0);
    if (row.bought != 0) {
      const std::string box = "Game.Player.Stable.Box" + std::to_string(row.bought);
      EXPECT_NE(pool.Get<StableBox>(box), nullptr);
      // Tells a key that exists with a null value apart from a key that does not exist; a box that
      // is not owned has no such key below it.
      EXPECT_TRUE(pool.Exists(box + ".Creature")) << "a bought box has keys below it";
      EXPECT_EQ(pool.Get<Creature>(box + ".Creature"), nullptr) << "and no creature";
    }
    // The callback refers to a counter local to this pass, while the signal service lives on into
    // the next one.
    signals.UnregisterCallback(InventoryManager::SIG_CREATUREBOX_BOUGHT, heard);
  }
}

TEST_F(InventoryManagerTest, BoxesAreBoughtUntilTheStableIsFull) {
  // Boxes 4 to 10 are seven purchases, so exactly 50 gems remain.
  LoadProfile({1, 2, 3}, 7 * GlobalDefinitions::COST_STABLE_BOX + 50);
  for (int n = 4; n <= 10; ++n) EXPECT_TRUE(inventory.UnlockStablesBox()) << n;
  // By now the gems are too few as well; the row with ten boxes and 5000 gems above shows that a
  // full stable is enough to refuse.
  EXPECT_FALSE(inventory.CanBuyStablesBox());
  EXPECT_FALSE(inventory.UnlockStablesBox());
  EXPECT_EQ(inventory.GetNumberOfStableBoxes(), 10);
  EXPECT_EQ(pool.Get<std::int32_t>(GlobalDefinitions::NS_GEMS), 50);
}

TEST_F(InventoryManagerTest, ItsSignalNamesExistFromConstruction) {
  // No test code registers these names. A callback attached to an unknown name is dropped, so
  // hearing one dispatch shows that constructing the manager created the name.
  for (std::string_view name : {InventoryManager::SIG_OPEN_INVENTORY, InventoryManager::SIG_CLOSE_INVENTORY,
                                InventoryManager::SIG_TOGGLE_INVENTORY, InventoryManager::SIG_INVENTORY_IS_OPEN,
                                InventoryManager::SIG_INVENTORY_IS_CLOSED, InventoryManager::SIG_CREATUREBOX_BOUGHT}) {
    int heard = 0;
    const Callback callback = Callback::Make(&heard, 1, [&heard] { ++heard; });
    signals.RegisterCallback(name, callback);
    signals.Dispatch(name);
    EXPECT_EQ(heard, 1) << name;
    // Detached before the counter it refers to goes out of scope.
    signals.UnregisterCallback(name, callback);
  }
}

}  // namespace
