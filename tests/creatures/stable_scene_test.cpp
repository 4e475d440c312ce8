/*
 * Plays through the stable screen as a child would, with taps and typed text, and checks what is
 * shown, what the data pool holds and which signals went out. The fixture sets up the services and
 * a new player, and Open() then loads the scene and looks up the screen and the popup controller
 * that the other helpers rely on. A typical step is a tap, a wait until popups and scrolling have
 * come to rest, and then the expectations. Pool values that the scene should find at its start,
 * such as gems or extra boxes, are set before Open(). The services are global, so they are reset
 * both before and after a test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "creatures/stable/stable_box_ui_entity.h"
#include "creatures/stable/stable_entity.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/inventory_manager.h"
#include "game_state/player_manager.h"
#include "game_state/stable_box.h"
#include "presentation/popups/popup_entity.h"
#include "presentation/popups/popups_controller.h"
#include "scenes/game_scenes.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

using G = GlobalDefinitions;

// The renderer is switched on because SavePicture() reads the drawn screen back.
test::HeadlessHarness::Options Drawn() {
  test::HeadlessHarness::Options options;
  options.renderer = true;
  return options;
}

// The stable scene on a new player (boxes 1 to 3, empty), driven only by taps.
class StableSceneTest : public ::testing::Test {
 protected:
  // The order counts: the resets clear what an earlier test left, the services are filled before
  // they are prepared, and the logger must exist before the sink is added. The pool and signal
  // pointers are fetched last, from the finished setup.
  StableSceneTest() : h(Drawn()) {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::RegisterAllScenes();
    CS::FillServices();
    CS::PrepareServices();
    static_cast<LoggerDefaultImpl*>(CS::LogSvc())->AddSink([this](const std::string& m) { log.push_back(m); });
    G::InitGlobalDefinitions();
    CS::PM()->FillNewPlayer("Mia", 1);
    CS::ResetManagers();
    pool = CS::NamedDataPoolSvc();
    signals = CS::NSSvc();
    // Registered here, before Record() subscribes to that signal.
    signals->RegisterNamespace(StableBoxUIEntity::SIG_ASSIGNMENT_UPDATE);
  }
  // The body runs before the members are destroyed, so a message logged during the resets still
  // finds `log` alive.
  ~StableSceneTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  // Has to run before Settle() and the popup helpers, which use the two pointers set here without
  // a check. A failed ASSERT in a helper leaves only that helper, not the test calling it.
  void Open() {
    engine::SceneManager::LoadScene(std::string(scenes::kStableScene));
    // Past the signal buttons' start-up debounce.
    h.Step(1, 1.f);
    h.Step(2);
    screen = engine::GameObject::Find("StableScreen")->GetComponent<StableBoxUIEntity>();
    ASSERT_NE(screen, nullptr);
    popups = engine::GameObject::FindWithTag(IPopupQueue::TAG)->GetComponent<PopupsController>();
    ASSERT_NE(popups, nullptr);
  }

  // Taps the middle of the active UI object of that name.
  void TapObject(engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->ActiveInHierarchy()) << target->Name() << " is hidden";
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 40) and (300,
    // 100) give (200, 70). The tap goes in as a screen position, not as a direct call to the
    // button.
    const auto corners = target->GetComponent<engine::RectTransform>()->ScreenCorners();
    h.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }
  void Tap(std::string_view name) { TapObject(engine::GameObject::Find(name)); }
  // The open popup's button of that name.
  void TapPopup(std::string_view name) {
    // Searches below the open popup only, because names such as "Ok" and "Cancel" are used by more
    // than one popup.
    engine::GameObject* popup = popups->OpenPopup();
    ASSERT_NE(popup, nullptr) << "no popup open";
    for (engine::Button* button : popup->GetComponentsInChildren<engine::Button>())
      if (button->GetGameObject()->Name() == name) return TapObject(button->GetGameObject());
    FAIL() << "no popup button " << name;
  }
  // An object of the open popup by its path below the popup.
  void TapPopupObject(std::string_view path) {
    engine::GameObject* popup = popups->OpenPopup();
    ASSERT_NE(popup, nullptr) << "no popup open";
    TapObject(popup->FindChild(path));
  }
  // A missing object counts as not shown, just like a hidden one, so a false result doesn't prove
  // that the name exists in the scene.
  bool Shown(std::string_view name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o && o->ActiveInHierarchy();
  }

  // Steps until nothing moves: popups idle, the strip and the camera still,
  // the blocker off (at most ~5 s).
  void Settle() {
    // Steps before it looks, so the tap just made can take effect first. The camera isn't asked
    // directly; its travel is covered by the blocker. Reaching the limit raises no failure here,
    // and the expectations that follow have to notice it.
    for (int i = 0; i < 300; ++i) {
      h.Step();
      const bool idle = popups->GetState() == PopupsController::Idle && popups->QueuedPopups().empty();
      if (idle && !Shown("UIBlocker") && !screen->StableController->IsScrolling()) break;
    }
    h.Step(2);
  }
  // Looks before it steps, so a popup that is already open costs no frame. Gives up after 200
  // steps and returns false, which the callers turn into a failure.
  bool StepUntilPopupOpen() {
    for (int i = 0; i < 200; ++i) {
      if (popups->GetState() == PopupsController::Open) return true;
      h.Step();
    }
    return false;
  }
  // Takes a pointer to the label member, so one helper serves title, description and count. A
  // missing popup or label gives a readable text instead of a null access.
  std::string PopupLabel(const engine::Handle<engine::Label> PopupEntity::*label) {
    engine::GameObject* popup = popups->OpenPopup();
    if (!popup) return "<no popup>";
    const auto& handle = popup->GetComponent<PopupEntity>()->*label;
    return handle ? handle->Text() : "<none>";
  }

  // The step lets the input field take up the text before the next tap.
  void Type(std::string_view text) {
    h.Engine().GetInput().FeedText(text);
    h.Step();
  }
  // Through the name popup, as a child does it.
  void CreateCreature(std::string_view name) {
    // Needs an empty box on screen, since the button is tapped by name. The text is typed without
    // tapping the field, so the popup must have given it the focus by then. It ends in the editor,
    // which callers leave with Btn_LeaveEditor.
    Tap("Btn_CreateCreature");
    ASSERT_TRUE(StepUntilPopupOpen());
    h.Step(2);
    Type(name);
    TapPopup("Ok");
    Settle();
  }

  std::int32_t Int(std::string_view key) { return pool->Get<std::int32_t>(key); }
  // Null for an empty box. Comparing this pointer with Current() checks that both are the same
  // object, not just equal data.
  std::shared_ptr<Creature> BoxCreature(int n) { return pool->Get<Creature>(CreatureManager::CreatureKey(n)); }
  std::shared_ptr<Creature> Current() { return pool->Get<Creature>(CreatureManager::NS_CURRENT_CREATURE); }
  std::string NameShown() { return screen->Lbl_Name->Text(); }

  // Records the signals heard, in order.
  void Record(std::initializer_list<std::string_view> names) {
    // Signals sent before this call are not in `heard`, so a test chooses by the place of the call
    // what it wants to see.
    for (std::string_view name : names) {
      auto text = std::make_unique<std::string>(name);
      // The string lives on the heap and its address serves as the callback's target. Moving the
      // unique_ptr into `recorded`, or the growth of that vector, doesn't change the address.
      std::string* target = text.get();
      signals->RegisterCallback(name, Callback::Make(target, 1, [this, target] { heard.push_back(*target); }));
      recorded.push_back(std::move(text));
    }
  }

  // The screen is read back even when no folder is set, so the drawing is exercised on every run;
  // only the writing of the PNG depends on the variable.
  void SavePicture(const std::string& file) {
    const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR");
    auto frame = h.Renderer()->ReadScreen();
    ASSERT_NE(frame, nullptr);
    if (dir) EXPECT_TRUE(frame->SavePNG(std::filesystem::path(dir) / file));
  }

  // Declared first, so it is built before the other members and destroyed after them.
  test::HeadlessHarness h;
  std::vector<std::string> log;
  INamedDataPool* pool = nullptr;
  IIHierarchicalSignalService* signals = nullptr;
  // Both stay null until Open() has run.
  StableBoxUIEntity* screen = nullptr;
  PopupsController* popups = nullptr;
  std::vector<std::string> heard;
  std::vector<std::unique_ptr<std::string>> recorded;
};

TEST_F(StableSceneTest, TheFirstBoxOfANewPlayerOffersACreature) {
  Open();
  EXPECT_TRUE(Shown("Btn_CreateCreature"));
  EXPECT_FALSE(Shown("Btn_PreviousBox")) << "box 1 has no previous box";
  EXPECT_TRUE(Shown("Btn_NextBox"));
  EXPECT_FALSE(Shown("Btn_BuyStableBox"));
  EXPECT_FALSE(Shown("Img_NameBanner"));
  EXPECT_FALSE(Shown("Btn_ReleaseCreature"));
  EXPECT_EQ(Current(), nullptr);
  // Box numbers start at 1; 0 stands for no current creature.
  EXPECT_EQ(CS::CRM()->CurrentCreatureBox(), 0);
}

// Follows one stable from empty to two creatures and back to one. Each part builds on the state
// left by the part before, so the order of the blocks can't be changed freely.
TEST_F(StableSceneTest, CreatingNamingChoosingTheRaceAndReleasing) {
  Open();
  Record({G::SIG_ALLOW_CREATURE_MANIPULATION, G::SIG_FORBID_CREATURE_MANIPULATION,
          StableBoxUIEntity::SIG_ASSIGNMENT_UPDATE});

  // Cancelling the name popup creates nothing.
  Tap("Btn_CreateCreature");
  ASSERT_TRUE(StepUntilPopupOpen());
  EXPECT_EQ(PopupLabel(&PopupEntity::Description), CS::TR("lbl:create:creature:title"));
  EXPECT_EQ(PopupLabel(&PopupEntity::Title), CS::TR("lbl:create:creature:description"));
  EXPECT_EQ(popups->OpenPopup()->GetComponent<PopupEntity>()->InputTextMinLength(), 3);
  EXPECT_EQ(popups->OpenPopup()->GetComponent<PopupEntity>()->InputTextMaxLength(), 16);
  TapPopup("Cancel");
  Settle();
  EXPECT_EQ(BoxCreature(1), nullptr);
  EXPECT_TRUE(Shown("Btn_CreateCreature"));

  // Two letters are refused by the popup; a third one names the creature.
  Tap("Btn_CreateCreature");
  ASSERT_TRUE(StepUntilPopupOpen());
  h.Step(2);
  Type("Lu");
  TapPopup("Ok");
  // A few plain steps instead of Settle(), which would wait in vain for the popup to close and use
  // up all its steps.
  h.Step(5);
  EXPECT_EQ(popups->GetState(), PopupsController::Open) << "a name needs three letters";
  // Back into the field, then on typing.
  TapPopupObject("Window/InputText");
  // The refused "Lu" is still in the field, so adding "na" gives "Luna", four letters and within
  // the limits of 3 and 16.
  Type("na");
  TapPopup("Ok");
  Settle();

  ASSERT_NE(BoxCreature(1), nullptr);
  EXPECT_EQ(BoxCreature(1)->Name, "Luna");
  EXPECT_EQ(Int("Game.Player.PlayerStatistics.Creature.Baught"), 1);
  EXPECT_EQ(Int(CreatureManager::NS_OWNED_CURRENT), 1);
  EXPECT_EQ(Current(), BoxCreature(1)) << "the new creature is current";
  EXPECT_EQ(CS::CRM()->CurrentCreatureBox(), 1);
  // Straight into the editor.
  EXPECT_TRUE(Shown("EditorUI"));
  EXPECT_FALSE(Shown("BoxUI"));
  // Only the permission so far: the other two recorded signals are sent when the editor is left.
  EXPECT_EQ(heard, (std::vector<std::string>{"Global.Creature.Manipulation.Allow"}));

  // The race chosen in the editor shows at once.
  Tap("Btn_RaceAir");
  h.Step();
  EXPECT_EQ(BoxCreature(1)->Race, 2);
  EXPECT_TRUE(Shown("EditorUI"));
  // Asks for the icons' own flags, as BoxUI is hidden while the editor is open and a hidden parent
  // would make Shown() false.
  EXPECT_TRUE(screen->AirIcon->ActiveSelf());
  EXPECT_FALSE(screen->LandIcon->ActiveSelf());

  Tap("Btn_LeaveEditor");
  Settle();
  EXPECT_EQ(heard, (std::vector<std::string>{"Global.Creature.Manipulation.Allow",
                                             "Global.Creature.Manipulation.Forbid", "assignment.update"}));
  EXPECT_TRUE(Shown("BoxUI"));
  EXPECT_FALSE(Shown("EditorUI"));
  EXPECT_TRUE(Shown("Img_NameBanner"));
  EXPECT_EQ(NameShown(), "Luna");
  EXPECT_TRUE(Shown("AirIcon"));
  EXPECT_FALSE(Shown("LandIcon"));
  EXPECT_FALSE(Shown("Btn_CreateCreature"));

  // The last creature stays.
  Tap("Btn_ReleaseCreature");
  ASSERT_TRUE(StepUntilPopupOpen());
  EXPECT_EQ(PopupLabel(&PopupEntity::Description), CS::TR("lbl:last:horse"));
  TapPopup("Ok");
  Settle();
  EXPECT_NE(BoxCreature(1), nullptr);

  // A second creature in box 2; then box 2's can go.
  Tap("Btn_NextBox");
  Settle();
  CreateCreature("Flocke");
  Tap("Btn_LeaveEditor");
  Settle();
  ASSERT_NE(BoxCreature(2), nullptr);
  // Creating in another box moves the current creature there, away from Luna in box 1.
  EXPECT_EQ(Current(), BoxCreature(2));

  Tap("Btn_ReleaseCreature");
  ASSERT_TRUE(StepUntilPopupOpen());
  EXPECT_EQ(PopupLabel(&PopupEntity::Title), CS::TR("lbl:retire:horse:title"));
  TapPopup("No");
  Settle();
  EXPECT_NE(BoxCreature(2), nullptr) << "no keeps the creature";

  Tap("Btn_ReleaseCreature");
  ASSERT_TRUE(StepUntilPopupOpen());
  TapPopup("Yes");
  Settle();
  EXPECT_EQ(BoxCreature(2), nullptr);
  // Releasing the current creature leaves none current; Luna in box 1 doesn't take its place.
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(CS::CRM()->CurrentCreatureBox(), 0);
  EXPECT_EQ(Int("Game.Player.PlayerStatistics.Creature.Sold"), 1);
  EXPECT_EQ(Int(CreatureManager::NS_OWNED_CURRENT), 1);
  // The maximum keeps its peak of 2, while the current count has gone back to 1.
  EXPECT_EQ(Int(CreatureManager::NS_OWNED_MAX), 2);
  EXPECT_TRUE(Shown("Btn_CreateCreature"));
  EXPECT_FALSE(Shown("Img_NameBanner"));
  EXPECT_FALSE(Shown("LandIcon")) << "no race shows for an empty box";
  EXPECT_FALSE(engine::GameObject::Find("Box2")->FindChild("Creature")->ActiveSelf());
}

TEST_F(StableSceneTest, BuyingABoxWithTooFewAndWithEnoughGems) {
  // One gem short of the price of 200, set before the scene opens.
  pool->Set<std::int32_t>(199, G::NS_GEMS);
  Open();
  // From box 1 three steps lead past the three owned boxes to box 4, the one for sale.
  for (int i = 0; i < 3; ++i) {
    Tap("Btn_NextBox");
    Settle();
  }
  ASSERT_EQ(screen->Idx, 4);
  EXPECT_TRUE(Shown("Btn_BuyStableBox"));
  EXPECT_EQ(screen->Lbl_BoxPrice->Text(), "200");
  EXPECT_FALSE(Shown("Btn_NextBox")) << "no paging past the box to buy";
  EXPECT_TRUE(Shown("Btn_PreviousBox"));
  EXPECT_FALSE(Shown("Btn_CreateCreature"));
  EXPECT_FALSE(Shown("LandIcon"));

  Tap("Btn_BuyStableBox");
  ASSERT_TRUE(StepUntilPopupOpen());
  // The same button opens the info popup or the buy popup depending on the gems, so the popup
  // itself is compared and not only its text.
  EXPECT_EQ(popups->OpenPopup(), popups->InfoPopup.Get());
  EXPECT_EQ(PopupLabel(&PopupEntity::Description), CS::TR("lbl:error:not:enough:gems"));
  TapPopup("Ok");
  Settle();
  EXPECT_EQ(Int(G::NS_GEMS), 199);
  EXPECT_EQ(CS::IM()->GetNumberOfStableBoxes(), 3);

  pool->Set<std::int32_t>(450, G::NS_GEMS);
  Tap("Btn_BuyStableBox");
  ASSERT_TRUE(StepUntilPopupOpen());
  EXPECT_EQ(popups->OpenPopup(), popups->BuyPopup.Get());
  EXPECT_EQ(PopupLabel(&PopupEntity::Count), "200");
  TapPopup("Cancel");
  Settle();
  // Opening the popup and cancelling it costs nothing.
  EXPECT_EQ(Int(G::NS_GEMS), 450);

  Tap("Btn_BuyStableBox");
  ASSERT_TRUE(StepUntilPopupOpen());
  // The gems are spent elsewhere while the popup stands open.
  pool->Set<std::int32_t>(150, G::NS_GEMS);
  TapPopup("Buy");
  Settle();
  EXPECT_EQ(CS::IM()->GetNumberOfStableBoxes(), 3) << "the price is checked again when paying";
  EXPECT_EQ(Int(G::NS_GEMS), 150);
  // An open popup keeps Settle() from seeing the idle state, so the wait above can run to its
  // limit. If the refusal is already open, this check returns at once.
  ASSERT_TRUE(StepUntilPopupOpen());
  EXPECT_EQ(PopupLabel(&PopupEntity::Description), CS::TR("lbl:error:not:enough:gems"));
  TapPopup("Ok");
  Settle();
  EXPECT_TRUE(Shown("Btn_BuyStableBox"));

  pool->Set<std::int32_t>(450, G::NS_GEMS);
  Tap("Btn_BuyStableBox");
  ASSERT_TRUE(StepUntilPopupOpen());
  TapPopup("Buy");
  Settle();
  EXPECT_EQ(CS::IM()->GetNumberOfStableBoxes(), 4);
  // 450 - 200 = 250: the price is taken exactly once, although the popup was opened several times
  // before.
  EXPECT_EQ(Int(G::NS_GEMS), 250);
  EXPECT_TRUE(Shown("Btn_CreateCreature")) << "the bought box is empty";
  EXPECT_FALSE(Shown("Btn_BuyStableBox"));
  // With box 4 owned, paging on is allowed again.
  EXPECT_TRUE(Shown("Btn_NextBox"));
}

TEST_F(StableSceneTest, PagingAcrossTheTenBoxes) {
  // The missing boxes go into the pool before the scene opens, so the screen starts with ten owned
  // boxes and none for sale in between.
  for (int n = 4; n <= 10; ++n)
    pool->Set<StableBox>(std::make_shared<StableBox>(), "Game.Player.Stable.Box" + std::to_string(n));
  Open();
  StableEntity* strip = screen->StableController.Get();
  for (int n = 2; n <= 10; ++n) {
    Tap("Btn_NextBox");
    Settle();
    ASSERT_EQ(screen->Idx, n);
    // Checked exactly: the strip must come to rest on the target, not just near it.
    EXPECT_FLOAT_EQ(strip->GetTransform().LocalPosition().x, strip->TargetX(n)) << n;
    EXPECT_TRUE(Shown("Btn_CreateCreature")) << n;
    EXPECT_TRUE(Shown("Btn_PreviousBox")) << n;
    EXPECT_EQ(Shown("Btn_NextBox"), n < 10) << n;
  }
  // If every box had the same target, the position checks in both loops would prove nothing.
  EXPECT_NE(strip->TargetX(10), strip->TargetX(1));
  for (int n = 9; n >= 1; --n) {
    Tap("Btn_PreviousBox");
    Settle();
    ASSERT_EQ(screen->Idx, n);
    EXPECT_FLOAT_EQ(strip->GetTransform().LocalPosition().x, strip->TargetX(n)) << n;
  }
  EXPECT_FALSE(Shown("Btn_PreviousBox"));
  EXPECT_TRUE(Shown("BoxUI"));
  // Shown() tells only whether the panel is active, so its opacity is checked separately.
  EXPECT_FLOAT_EQ(screen->BoxUI->Alpha(), 1.f) << "the panel is back after each scroll";
}

TEST_F(StableSceneTest, TheZoomsSendTheirSignalsInOrderOnceTheCameraHasArrived) {
  Open();
  CreateCreature("Sternchen");
  Tap("Btn_LeaveEditor");
  Settle();
  // Recording begins after the creature exists, so the signals from its first visit to the editor
  // are not in the list.
  Record({G::SIG_ALLOW_CREATURE_MANIPULATION, G::SIG_FORBID_CREATURE_MANIPULATION, G::SIG_ALLOW_CREATURE_INTERACTION,
          G::SIG_FORBID_CREATURE_INTERACTION, StableBoxUIEntity::SIG_ASSIGNMENT_UPDATE});
  engine::Camera* camera = engine::Camera::Main();
  // Taken before the first zoom; the offsets and the way back are measured against these values.
  const engine::Vector3 home = screen->DefaultCamPos();
  const float homeSize = screen->DefaultCamSize();

  Tap("Btn_EditCreature");
  // Read straight after the tap and before Settle(), while the camera still has its way to go.
  EXPECT_TRUE(heard.empty()) << "allowed only once the camera has arrived";
  Settle();
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 12.f);
  EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().x, home.x + 5.5f);
  Tap("Btn_LeaveEditor");
  Settle();
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), homeSize);

  Tap("Btn_InteractWithCreature");
  Settle();
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9.f);
  EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().y, home.y - 2.f);
  EXPECT_TRUE(Shown("PetGameUI"));
  EXPECT_TRUE(Shown("MainBar"));
  EXPECT_FALSE(Shown("BoxUI"));
  // Any value other than 0 would do here; closing the pet game has to set it back to 0.
  pool->Set<std::int32_t>(57, NamedDataPoolIntHelper::NS_CURRENT_ITEM);  // an item held in the pet game
  Tap("Btn_ClosePetGame");
  Settle();
  EXPECT_EQ(Int(NamedDataPoolIntHelper::NS_CURRENT_ITEM), 0);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), homeSize);
  EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().y, home.y);
  EXPECT_FALSE(Shown("PetGameUI"));
  EXPECT_TRUE(Shown("BoxUI"));

  // Leaving the editor sends assignment.update after the forbid signal, while closing the pet game
  // sends its forbid signal alone.
  EXPECT_EQ(heard, (std::vector<std::string>{"Global.Creature.Manipulation.Allow", "Global.Creature.Manipulation.Forbid",
                                             "assignment.update", "Global.Creature.Interaction.Allow",
                                             "Global.Creature.Interaction.Forbid"}));
}

// Pictures of the two states a child meets first (written where
// LUMORA_SCREENSHOT_DIR points, when it is set).
TEST_F(StableSceneTest, PicturesOfANamedCreatureAndOfTheBoxToBuy) {
  Open();
  CreateCreature("Sternchen");
  Tap("Btn_LeaveEditor");
  Settle();
  h.Step(3);
  SavePicture("stable_creature.png");
  // Three pages on from box 1, to the box for sale.
  for (int i = 0; i < 3; ++i) {
    Tap("Btn_NextBox");
    Settle();
  }
  h.Step(3);
  SavePicture("stable_buy_box.png");
}

}  // namespace
