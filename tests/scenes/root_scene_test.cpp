#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_date_time.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/i_popup_queue.h"
#include "presentation/scene_changing/level_changer_entity.h"
#include "presentation/scene_changing/switch_scene_entity.h"
#include "scenes/game_scenes.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

// The game as the app runs it: the scene "Root" loaded on a fresh engine.
class RootSceneTest : public ::testing::Test {
 protected:
  RootSceneTest() : h(Options()) {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::RegisterAllScenes();
  }
  ~RootSceneTest() override {
    engine::SceneManager::ClearRegistrations();
    CS::ResetForTests();
    Root::ResetForTests();
  }
  static test::HeadlessHarness::Options Options() {
    test::HeadlessHarness::Options options;
    options.renderer = true;  // drawn, as the app draws it
    return options;
  }

  // Starts the game and counts "Global.LevelChanged" from its first frame.
  void StartGame() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kStartScene)));
    h.Step();
    ASSERT_TRUE(Root::Initialized());
    CS::NSSvc()->RegisterCallback(GlobalDefinitions::SIG_LEVEL_CHANGED,
                                  Callback::Make(this, 1, [this] { ++levelChanged; }));
  }

  engine::Image* Blocker() const {
    return Root::Instance()->LevelChanger->WhiteBlocker.Get();
  }
  bool CircleOn() const { return Root::Instance()->LevelChanger->LoadingCircle->ActiveSelf(); }

  // Steps until "Global.LevelChanged" has been heard `count` times, noting
  // every scene seen and whether the loading circle was ever on.
  void StepUntilChanged(int count, std::vector<std::string>& scenesSeen, bool& circleSeen) {
    for (int i = 0; i < 300 && levelChanged < count; ++i) {
      h.Step();
      const std::string& scene = engine::SceneManager::ActiveSceneName();
      if (scenesSeen.empty() || scenesSeen.back() != scene) scenesSeen.push_back(scene);
      circleSeen = circleSeen || CircleOn();
    }
  }

  test::HeadlessHarness h;
  int levelChanged = 0;
};

TEST_F(RootSceneTest, StartUpCreatesTheServicesAndShowsTheFirstSceneBehindTheBlocker) {
  StartGame();
  // Every service of the creation table that exists so far, the advertising
  // service last.
  const std::vector<std::pair<const char*, const void*>> services = {
      {"LogSvc", CS::LogSvc()},           {"Loca", CS::Loca()},
      {"RandSvc", CS::RandSvc()},         {"CompressorSvc", CS::CompressorSvc()},
      {"SigSvc", CS::SigSvc()},           {"NSSvc", CS::NSSvc()},
      {"DateSvc", CS::DateSvc()},         {"DataPoolSvc", CS::DataPoolSvc()},
      {"TextFileSvc", CS::TextFileSvc()}, {"BinaryFileSvc", CS::BinaryFileSvc()},
      {"JSONSvc", CS::JSONSvc()},         {"DataPersistSvc", CS::DataPersistSvc()},
      {"NamedDataPoolSvc", CS::NamedDataPoolSvc()}, {"LM", CS::LM()},
      {"STM", CS::STM()},                 {"SICM", CS::SICM()},
      {"SSCM", CS::SSCM()},               {"DTM", CS::DTM()},
      {"SGM", CS::SGM()},                 {"IM", CS::IM()},
      {"PM", CS::PM()},                   {"SM", CS::SM()},
      {"ADS", CS::ADS()}};
  for (const auto& [name, service] : services) EXPECT_NE(service, nullptr) << name;
  // Built last, from the clock and the signal service registered before it:
  // its interval counts from start-up, and its own handler of the close runs.
  AdsManager* ads = CS::ADS();
  ASSERT_NE(ads, nullptr);
  const auto sinceStart = CS::DateSvc()->TimeSince(ads->LastAdShown());
  EXPECT_GE(sinceStart.count(), 0);
  EXPECT_LT(sinceStart, std::chrono::seconds(30));
  EXPECT_FALSE(ads->ShallAdBeShown()) << "not initialised: a change goes straight on";

  EXPECT_EQ(Root::Instance()->LevelChanger->LevelName(), scenes::kFirstScene) << "requested at start-up";
  bool firstSceneBehindTheBlocker = false;
  bool firstSceneSeen = false;
  std::vector<std::string> scenesSeen;
  for (int i = 0; i < 120; ++i) {
    h.Step();
    if (!firstSceneSeen && engine::SceneManager::ActiveSceneName() == scenes::kFirstScene) {
      firstSceneSeen = true;
      // Built while the blocker was full; the first fade-out step ran at the
      // end of that frame.
      firstSceneBehindTheBlocker =
          Blocker()->GetGameObject()->ActiveSelf() && Blocker()->GetColor().a > 0.99f && CircleOn();
    }
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    if (scenesSeen.empty() || scenesSeen.back() != scene) scenesSeen.push_back(scene);
  }
  EXPECT_TRUE(firstSceneBehindTheBlocker);
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{"InBetweenScene", std::string(scenes::kFirstScene)}));
  EXPECT_EQ(levelChanged, 1);
  EXPECT_FALSE(Blocker()->GetGameObject()->ActiveSelf());
  engine::GameObject* title = engine::GameObject::Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::Label>()->Text(), "Willkommen bei Lumora") << "German at start-up";
  EXPECT_NE(engine::GameObject::FindWithTag(IPopupQueue::TAG), nullptr) << "the scene carries the popups";
}

TEST_F(RootSceneTest, AChangeFromTheFirstSceneGoesThroughTheInBetweenSceneWithTheLoadingCircle) {
  // A scene of the test's own: the game has none to go to from its first one yet.
  engine::SceneManager::RegisterScene("Elsewhere", [] { engine::GameObject::Create("ElsewhereMarker"); });
  StartGame();
  std::vector<std::string> scenesSeen;
  bool circleSeen = false;
  StepUntilChanged(1, scenesSeen, circleSeen);
  ASSERT_EQ(levelChanged, 1);
  engine::GameObject* rootObject = Root::Instance()->GetGameObject();

  // Requested as a screen's button requests it.
  engine::GameObject::Create("Switcher")->AddComponent<SwitchSceneEntity>()->OnSwitchScene("Elsewhere");
  scenesSeen.clear();
  circleSeen = false;
  StepUntilChanged(2, scenesSeen, circleSeen);

  EXPECT_EQ(levelChanged, 2);
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{std::string(scenes::kFirstScene), "InBetweenScene", "Elsewhere"}));
  EXPECT_TRUE(circleSeen);
  EXPECT_EQ(Root::Instance()->GetGameObject(), rootObject) << "the root object survives every load";
  EXPECT_NE(engine::GameObject::Find("ElsewhereMarker"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Title"), nullptr) << "the first scene is gone";
}

}  // namespace
