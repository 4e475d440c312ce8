/*
 * Pins down that the location manager keeps shared respawn lists under scene keys and hands back
 * the stored object itself, not a copy. A fixture gives each test a fresh manager over its own
 * logger. The tests store, reset and re-initialise, then compare pointers, so an equal list at
 * another address would fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/location_manager.h"
#include "framework/logger_default_impl.h"

namespace {

using Infos = std::vector<RespawnInfo>;

class LocationManagerTest : public ::testing::Test {
 protected:
  LoggerDefaultImpl logger;
  // Must follow `logger`: members are built in declaration order and destroyed in reverse, so the
  // address taken here points to a logger that outlives the manager.
  LocationManager manager{&logger};
};

TEST_F(LocationManagerTest, AnswersTheVeryListStoredUnderTheKey) {
  EXPECT_EQ(manager.GetRespawnInfo("Forest"), nullptr);

  auto forest = std::make_shared<Infos>(Infos{{true, 0}, {false, 1700000000u}});
  manager.SetRespawnInfo("Forest", forest);
  EXPECT_EQ(manager.GetRespawnInfo("Forest"), forest);
  EXPECT_EQ(manager.GetRespawnInfo("forest"), nullptr) << "keys compare exactly";

  // The controller changes the list it got; the memory sees it at once.
  manager.GetRespawnInfo("Forest")->at(1).IsActive = true;
  EXPECT_TRUE(forest->at(1).IsActive);

  auto second = std::make_shared<Infos>(Infos{{false, 5u}});
  manager.SetRespawnInfo("Forest", second);
  EXPECT_EQ(manager.GetRespawnInfo("Forest"), second);
}

TEST_F(LocationManagerTest, ResetForgetsEveryScene) {
  for (const char* key : {"Forest", "Lake", "Meadow"}) manager.SetRespawnInfo(key, std::make_shared<Infos>(1));
  manager.Reset();
  for (const char* key : {"Forest", "Lake", "Meadow"}) EXPECT_EQ(manager.GetRespawnInfo(key), nullptr) << key;
}

TEST_F(LocationManagerTest, InitUsesTheGivenDataOrStartsEmpty) {
  auto data = std::make_shared<LMData>();
  auto lake = std::make_shared<Infos>(2);
  data->SceneInfo["Lake"] = lake;
  manager.Init(data);
  EXPECT_EQ(manager.GetRespawnInfo("Lake"), lake);
  manager.SetRespawnInfo("Meadow", std::make_shared<Infos>());
  EXPECT_EQ(data->SceneInfo.count("Meadow"), 1u) << "writes go to the given data";

  // `data` is still held by the test, so its two keys, Lake and Meadow, can be counted after the
  // manager has moved on.
  manager.Init(nullptr);
  EXPECT_EQ(manager.GetRespawnInfo("Lake"), nullptr);
  EXPECT_EQ(data->SceneInfo.size(), 2u) << "starting afresh leaves the old data alone";
}

}  // namespace
