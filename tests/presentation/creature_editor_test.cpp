/*
 * Plays the stable screen and its creature editor through a headless engine, then checks the named
 * data pool, the visible objects, the popups and the written portrait. A typical test seeds the
 * creature in box 1 and the gems straight into the pool, opens the scene, and then acts by object
 * name: the fixture finds the visible object, taps its centre and steps frames. The pool is the
 * shared state, since tests both write it to set up a situation and read it to see what a tap did.
 * The popup and settling helpers use pointers that Open fills, so a test has to open the scene
 * before calling them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "creatures/creature_texture_manager.h"
#include "creatures/e_creature_style.h"
#include "creatures/e_goods_state.h"
#include "creatures/stable/stable_box_ui_entity.h"
#include "creatures/stable/stable_entity.h"
#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skin.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "presentation/creatures/creature_editor_entity.h"
#include "presentation/popups/popup_entity.h"
#include "presentation/popups/popups_controller.h"
#include "scenes/game_scenes.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

using G = GlobalDefinitions;
using NDPI = NamedDataPoolIntHelper;
using S = ECreatureStyle;

constexpr std::string_view kCurrent = "Game.Player.CurrentCreature.";
// Builds a full pool path below the current creature, so Key("Race") gives
// "Game.Player.CurrentCreature.Race". The same data is also read through
// CreatureManager::CreatureKey(1), which addresses the creature by its box.
std::string Key(std::string_view rest) { return std::string(kCurrent) + std::string(rest); }
std::int32_t V(S s) { return static_cast<std::int32_t>(s); }

// Turns the renderer on, which SavePicture needs because it reads the screen back from
// h.Renderer().
test::HeadlessHarness::Options Drawn() {
  test::HeadlessHarness::Options options;
  options.renderer = true;
  return options;
}

// The stable scene on a new player, with the generated creature art, driven
// only by taps and typing.
class CreatureEditorTest : public ::testing::Test {
 protected:
  // CS and Root are reached statically, so both are reset first and each test starts without the
  // services of the one before. The services are then filled and prepared before anything asks for
  // the logger, the player manager or the pool.
  CreatureEditorTest() : h(Drawn()) {
#ifdef LUMORA_GENERATED_ASSETS_DIR
    // Set only in builds that define the macro. The test that inspects the skeleton skips itself
    // when no skeleton was built.
    engine::Assets().SetFallbackRoot(LUMORA_GENERATED_ASSETS_DIR);
#endif
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::RegisterAllScenes();
    CS::FillServices();
    CS::PrepareServices();
    // The cast is unchecked, so the log service has to be a LoggerDefaultImpl here; the sink is
    // added through that type.
    auto* logger = static_cast<LoggerDefaultImpl*>(CS::LogSvc());
    logger->SetLogLevel(100);
    logger->AddSink([this](const std::string& m) { log.push_back(m); });
    G::InitGlobalDefinitions();
    CS::PM()->FillNewPlayer("Mia", 1);
    CS::ResetManagers();
    pool = CS::NamedDataPoolSvc();
    CS::NSSvc()->RegisterNamespace(StableBoxUIEntity::SIG_ASSIGNMENT_UPDATE);
  }
  // The body runs before the members are destroyed, so the services are reset while `log`, which
  // the sink writes through the captured `this`, still exists.
  ~CreatureEditorTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  // A creature of `race` in box 1 whose race was fixed on an earlier visit.
  void EarlierCreature(ECreatureRace race) {
    // A failing ASSERT returns only from the helper it stands in, not from the test that called
    // it. This holds for all the void helpers of the fixture.
    ASSERT_TRUE(CS::CRM()->AddCreature(CreatureManager::CreatureKey(1), "Stella"));
    pool->Set<std::int32_t>(static_cast<std::int32_t>(race), CreatureManager::CreatureKey(1) + ".Race");
    // With 1 here the editor is expected to hide the race buttons. A test that needs an undecided
    // race writes 0 over it afterwards.
    pool->Set<std::int32_t>(1, CreatureManager::CreatureKey(1) + ".RaceInitiallySelected");
  }
  // Loads the scene and runs three frames before looking anything up, the first of them one second
  // long. Settle, TapPopup, StepUntilPopupOpen and PopupText dereference `popups`, and Settle also
  // `screen`, so they work only after this.
  void Open() {
    engine::SceneManager::LoadScene(std::string(scenes::kStableScene));
    h.Step(1, 1.f);  // past the signal buttons' debounce
    h.Step(2);
    screen = engine::GameObject::Find("StableScreen")->GetComponent<StableBoxUIEntity>();
    popups = engine::GameObject::FindWithTag(IPopupQueue::TAG)->GetComponent<PopupsController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(popups, nullptr);
  }
  // Settles after the tap so that scrolling, blockers and popups are over before the test starts
  // tapping tiles.
  void OpenEditor() {
    Open();
    Tap("Btn_EditCreature");
    Settle();
    editor = engine::GameObject::Find("CreatureEditor")->GetComponent<CreatureEditorEntity>();
    ASSERT_NE(editor, nullptr);
  }
  // Taps the middle of the rectangle, taken from two opposite corners: (100, 40) and (300, 80)
  // give (200, 60). A hidden target fails here instead of sending a tap to whatever else lies at
  // that place. It adds no frame after the tap, so the caller steps or settles.
  void TapObject(engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->ActiveInHierarchy()) << target->Name() << " is hidden";
    const auto corners = target->GetComponent<engine::RectTransform>()->ScreenCorners();
    h.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }
  // The shown object of that name (several panels share tile names).
  engine::GameObject* Visible(std::string_view name) {
    // Looks only at objects with a RectTransform below the stable screen and returns the first
    // active match. A missing screen and a missing name both give null, which Shown reports as not
    // shown.
    engine::GameObject* root = engine::GameObject::Find("StableScreen");
    if (!root) return nullptr;
    for (engine::RectTransform* t : root->GetComponentsInChildren<engine::RectTransform>())
      if (t->GetGameObject()->Name() == name && t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
    return nullptr;
  }
  void Tap(std::string_view name) {
    engine::GameObject* target = Visible(name);
    ASSERT_NE(target, nullptr) << name << " is not shown";
    TapObject(target);
    h.Step();
  }
  // A signal button, then past its debounce, so the next one is heard.
  void TapSignal(std::string_view name) {
    Tap(name);
    h.Step(1, 0.8f);
  }
  bool Shown(std::string_view name) { return Visible(name) != nullptr; }
  // Searches only the popup that is open now, so an "Ok" belonging to another popup is never hit.
  // The return inside the loop leaves the helper after the first match, and FAIL is reached only
  // when no button had the name.
  void TapPopup(std::string_view name) {
    engine::GameObject* popup = popups->OpenPopup();
    ASSERT_NE(popup, nullptr) << "no popup open";
    for (engine::Button* button : popup->GetComponentsInChildren<engine::Button>())
      if (button->GetGameObject()->Name() == name) return TapObject(button->GetGameObject());
    FAIL() << "no popup button " << name;
  }
  // Steps first and checks afterwards, so a tap made just before gets at least one frame to start
  // its effect. Quiet means that no popup is open or queued, no UIBlocker is visible and the
  // stable is not scrolling. Running out of the 300 frames is no failure: the test simply goes on,
  // and its next check shows what is wrong.
  void Settle() {
    for (int i = 0; i < 300; ++i) {
      h.Step();
      const bool idle = popups->GetState() == PopupsController::Idle && popups->QueuedPopups().empty();
      if (idle && !Shown("UIBlocker") && !screen->StableController->IsScrolling()) break;
    }
    h.Step(2);
  }
  // Checks the state before stepping, so a popup that is already open costs no frame. After 200
  // frames without one it returns false, and the caller decides whether that ends the test.
  bool StepUntilPopupOpen() {
    for (int i = 0; i < 200; ++i) {
      if (popups->GetState() == PopupsController::Open) return true;
      h.Step();
    }
    return false;
  }
  // Returns a marker text instead of dereferencing null, so a failed comparison prints whether the
  // popup or only its description was missing.
  std::string PopupText() {
    engine::GameObject* popup = popups->OpenPopup();
    if (!popup) return "<no popup>";
    const auto& label = popup->GetComponent<PopupEntity>()->Description;
    return label ? label->Text() : "<none>";
  }
  // The text goes to the engine's input and not to a named field, so the right field has to be
  // listening already. The frame after it lets the field take the text in.
  void Type(std::string_view text) {
    h.Engine().GetInput().FeedText(text);
    h.Step();
  }
  std::int32_t Int(std::string_view key) { return NDPI::Get(key); }
  // The screen is read and checked on every run, but a PNG is written only when
  // LUMORA_SCREENSHOT_DIR is set. The test therefore also covers drawing where nobody collects
  // pictures.
  void SavePicture(const std::string& file) {
    const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR");
    auto frame = h.Renderer()->ReadScreen();
    ASSERT_NE(frame, nullptr);
    if (dir) {
      EXPECT_TRUE(frame->SavePNG(std::filesystem::path(dir) / file));
    }
  }

  // Declared first, so the harness is built before the other members and destroyed after them. The
  // raw pointers below are borrowed; the fixture never deletes them.
  test::HeadlessHarness h;
  std::vector<std::string> log;
  INamedDataPool* pool = nullptr;
  StableBoxUIEntity* screen = nullptr;
  PopupsController* popups = nullptr;
  CreatureEditorEntity* editor = nullptr;
};

TEST_F(CreatureEditorTest, EachRaceOffersItsOwnPartsAndTattoos) {
  // The tile group depends on race and horn together, the tattoo panel on the race alone. Wings go
  // with Luft, and head jewellery needs a creature without a horn: hornless Land expects
  // Category_Land_NoHorn and TattoosLand, no wings, but head jewellery.
  struct Case {
    ECreatureRace race;
    bool horned;
    const char* group;
    const char* tattoos;
    bool wings;
    bool headJewellery;
  } cases[] = {
      {ECreatureRace::Land, true, "Category_Land", "TattoosLand", false, false},
      {ECreatureRace::Luft, true, "Category_Air", "TattoosAir", true, false},
      {ECreatureRace::Wasser, true, "Category_Water", "TattoosWater", false, false},
      {ECreatureRace::Land, false, "Category_Land_NoHorn", "TattoosLand", false, true},
      {ECreatureRace::Luft, false, "Category_Air_NoHorn", "TattoosAir", true, true},
  };
  EarlierCreature(ECreatureRace::Land);
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group));
    const std::string box = CreatureManager::CreatureKey(1);
    // Race and horn are written while the editor is closed, so each round checks what the editor
    // shows when it opens on that creature.
    pool->Set<std::int32_t>(static_cast<std::int32_t>(c.race), box + ".Race");
    pool->Set<std::int32_t>(V(c.horned ? S::Horn1 : S::Horn_None), box + ".Appearance.Horn.Asset");
    Tap("Btn_EditCreature");
    Settle();

    EXPECT_TRUE(Shown(c.group));
    EXPECT_FALSE(Shown("Btn_RaceLand")) << "the race is fixed";
    EXPECT_TRUE(Shown("Bodies")) << "the body opens first";
    EXPECT_EQ(Shown("Category_Fluegel"), c.wings);
    EXPECT_EQ(Shown("Category_Kopfschmuck"), c.headJewellery);
    Tap("Category_Tattoo");
    EXPECT_TRUE(Shown(c.tattoos));
    EXPECT_FALSE(Shown("Bodies"));
    // The own panel is left out by comparing the text, since comparing two char pointers would not
    // compare names. The other two must be hidden, which catches a panel left over from the round
    // before.
    for (const char* other : {"TattoosLand", "TattoosAir", "TattoosWater"})
      if (std::string(other) != c.tattoos) {
        EXPECT_FALSE(Shown(other)) << other;
      }
    // Goods: owned shows plain, for sale with its price, neither locked.
    Tap("Category_Maehne");
    EXPECT_TRUE(Shown("Manes"));
    EXPECT_FALSE(Visible("Maehne1")->FindChild("BuyInterface")->ActiveSelf()) << "owned";
    EXPECT_TRUE(Visible("Maehne4")->FindChild("BuyInterface")->ActiveSelf()) << "for sale";
    EXPECT_TRUE(Visible("Maehne4")->FindChild("BuyInterface/Price")->ActiveSelf());
    // BuyInterface is on for both unowned manes; only its Price child tells one that is for sale
    // from one that must be found elsewhere.
    EXPECT_TRUE(Visible("Maehne5")->FindChild("BuyInterface")->ActiveSelf()) << "found elsewhere";
    EXPECT_FALSE(Visible("Maehne5")->FindChild("BuyInterface/Price")->ActiveSelf());
    // Leaving is part of the loop because the next round taps Btn_EditCreature on the stable
    // screen. The extra 0.8 s puts that tap past the debounce.
    TapSignal("Btn_LeaveEditor");
    Settle();
  }
}

TEST_F(CreatureEditorTest, AnOwnedItemIsWornAtOnceAndDrawnByTheRenderer) {
  EarlierCreature(ECreatureRace::Land);
  OpenEditor();
  Tap("Category_Maehne");
  Tap("Maehne3");
  // The change is read under both paths, the current creature's here and box 1's below, so a
  // choice that reached only one of them fails.
  EXPECT_EQ(Int(Key("Appearance.Maehne.Asset")), V(S::Maehne3));
  EXPECT_EQ(Int(CreatureManager::CreatureKey(1) + ".Appearance.Maehne.Asset"), V(S::Maehne3)) << "the box's creature";
  h.Step(2);
  // The box's skeleton now shows mane 3's picture in its mane slot.
  engine::GameObject* skeletonObject = engine::GameObject::Find("Box1")->FindChild("Creature/Skeleton");
  ASSERT_NE(skeletonObject, nullptr);
  auto* skel = skeletonObject->GetComponent<engine::SkeletonAnimation>();
  // The skip leaves the whole test, so the colour mode and quest checks further down do not run
  // either.
  if (!skel->GetSkeleton()) GTEST_SKIP() << "the generated creature skeleton is not built";
  const engine::Slot* mane = skel->GetSkeleton()->FindSlot("mane");
  ASSERT_NE(mane, nullptr);
  ASSERT_NE(mane->Attachment(), nullptr);
  const auto skin = skel->GetSkeletonData()->FindSkin("manes/mane_03");
  ASSERT_NE(skin, nullptr);
  ASSERT_FALSE(skin->GetEntries().empty());
  // Takes the region of the skin's first entry as the expected picture and compares only its x and
  // y with what the mane slot shows.
  const engine::RectInt want = skin->GetEntries().begin()->second->region;
  EXPECT_EQ(mane->Attachment()->region.x, want.x);
  EXPECT_EQ(mane->Attachment()->region.y, want.y);

  // Colour mode: a colour field, then a colour.
  TapSignal("Btn_ColorMode");
  EXPECT_TRUE(Shown("ManeColorSelector"));
  EXPECT_TRUE(Shown("Colors"));
  Tap("ColorField2");
  EXPECT_EQ(CS::ACM()->AppearanceColor(), "Color2");
  // Choosing a colour must not move the selected field: Color2 stays selected and receives 13,
  // while Color1 keeps its 24.
  Tap("Color13");  // green, owned
  EXPECT_EQ(CS::ACM()->AppearanceColor(), "Color2");
  EXPECT_EQ(CS::ACM()->AppearancePath(), Key("Appearance.Maehne"));
  EXPECT_EQ(Int(Key("Appearance.Maehne.Color2")), 13);
  EXPECT_EQ(Int(Key("Appearance.Maehne.Color1")), 24) << "the first field keeps its colour";
  TapSignal("Btn_EditorBack");
  EXPECT_TRUE(Shown("Category_Land"));

  // Leaving counts one change of looks for the quests.
  TapSignal("Btn_LeaveEditor");
  Settle();
  // The mane and one of its colours were both changed, yet the visit counts once. No jewellery was
  // touched, so that counter stays at 0.
  EXPECT_EQ(Int("Game.Player.PlayerStatistics.Creature.AppearanceChanged"), 1);
  EXPECT_EQ(Int("Game.Player.PlayerStatistics.Creature.JewelleryChanged"), 0);
}

TEST_F(CreatureEditorTest, BuyingChecksTheGemsWhenOfferedAndAgainWhenPaid) {
  EarlierCreature(ECreatureRace::Land);
  // Maehne4 costs 30 gems, as the fall from 50 to 20 below shows. With 10 the tap must lead to the
  // info popup and not to the buy popup.
  NDPI::Set(G::NS_GEMS, 10);
  OpenEditor();
  Tap("Category_Maehne");

  // Too few gems: told so, nothing changes.
  Tap("Maehne4");
  ASSERT_TRUE(StepUntilPopupOpen());
  EXPECT_EQ(popups->OpenPopup(), popups->InfoPopup.Get());
  EXPECT_EQ(PopupText(), CS::TR("lbl:error:not:enough:gems"));
  TapPopup("Ok");
  Settle();
  EXPECT_EQ(Int(G::NS_GEMS), 10);
  EXPECT_EQ(Int("Game.Player.CreatureItems.Maehne4"), static_cast<std::int32_t>(EGoodsState::CanBuy));

  // Enough when offered, spent elsewhere before paying: refused, never below 0.
  NDPI::Set(G::NS_GEMS, 50);
  Tap("Maehne4");
  ASSERT_TRUE(StepUntilPopupOpen());
  EXPECT_EQ(popups->OpenPopup(), popups->BuyPopup.Get());
  // Lowers the gems while the offer is open, so only a second check at payment can refuse. Without
  // it 12 - 30 would leave -18.
  NDPI::Set(G::NS_GEMS, 12);
  TapPopup("Buy");
  Settle();
  EXPECT_EQ(Int(G::NS_GEMS), 12);
  EXPECT_EQ(Int("Game.Player.CreatureItems.Maehne4"), static_cast<std::int32_t>(EGoodsState::CanBuy));
  // The refusal may have opened before or after Settle returned. StepUntilPopupOpen handles both
  // because it looks at the state before its first frame.
  EXPECT_TRUE(StepUntilPopupOpen()) << "the child is told why";
  EXPECT_EQ(PopupText(), CS::TR("lbl:error:not:enough:gems"));
  TapPopup("Ok");
  Settle();

  // Enough: paid once, owned, not yet worn; a second tap wears it.
  NDPI::Set(G::NS_GEMS, 50);
  Tap("Maehne4");
  ASSERT_TRUE(StepUntilPopupOpen());
  TapPopup("Buy");
  Settle();
  EXPECT_EQ(Int(G::NS_GEMS), 20);
  EXPECT_EQ(Int("Game.Player.CreatureItems.Maehne4"), static_cast<std::int32_t>(EGoodsState::Owned));
  // Buying alone does not dress the creature, so the mane is still Maehne1. The next tap wears the
  // new one and costs nothing, leaving the gems at 20.
  EXPECT_EQ(Int(Key("Appearance.Maehne.Asset")), V(S::Maehne1));
  EXPECT_FALSE(Visible("Maehne4")->FindChild("BuyInterface")->ActiveSelf());
  Tap("Maehne4");
  EXPECT_EQ(Int(Key("Appearance.Maehne.Asset")), V(S::Maehne4));
  EXPECT_EQ(Int(G::NS_GEMS), 20);

  // Something to be found elsewhere is never sold.
  Tap("Maehne5");
  ASSERT_TRUE(StepUntilPopupOpen());
  EXPECT_EQ(PopupText(), CS::TR("lbl:error:earn:somewhere:else"));
}

TEST_F(CreatureEditorTest, RenamingKeepsToTheNameRules) {
  EarlierCreature(ECreatureRace::Land);
  OpenEditor();
  EXPECT_EQ(editor->NameLabel->Text(), "Stella");

  Tap("Btn_Rename");
  ASSERT_TRUE(StepUntilPopupOpen());
  auto* entity = popups->OpenPopup()->GetComponent<PopupEntity>();
  EXPECT_EQ(popups->OpenPopup(), popups->InputTextPopup.Get());
  EXPECT_EQ(entity->InputTextMinLength(), G::CREATURE_NAME_MIN_LENGTH);
  EXPECT_EQ(entity->InputTextMaxLength(), G::CREATURE_NAME_MAX_LENGTH);
  h.Step(2);
  SavePicture("rename_popup.png");
  Type("Lu");
  TapPopup("Ok");
  // A fixed number of frames, because the popup is meant to stay open and Settle would then use up
  // all its 300 frames waiting for it to go.
  h.Step(5);
  EXPECT_EQ(popups->GetState(), PopupsController::Open) << "two letters are too few";
  TapObject(popups->OpenPopup()->FindChild("Window/InputText"));
  // The "Lu" is still in the field, so this makes "Luna und die Sternenfee", 23 characters. The
  // first 16 are "Luna und die Ste". The field is tapped again first because the refused Ok came
  // in between.
  Type("na und die Sternenfee");  // beyond 16: cut by the field
  TapPopup("Ok");
  Settle();
  const std::string name = pool->Get<std::string>(Key("Name"));
  EXPECT_EQ(name, "Luna und die Ste");
  EXPECT_EQ(editor->NameLabel->Text(), name);

  // Cancelled: the name stays.
  Tap("Btn_Rename");
  ASSERT_TRUE(StepUntilPopupOpen());
  h.Step(2);
  Type("Bella");
  TapPopup("Cancel");
  Settle();
  EXPECT_EQ(pool->Get<std::string>(Key("Name")), name);
}

TEST_F(CreatureEditorTest, ARaceChangeReplacesWhatTheNewRaceCannotWear) {
  // A new creature: race still open. New players own FlankenTattooLand3,
  // FlankenTattooLuft1 and FlankenTattooWasser1; Land1 is not theirs.
  Open();
  Tap("Btn_CreateCreature");
  ASSERT_TRUE(StepUntilPopupOpen());
  h.Step(2);
  Type("Luna");
  TapPopup("Ok");
  Settle();
  editor = engine::GameObject::Find("CreatureEditor")->GetComponent<CreatureEditorEntity>();
  ASSERT_TRUE(editor->IsInitial());
  EXPECT_TRUE(Shown("Races")) << "a new creature starts with the race";
  EXPECT_EQ(Int(Key("Appearance.Tattoo.Asset")), V(S::TattooLand3)) << "its own tattoo is kept";
  EXPECT_EQ(Int(Key("Appearance.Fluegel.Asset")), V(S::Fluegel_None));

  // The rows run in order on one creature, so each race starts from the outcome of the row before.
  // Air brings TattooLuft1 and Fluegel5, water must then drop those wings, and land returns to
  // TattooLand3.
  struct Case {
    const char* button;
    std::int32_t race;
    S tattoo;
    S wings;
    const char* icon;
  } cases[] = {
      {"Btn_RaceAir", 2, S::TattooLuft1, S::Fluegel5, "Editor_AirIcon"},
      {"Btn_RaceWater", 3, S::TattooWasser1, S::Fluegel_None, "Editor_WaterIcon"},
      {"Btn_RaceLand", 1, S::TattooLand3, S::Fluegel_None, "Editor_LandIcon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Tap("Category_Race");
    Tap(c.button);
    EXPECT_EQ(Int(Key("Race")), c.race);
    EXPECT_EQ(Int(Key("Appearance.Tattoo.Asset")), V(c.tattoo));
    EXPECT_EQ(Int(Key("Appearance.Fluegel.Asset")), V(c.wings));
    EXPECT_TRUE(Visible(c.icon) && Visible(c.icon)->ActiveSelf());
  }

  // An air creature keeps the wings it chose; without any tattoo of the new
  // race owned, it wears none rather than one still for sale.
  Tap("Category_Race");
  Tap("Btn_RaceAir");
  // Made owned first, so that tapping the tile wears the wings instead of offering them for sale.
  pool->Set<std::int32_t>(static_cast<std::int32_t>(EGoodsState::Owned), "Game.Player.CreatureItems.Fluegel2");
  Tap("Category_Fluegel");
  Tap("Fluegel2");
  ASSERT_EQ(Int(Key("Appearance.Fluegel.Asset")), V(S::Fluegel2));
  // Takes away the only land tattoo the player owns, so the change to land further down has none
  // left to put on.
  pool->Set<std::int32_t>(0, "Game.Player.CreatureItems.FlankenTattooLand3");
  Tap("Category_Race");
  Tap("Btn_RaceAir");
  // Choosing air again must not put the default Fluegel5 over wings that an air creature may wear.
  EXPECT_EQ(Int(Key("Appearance.Fluegel.Asset")), V(S::Fluegel2));
  // The race panel is still open after the last choice, so its button can be tapped without going
  // through Category_Race again.
  Tap("Btn_RaceLand");
  EXPECT_EQ(Int(Key("Appearance.Tattoo.Asset")), V(S::Tattoo_None));
  EXPECT_EQ(Int(Key("Appearance.Fluegel.Asset")), V(S::Fluegel_None));

  // Leaving fixes the race; the portrait of box 1 is written.
  TapSignal("Btn_LeaveEditor");
  Settle();
  EXPECT_EQ(Int(CreatureManager::CreatureKey(1) + ".RaceInitiallySelected"), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(h.DataDir() / "1_1_creature.png"));
  EXPECT_NE(CS::CTM()->GetCreatureTexture(1), nullptr);
}

TEST_F(CreatureEditorTest, OpeningTheStableTouchesNoCreature) {
  EarlierCreature(ECreatureRace::Land);
  pool->Set<std::int32_t>(0, CreatureManager::CreatureKey(1) + ".RaceInitiallySelected");
  // A land creature with an air tattoo and an open race is a combination the editor would correct.
  // If the panel applied its rules while it was only being built, one of the two values would
  // change.
  pool->Set<std::int32_t>(V(S::TattooLuft2), CreatureManager::CreatureKey(1) + ".Appearance.Tattoo.Asset");
  Open();
  Settle();
  // The editor panel is built but not opened: its race rules and its "race
  // fixed" mark wait for the editor.
  EXPECT_EQ(Int(CreatureManager::CreatureKey(1) + ".RaceInitiallySelected"), 0);
  EXPECT_EQ(Int(CreatureManager::CreatureKey(1) + ".Appearance.Tattoo.Asset"), V(S::TattooLuft2));
}

TEST_F(CreatureEditorTest, Screenshots) {
  EarlierCreature(ECreatureRace::Luft);
  NDPI::Set(G::NS_GEMS, 200);
  // Head jewellery is offered only to a creature without a horn, so Category_Kopfschmuck could not
  // be tapped otherwise. Luft is chosen for the same reason, to have the wings.
  pool->Set<std::int32_t>(V(S::Horn_None), CreatureManager::CreatureKey(1) + ".Appearance.Horn.Asset");
  pool->Set<std::int32_t>(static_cast<std::int32_t>(EGoodsState::Owned), "Game.Player.CreatureItems.Fluegel2");
  OpenEditor();
  // Bought for gems and worn: mane 4 and head jewellery 1 (both for sale).
  Tap("Category_Maehne");
  for (const char* item : {"Maehne4"}) {
    Tap(item);
    ASSERT_TRUE(StepUntilPopupOpen());
    TapPopup("Buy");
    Settle();
    // The first tap only buys, so a second one is needed to wear the item.
    Tap(item);
  }
  Tap("Category_Kopfschmuck");
  Tap("Kopfschmuck1");
  ASSERT_TRUE(StepUntilPopupOpen());
  TapPopup("Buy");
  Settle();
  Tap("Kopfschmuck1");
  Tap("Category_Fluegel");
  Tap("Fluegel2");
  Tap("Category_Maehne");
  h.Step(10);
  EXPECT_EQ(Int(Key("Appearance.Maehne.Asset")), V(S::Maehne4));
  EXPECT_EQ(Int(Key("Appearance.Kopfschmuck.Asset")), V(S::Kopfschmuck1));
  // Both items cost 30 gems: 200 - 30 - 30 = 140. Wearing them and the wings, which were already
  // owned, costs nothing.
  EXPECT_EQ(Int(G::NS_GEMS), 140);
  SavePicture("creature_editor.png");

  TapSignal("Btn_LeaveEditor");
  Settle();
  // The portrait the other screens show: the creature alone, as dressed.
  const std::shared_ptr<engine::Texture2D> portrait = CS::CTM()->GetCreatureTexture(1);
  ASSERT_NE(portrait, nullptr);
  if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR")) {
    EXPECT_TRUE(portrait->SavePNG(std::filesystem::path(dir) / "creature_portrait.png"));
  }
  Tap("Btn_InteractWithCreature");
  Settle();
  // A stroke on the creature's back, held long enough to count.
  engine::Camera* camera = engine::Camera::Main();
  const engine::Vector3 back = camera->WorldToScreenPoint({0, -3.f, 0});
  auto& input = h.Engine().GetInput();
  input.FeedTouch(0, engine::TouchPhase::Began, {back.x, back.y});
  h.Step();
  // The finger moves 4 pixels a frame, from back.x to back.x + 92 in the last of the 24 frames.
  // Each move gets its own frame, so the stroke is held over time and not handled in one go.
  for (int i = 0; i < 24; ++i) {
    input.FeedTouch(0, engine::TouchPhase::Moved, {back.x + 4.f * i, back.y});
    h.Step();
  }
  // Taken before the touch ends, so the picture shows the stroke in progress.
  SavePicture("pet_game.png");
  input.FeedTouch(0, engine::TouchPhase::Ended, {back.x, back.y});
  h.Step();
  EXPECT_EQ(Int("Game.Player.PlayerStatistics.Creature.Pet"), 1);
}

}  // namespace
