#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/avatar_tex_manager.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/root.h"
#include "game_state/player.h"
#include "game_state/player_manager.h"
#include "game_state/savegame_manager.h"
#include "presentation/popups/popups_controller.h"
#include "presentation/scene_changing/level_changer_entity.h"
#include "scenes/avatar_editor_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/hub_scenes.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace test {

// The whole game as the app runs it, on a drawn headless screen: the scene
// "Root" started on a fresh data folder. Tests act only by tapping screen
// points (the centres of named objects) and typing text.
class HubGameTest : public ::testing::Test {
 protected:
  HubGameTest() : h(Options()) { Register(); }
  ~HubGameTest() override {
    engine::SceneManager::ClearRegistrations();
    CS::ResetForTests();
    Root::ResetForTests();
  }
  static HeadlessHarness::Options Options() {
    HeadlessHarness::Options options;
    options.renderer = true;
    return options;
  }
  void Register() {
    CS::ResetForTests();
    Root::ResetForTests();
    engine::SceneManager::ClearRegistrations();
    scenes::RegisterAllScenes();
  }

  // Loads the start scene and steps until the first scene is shown and
  // taps reach it.
  void StartGame() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kStartScene)));
    h.Step();
    ASSERT_TRUE(Root::Initialized());
    static_cast<LoggerDefaultImpl*>(CS::LogSvc())->AddSink([this](const std::string& m) { log.push_back(m); });
    ASSERT_TRUE(WaitForScene(std::string(scenes::kFirstScene)));
  }
  // Ends the run and starts the game again on the same data folder.
  // `beforeStart` runs on the new engine before the game's start-up: a
  // service registered there is the one the game uses.
  void QuitAndStartAgain(const std::function<void()>& beforeStart = {}) {
    log.clear();
    engine::SceneManager::ClearRegistrations();
    CS::ResetForTests();
    Root::ResetForTests();
    h.Restart();
    scenes::RegisterAllScenes();
    if (beforeStart) beforeStart();
    StartGame();
  }

  bool Changing() const {
    Root* root = Root::Instance();
    engine::Image* blocker = root && root->LevelChanger ? root->LevelChanger->WhiteBlocker.Get() : nullptr;
    return blocker && blocker->GetGameObject()->ActiveSelf();
  }
  // Steps until `scene` is shown with the scene changer's blocker gone, then
  // a second more, past the buttons' start-up debounce.
  bool WaitForScene(const std::string& scene) {
    for (int i = 0; i < 600; ++i) {
      if (engine::SceneManager::ActiveSceneName() == scene && !Changing()) {
        h.Step(1, 0.8f);
        return true;
      }
      h.Step();
    }
    return false;
  }
  bool StepUntil(const std::function<bool()>& done, int frames = 300) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }

  static bool ActiveInHierarchy(const engine::GameObject* o) {
    for (; o; o = o->Parent())
      if (!o->ActiveSelf()) return false;
    return true;
  }
  // The live object of that name, when it is shown.
  static engine::GameObject* Shown(std::string_view name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o && ActiveInHierarchy(o) ? o : nullptr;
  }
  static engine::Vector2 Centre(engine::GameObject* o) {
    const auto corners = o->GetComponent<engine::RectTransform>()->ScreenCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // Taps the centre of `o`, then lets 0.8 s pass (fades end, signal buttons
  // take the next press).
  void TapObject(engine::GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(ActiveInHierarchy(o)) << o->Name() << " is hidden";
    h.Tap(Centre(o));
    h.Step(1, 0.8f);
    h.Step(2);
  }
  void Tap(std::string_view name) {
    engine::GameObject* o = Shown(name);
    ASSERT_NE(o, nullptr) << "nothing shown named " << name;
    TapObject(o);
  }
  void Type(std::string_view text) {
    engine::CurrentInput().FeedText(text);
    h.Step();
  }
  // Types `text` a key a frame, as fingers on a keyboard do.
  void TypeKeys(std::string_view text) {
    for (char c : text) Type(std::string_view(&c, 1));
  }
  int Int(std::string_view key) const { return CS::NamedDataPoolSvc()->Get<std::int32_t>(key); }
  // From the start page with no profile yet: a new player named `name`,
  // whose avatar, once made, opens the map.
  void MakeNewProfile(std::string_view name) {
    Tap("Btn_Play");
    ASSERT_TRUE(StepUntil([] { return Shown("NamePanel") != nullptr; }));
    h.Step(1, 0.5f);
    TypeKeys(name);
    Tap("Btn_NameOk");
    ASSERT_TRUE(WaitForScene(std::string(scenes::kAvatarEditorScene)));
    Tap("LeaveEditorButton");
    ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
  }
  // In the open stable: makes a creature named `name` through the editor
  // and goes back to the map.
  void MakeCreatureInStable(std::string_view name) {
    Tap("Btn_CreateCreature");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
    h.Step(2);
    TypeKeys(name);
    TapPopupButton("Ok");
    h.Step(1, 1.f);
    h.Step(30);
    Tap("Btn_LeaveEditor");
    h.Step(1, 1.f);
    h.Step(30);
    Tap("Btn_Map");
    ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
  }

  PopupsController* Popups() const {
    engine::GameObject* o = engine::GameObject::FindWithTag(IPopupQueue::TAG);
    return o ? o->GetComponent<PopupsController>() : nullptr;
  }
  // The text of the open popup's description (empty when none is open).
  std::string OpenPopupText() const {
    PopupsController* popups = Popups();
    engine::GameObject* open = popups ? popups->OpenPopup() : nullptr;
    if (!open) return {};
    for (engine::Label* label : open->GetComponentsInChildren<engine::Label>())
      if (label->GetGameObject()->Name() == "Description") return label->Text();
    return {};
  }
  bool PopupOpen() const {
    PopupsController* popups = Popups();
    return popups && popups->GetState() == PopupsController::Open;
  }
  // Taps the open popup's button of that name.
  void TapPopupButton(std::string_view name) {
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
    engine::GameObject* open = Popups()->OpenPopup();
    for (engine::GameObject* o : AllIn(open))
      if (o->Name() == name && ActiveInHierarchy(o)) {
        TapObject(o);
        StepUntil([this] { return Popups()->GetState() == PopupsController::Idle; });
        return;
      }
    FAIL() << "no popup button " << name;
  }
  static std::vector<engine::GameObject*> AllIn(engine::GameObject* root) {
    std::vector<engine::GameObject*> all;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
      all.push_back(o);
      for (std::size_t i = 0; i < o->ChildCount(); ++i) walk(o->Child(i));
    };
    if (root) walk(root);
    return all;
  }

  // Profiles made before the test's run, as earlier runs of the game left
  // them: each saved, with a thumbnail of its own colour. The game is then
  // started anew.
  void SeedProfiles(const std::vector<std::string>& names, const std::function<void()>& beforeStart = {}) {
    StartGame();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const SlotInfo slot = CS::SGM()->Add();
      CS::PM()->FillNewPlayer(names[i], slot.ID, false);
      auto player = CS::NamedDataPoolSvc()->Get<Player>(std::string(PlayerManager::PLAYER_NS));
      player->Progress->Level = static_cast<std::int32_t>(i) + 1;
      ASSERT_TRUE(CS::SGM()->Save(player, slot.ID));
      CS::ATM()->CopyDefaultImagesForSlot(slot.ID, Solid(AvatarTexManager::FULL_WIDTH, AvatarTexManager::FULL_HEIGHT, kSeedColors[i % 4]),
                                          Solid(AvatarTexManager::THUMB_SIZE, AvatarTexManager::THUMB_SIZE, kSeedColors[i % 4]));
    }
    QuitAndStartAgain(beforeStart);
  }
  static std::shared_ptr<engine::Texture2D> Solid(int width, int height, engine::Color color) {
    auto texture = engine::Texture2D::Create(width, height);
    texture->SetPixels(std::vector<engine::Color>(static_cast<std::size_t>(width) * height, color));
    texture->Apply();
    return texture;
  }
  static constexpr engine::Color kSeedColors[4] = {
      {0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.9f, 0.8f, 0.2f, 1}};

  // With LUMORA_SCREENSHOT_DIR set, the screen as it is drawn now goes to
  // that folder as `name`.png (for looking at the screens).
  void Screenshot(const std::string& name) {
    const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    h.Step();
    if (auto frame = h.Renderer()->ReadScreen()) frame->SavePNG(std::filesystem::path(dir) / (name + ".png"));
  }

  bool Logged(std::string_view part) const {
    for (const std::string& m : log)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  HeadlessHarness h;
  std::vector<std::string> log;
};

}  // namespace test
