#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene_manager.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/root.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "presentation/popups/popup_entity.h"
#include "presentation/popups/popups_controller.h"
#include "scenes/popup_templates.h"
#include "scenes/register_scenes.h"
#include "scenes/sticker_templates.h"
#include "support/headless_harness.h"

namespace test {

// The game's services on a headless engine, a new player loaded, an event
// system and the popup controller template with its nine popups: the scene
// every popup test starts from. The logger's messages are kept in `log`.
class PopupSceneTest : public ::testing::Test {
 protected:
  using G = GlobalDefinitions;

  explicit PopupSceneTest(HeadlessHarness::Options options = {}) : h(std::move(options)) {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    CS::FillServices();
    CS::PrepareServices();
    static_cast<LoggerDefaultImpl*>(CS::LogSvc())->AddSink([this](const std::string& m) { log.push_back(m); });
    GlobalDefinitions::InitGlobalDefinitions();
    scenes::RegisterPopupTemplates();
    scenes::RegisterStickerTemplates();
    CS::PM()->FillNewPlayer("Mia", 1);
    CS::ResetManagers();
    pool = CS::NamedDataPoolSvc();
    signals = CS::NSSvc();
    strings = CS::SSCM();
    ints = CS::SICM();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    controller = engine::SceneManager::Instantiate(scenes::kPopupsControllerTemplate)->GetComponent<PopupsController>();
    // Past the answer buttons' start-up debounce.
    h.Step(1, 1.f);
  }
  ~PopupSceneTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  // Writes the string parameters given (key, value) and dispatches `open`.
  void Request(std::string_view open, std::vector<std::pair<std::string_view, std::string>> parameters = {}) {
    for (auto& [key, value] : parameters) strings->AddSet(std::string(key), value);
    signals->Dispatch(open);
  }

  // Steps until the controller reaches `state` (at most ~3 s of frames).
  bool StepUntilState(std::int32_t state) {
    for (int i = 0; i < 200; ++i) {
      if (controller->GetState() == state) return true;
      h.Step();
    }
    return controller->GetState() == state;
  }
  bool StepUntilOpen() { return StepUntilState(PopupsController::Open); }
  // Idle with nothing queued.
  bool StepUntilIdle() {
    for (int i = 0; i < 400; ++i) {
      if (controller->GetState() == PopupsController::Idle && controller->QueuedPopups().empty()) return true;
      h.Step();
    }
    return false;
  }

  PopupEntity* OpenEntity() const {
    engine::GameObject* popup = controller->OpenPopup();
    return popup ? popup->GetComponent<PopupEntity>() : nullptr;
  }
  static std::string TextOf(const engine::Handle<engine::Label>& label) { return label ? label->Text() : "<none>"; }

  // Taps the centre of the open popup's object at that path.
  void TapObject(std::string_view path) {
    engine::GameObject* popup = controller->OpenPopup();
    ASSERT_NE(popup, nullptr);
    engine::GameObject* target = popup->FindChild(path);
    ASSERT_NE(target, nullptr) << path;
    const auto corners = target->GetComponent<engine::RectTransform>()->ScreenCorners();
    h.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }

  // Taps the centre of the open popup's button of that name.
  void TapButton(std::string_view name) {
    engine::GameObject* popup = controller->OpenPopup();
    ASSERT_NE(popup, nullptr);
    for (engine::Button* button : popup->GetComponentsInChildren<engine::Button>()) {
      if (button->GetGameObject()->Name() != name) continue;
      const auto corners = button->GetComponent<engine::RectTransform>()->ScreenCorners();
      h.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
      return;
    }
    FAIL() << "no button " << name;
  }

  std::int32_t PoolInt(std::string_view key) { return pool->Get<std::int32_t>(key); }

  // A signal listener without a behaviour: runs `fn` on `ns` until the test ends.
  void Listen(std::string_view ns, std::function<void()> fn) {
    listeners.push_back(std::make_unique<std::function<void()>>(std::move(fn)));
    auto* target = listeners.back().get();
    signals->RegisterCallback(ns, Callback::Make(target, 1, [target] { (*target)(); }));
  }

  HeadlessHarness h;
  std::vector<std::string> log;
  INamedDataPool* pool = nullptr;
  IIHierarchicalSignalService* signals = nullptr;
  SimpleStringCacheManager* strings = nullptr;
  SimpleIntCacheManager* ints = nullptr;
  PopupsController* controller = nullptr;
  std::vector<std::unique_ptr<std::function<void()>>> listeners;
};

}  // namespace test
