/*
 * Runs the game's start-up by adding a Root component to a new object and stepping a frame, then
 * checks what that leaves behind in the static CS services. The fixture resets CS and Root around
 * each test, because both outlive a single engine. The tests look at texts, signals, a second
 * start-up over existing services, and the counting of played minutes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ads/ads_manager.h"
#include "engine/core/object.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/root.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
  }
  ~StartUpTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }
  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so an engine is alive through both sets of resets.
  test::HeadlessHarness h;
};

TEST_F(StartUpTest, StartUpPreparesGermanTextsAndTheQuietLogger) {
  EXPECT_EQ(CS::TR("lbl:popup:error:title"), "CS NOT INITIALIZED");
  engine::GameObject::Create("Root")->AddComponent<Root>();
  h.Step();
  EXPECT_EQ(CS::TR("lbl:popup:error:title"), "Hoppla!");
}

TEST_F(StartUpTest, RootStartUpRegistersTheGameWideSignals) {
  engine::GameObject::Create("Root")->AddComponent<Root>();
  h.Step();
  ASSERT_TRUE(Root::Initialized());
  int heard = 0;
  auto callback = Callback::Make(&heard, 1, [&] { ++heard; });
  CS::NSSvc()->RegisterCallback("Global.ChangeLevel", callback);
  CS::NSSvc()->Dispatch("Global.ChangeLevel");
  EXPECT_EQ(heard, 1) << "game-wide names exist once start-up has run";
}

// The root scene loaded again after the first root was destroyed: start-up
// runs a second time over the services of the first.
TEST_F(StartUpTest, ANewRootAfterTheFirstKeepsTheServicesAndTheirHandlers) {
  auto* first = engine::GameObject::Create("Root");
  first->AddComponent<Root>();
  h.Step();
  // Taken as untyped addresses, so that one vector comparison covers services of different types
  // and shows that none was replaced.
  auto services = [] {
    return std::vector<const void*>{CS::LogSvc(), CS::Loca(), CS::NSSvc(), CS::NamedDataPoolSvc(), CS::STM(),
                                    CS::SGM(),    CS::IM(),   CS::PM(),    CS::SM(),               CS::ADS()};
  };
  const std::vector<const void*> before = services();
  AdsManager* ads = CS::ADS();
  ASSERT_NE(ads, nullptr);
  engine::Destroy(first);
  // The old root gets a frame to go away before the next one is created.
  h.Step();

  Root* second = engine::GameObject::Create("Root")->AddComponent<Root>();
  h.Step();
  ASSERT_EQ(Root::Instance(), second);
  EXPECT_EQ(services(), before);

  // Only the one advertising service listens to the close; none freed.
  auto* signals = dynamic_cast<HierarchicalSignalServiceDefaultImpl*>(CS::NSSvc());
  ASSERT_NE(signals, nullptr);
  const auto* closed = signals->RootEntry().Child("ads")->Child("InterstitialHasClosed");
  // Handlers owned by a behaviour are left out. A second start-up that added its handler again
  // would show here as a count of 2, or as an owner other than `ads`.
  int plainOwners = 0;
  for (const Callback& c : closed->Callbacks())
    if (!c.HasBehaviourOwner()) {
      ++plainOwners;
      EXPECT_EQ(c.Owner(), ads);
    }
  EXPECT_EQ(plainOwners, 1);
  ads->InitializeAdsManager();
  ads->OnInitialized(true);
  CS::NSSvc()->Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);  // the sanitizer build sees any freed one
  EXPECT_FALSE(ads->ShallAdBeShown()) << "the break just ended";
}

}  // namespace

#include "game_state/global_definitions.h"
#include "game_state/player.h"
#include "game_state/statistics.h"
#include "framework/i_named_data_pool.h"

namespace {

TEST_F(StartUpTest, PlayedMinutesGoIntoTheLoadedProfileOnly) {
  engine::GameObject::Create("Root")->AddComponent<Root>();
  h.Step();
  // 61 s make one whole minute, which is dropped for want of a profile, and leave 1 s that goes on
  // counting.
  h.Step(1, 61.f);  // no profile: counted nowhere
  auto* pool = CS::NamedDataPoolSvc();
  ASSERT_NE(pool, nullptr);
  EXPECT_FALSE(pool->Exists(GlobalDefinitions::NS_STAT_PLAYTIME));

  auto player = std::make_shared<Player>();
  player->PlayerStatistics = std::make_shared<Statistics>();
  pool->Set<Player>(player, "Game.Player");
  h.Step(1, 59.f);  // 1 s left over from before + 59 s
  // These 30 s only begin the next minute, so the count stays at 1.
  h.Step(1, 30.f);
  EXPECT_EQ(pool->Get<std::int32_t>(GlobalDefinitions::NS_STAT_PLAYTIME), 1);
  EXPECT_EQ(player->PlayerStatistics->PlaytimeInMinutes, 1) << "written into the live record";
}

}  // namespace
