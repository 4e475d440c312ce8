#include <gtest/gtest.h>

#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/root.h"
#include "game_state/player.h"
#include "support/headless_harness.h"

namespace {

// The real player tree through the real pool: the two are written apart, and
// string fields are nullable strings in the records.
TEST(PlayerInPool, StringsIntsAndSharedCreatureThroughDottedKeys) {
  test::HeadlessHarness h;
  CS::ResetForTests();
  CS::FillServices();
  auto* pool = CS::NamedDataPoolSvc();
  ASSERT_NE(pool, nullptr);

  auto player = std::make_shared<Player>();
  player->Name = "Mia";
  player->Stable = std::make_shared<Stables>();
  player->Stable->Box3 = std::make_shared<StableBox>();
  player->Stable->Box3->Creature = std::make_shared<Creature>();
  player->CurrentCreature = player->Stable->Box3->Creature;
  pool->Set<Player>(player, "Game.Player");

  EXPECT_EQ(pool->Get<std::string>("Game.Player.Name"), "Mia");
  pool->Set<std::string>("Lea", "Game.Player.Name");
  EXPECT_EQ(player->Name, std::optional<std::string>("Lea"));
  pool->Set<std::int32_t>(2, "Game.Player.SavegameSlot");
  EXPECT_EQ(player->SavegameSlot, 2);

  // One creature, reached through both keys.
  pool->Set<std::string>("Funkel", "Game.Player.CurrentCreature.Name");
  EXPECT_EQ(pool->Get<std::string>("Game.Player.Stable.Box3.Creature.Name"), "Funkel");
  CS::ResetForTests();
}

}  // namespace
