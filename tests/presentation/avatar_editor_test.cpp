/*
 * Runs the avatar editor scene in a headless engine, taps its buttons at their screen positions,
 * and checks the panels shown, the values written to the data pool, the popups and the portrait
 * files. The fixture's constructor builds the services, a new player and the scene in that order,
 * since the editor reads the player as it opens. A test then taps by path and reads the result
 * back by pool key. The tap and answer helpers also move simulated time on, so that debounces and
 * zooms are over before the next step. The derived fixture uses the same setup with a renderer,
 * for the test that needs real pixels.
 */
#include "presentation/avatar/avatar_editor_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "creatures/avatar_tex_manager.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/root.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "game_state/sticker_manager.h"
#include "presentation/avatar/avatar_editor_button_entity.h"
#include "presentation/popups/popup_entity.h"
#include "presentation/popups/popups_controller.h"
#include "presentation/popups/signal_button_entity.h"
#include "scenes/avatar_editor_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/hub_scenes.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using G = GlobalDefinitions;

// The harness is built in the fixture's initializer list, so its options have to be ready as one
// expression.
test::HeadlessHarness::Options Drawing(bool renderer) {
  test::HeadlessHarness::Options options;
  options.renderer = renderer;
  return options;
}

// The build's generated stand-in art beside the test program, so drawn
// pictures show the avatar rather than placeholders; empty when not there.
fs::path GeneratedArt() {
  std::error_code error;
  // The link /proc/self/exe leads to the running program on Linux. If it cannot be read, `error`
  // is set and the return below gives an empty path, even though a relative "generated-assets" was
  // put together here.
  const fs::path art = fs::read_symlink("/proc/self/exe", error).parent_path() / "generated-assets";
  return !error && fs::is_directory(art) ? art : fs::path();
}

// The editor scene with a new player in slot 1, driven by taps.
class AvatarEditorTest : public ::testing::Test {
 protected:
  // CS and Root are state shared by the whole process, so both are reset before anything is
  // filled; otherwise a test would start with the services and managers of the one before.
  explicit AvatarEditorTest(bool renderer = false) : h(Drawing(renderer)) {
    // Has to be set before OpenEditor at the end, because the scene's pictures are looked up while
    // it is loaded and drawn.
    if (renderer) h.Engine().Assets().SetFallbackRoot(GeneratedArt());
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::RegisterAllScenes();
    CS::FillServices();
    CS::PrepareServices();
    // The cast relies on FillServices having installed the default logger. The sink keeps `this`,
    // so the destructor resets the services in its body, while `log` still exists.
    static_cast<LoggerDefaultImpl*>(CS::LogSvc())->AddSink([this](const std::string& m) { log.push_back(m); });
    GlobalDefinitions::InitGlobalDefinitions();
    // Slot 1 is where the 1 in the portrait names 1_full.png and 1_thumb.png comes from.
    CS::PM()->FillNewPlayer("Mia", 1);
    CS::ResetManagers();
    // Borrowed from the services and valid until they are reset. It is fetched only after they
    // have been filled and prepared.
    pool = CS::NamedDataPoolSvc();
    OpenEditor();
  }
  // The body runs before the members are destroyed, so the services and the root go while the
  // engine in `h` is still up.
  ~AvatarEditorTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  // A function of its own because gtest's ASSERT macros cannot be used in a constructor. Tests
  // also call it to come back for a second visit.
  void OpenEditor() {
    // An editor already open goes first, its leaving callbacks included, as
    // the scene changer's in-between scene makes it.
    if (Editor()) {
      ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kFirstScene)));
      h.Step();
    }
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kAvatarEditorScene)));
    // Past the signal buttons' start-up debounce; a running zoom ends.
    h.Step(1, 1.f);
  }
  AvatarEditorEntity* Editor() const {
    GameObject* o = GameObject::Find("AvatarEditor");
    return o ? o->GetComponent<AvatarEditorEntity>() : nullptr;
  }
  // Paths start at the parent of the name label, so panels are named from there, as in
  // "Hairs/Haare1". An editor must be open.
  GameObject* UI(const std::string& path) const {
    return Editor()->NameLabel->GetGameObject()->Parent()->FindChild(path);
  }
  // False for a hidden object and also for a path that does not exist, so an EXPECT_FALSE alone
  // does not show that the path is spelled right.
  bool Shown(const std::string& path) const {
    GameObject* o = UI(path);
    return o && o->ActiveInHierarchy();
  }
  void Tap(const std::string& path) {
    GameObject* o = UI(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->ActiveInHierarchy()) << path << " is not shown";
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 40) and (300,
    // 120) give a tap at (200, 80).
    const auto c = o->GetComponent<engine::RectTransform>()->ScreenCorners();
    h.Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    // Past the round buttons' debounce; a zoom started by the tap ends.
    h.Step(1, SignalButtonEntity::DEBOUNCE_SECONDS);
  }
  std::int32_t Int(const std::string& key) { return pool->Get<std::int32_t>(key); }
  // Builds the pool key of one field: "Haare" and "Color1" give
  // "Game.Player.Appearance.Haare.Color1".
  std::string Appearance(const std::string& part, const std::string& field) {
    return "Game.Player.Appearance." + part + "." + field;
  }
  // Leaving the editor is checked by the level name it stores, not by a change of scene; the tests
  // load the following scene themselves.
  std::string LevelRequested() const { return CS::SSCM()->Get(std::string(G::SSCM_LEVEL_NAME)).value_or("<none>"); }

  PopupsController* Popups() const {
    GameObject* o = GameObject::FindWithTag(PopupsController::TAG);
    return o ? o->GetComponent<PopupsController>() : nullptr;
  }
  bool StepUntilOpen() {
    // Gives up after 200 frames, so a popup that does not come fails the test instead of hanging
    // it. The state is read once more because the loop may have ended at that limit.
    for (int i = 0; i < 200 && Popups()->GetState() != PopupsController::Open; ++i) h.Step();
    return Popups()->GetState() == PopupsController::Open;
  }
  std::string PopupText() const {
    auto* entity = Popups()->OpenPopup()->GetComponent<PopupEntity>();
    return entity->Description ? entity->Description->Text() : "<none>";
  }
  void Answer(const std::string& button) {
    ASSERT_TRUE(StepUntilOpen());
    h.Step(1, 1.f);  // past the answer buttons' debounce
    // Tries the usual place of the button first. A popup built differently is searched as a whole
    // by name, and if several objects share the name, the last one found is tapped.
    GameObject* b = Popups()->OpenPopup()->FindChild("Window/" + button);
    if (!b)
      for (GameObject* o : {Popups()->OpenPopup()})
        for (auto* rt : o->GetComponentsInChildren<engine::RectTransform>())
          if (rt->GetGameObject()->Name() == button) b = rt->GetGameObject();
    ASSERT_NE(b, nullptr) << button;
    const auto c = b->GetComponent<engine::RectTransform>()->ScreenCorners();
    h.Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    // Running out of frames is no failure here: an answer can bring up another popup, and then the
    // controller need not come to rest.
    for (int i = 0; i < 200 && Popups()->GetState() != PopupsController::Idle; ++i) h.Step();
    h.Step(1, 1.f);
  }

  test::HeadlessHarness h;
  std::vector<std::string> log;
  INamedDataPool* pool = nullptr;
};

TEST_F(AvatarEditorTest, ANewProfileStartsInTheInitialModeAndItsFirstLeaveMarksTheAvatarAndOpensTheMap) {
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(Editor()->IsInitial());
  EXPECT_TRUE(Shown("Category_Initial"));
  EXPECT_FALSE(Shown("Category_Default"));
  EXPECT_EQ(Editor()->NameLabel->Text(), "Mia");
  // The first category of the initial panel is chosen at once.
  EXPECT_TRUE(Shown("Faces"));
  EXPECT_TRUE(Shown("LeaveEditorButton"));

  Tap("Category_Initial/Augen");
  EXPECT_TRUE(Shown("EyesInitial"));
  // The first visit has an eye panel of its own. The normal one must stay hidden, or two sets of
  // the same items would lie over each other.
  EXPECT_FALSE(Shown("Eyes"));
  EXPECT_FALSE(Shown("Faces"));
  Tap("EyesInitial/Augen3");
  EXPECT_EQ(Int(Appearance("Augen", "Asset")), static_cast<int>(EAvatarStyle::Augen3));

  Tap("LeaveEditorButton");
  // Set by the tap itself, while the scene is still loaded. The InitiallyConfigured flag below is
  // read only after the scene has gone.
  EXPECT_EQ(Int("Game.Player.Progress.AvatarCreated"), 1);
  EXPECT_EQ(LevelRequested(), "Map");
  // The scene goes; leaving it marks the avatar as configured.
  ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kFirstScene)));
  h.Step();
  EXPECT_EQ(Int("Game.Player.Appearance.InitiallyConfigured"), 1);
  EXPECT_EQ(Int("Game.Player.PlayerStatistics.Avatar.AppearanceChanged"), 1) << "the eyes changed";

  // The next visit is in the normal mode, and leaving goes back.
  OpenEditor();
  // The flag written on leaving decides the mode, so reopening for the same player now gives the
  // normal panels.
  EXPECT_FALSE(Editor()->IsInitial());
  EXPECT_FALSE(Shown("Category_Initial"));
  EXPECT_TRUE(Shown("Category_Default"));
  EXPECT_TRUE(Shown("Hairs")) << "the normal panel starts with the hair";
  Tap("Category_Default/Augen");
  EXPECT_TRUE(Shown("Eyes"));
  EXPECT_FALSE(Shown("EyesInitial"));
  Tap("LeaveEditorButton");
  EXPECT_EQ(LevelRequested(), std::string(scenes::kMapScene)) << "back to the map it was opened from";
  // A mark and not a count: the second leave keeps it at 1.
  EXPECT_EQ(Int("Game.Player.Progress.AvatarCreated"), 1);
}

TEST_F(AvatarEditorTest, ColourModeOffersTheCategorysFieldsAndListsAndBackReturnsToItsItems) {
  Tap("Category_Initial/Haare");
  ASSERT_TRUE(Shown("Hairs"));
  Tap("ColorButton");
  EXPECT_FALSE(Shown("Hairs"));
  EXPECT_FALSE(Shown("Category_Initial"));
  EXPECT_TRUE(Shown("HaareColorSelector"));
  EXPECT_FALSE(Shown("KleidColorSelector"));
  EXPECT_TRUE(Shown("BackButton"));
  EXPECT_FALSE(Shown("ColorButton"));
  EXPECT_FALSE(Shown("LeaveEditorButton"));
  // The first colour field is chosen at once, with the general colours.
  EXPECT_TRUE(Shown("Colors"));
  Tap("Colors/Color13");
  EXPECT_EQ(Int(Appearance("Haare", "Color1")), static_cast<int>(EColors::Gruen));
  Tap("HaareColorSelector/Color2");
  Tap("Colors/Color14");
  EXPECT_EQ(Int(Appearance("Haare", "Color2")), static_cast<int>(EColors::Rosa));
  // A colour goes only to the field that is selected, so the second choice must leave the first
  // one as it was.
  EXPECT_EQ(Int(Appearance("Haare", "Color1")), static_cast<int>(EColors::Gruen));

  Tap("BackButton");
  EXPECT_TRUE(Shown("Hairs"));
  EXPECT_TRUE(Shown("Category_Initial"));
  EXPECT_FALSE(Shown("Colors"));
  EXPECT_FALSE(Shown("HaareColorSelector"));

  // A dress's pattern.
  Tap("Category_Initial/Kleid");
  Tap("ColorButton");
  // The pattern stands beside the colour fields but swaps the list below it, and its choice is
  // stored under MaterialConfig instead of a colour key.
  Tap("KleidColorSelector/Pattern");
  EXPECT_TRUE(Shown("DressMaterials"));
  EXPECT_FALSE(Shown("Colors"));
  Tap("DressMaterials/Pattern2");
  EXPECT_EQ(Int(Appearance("Kleid", "MaterialConfig")), static_cast<int>(EAppearanceMaterials::GradientHorizontal));
}

TEST_F(AvatarEditorTest, TheSkinColourOfTheFaceIsCopiedToTheBody) {
  Tap("ColorButton");  // the face, chosen first
  ASSERT_TRUE(Shown("SkinColors"));
  Tap("SkinColors/Color5");
  EXPECT_EQ(Int(Appearance("Gesicht", "Color1")), static_cast<int>(EColors::DunkleHaut));
  EXPECT_EQ(Int(Appearance("Koerper", "Color1")), static_cast<int>(EColors::DunkleHaut));
  // Any face colour write copies the face's first colour again.
  pool->Set<std::int32_t>(3, Appearance("Koerper", "Color1"));
  // The body was just set to 3 by hand. This write goes to the face's second colour, and still the
  // body gets the face's first colour back: the copy is triggered by the face's colour keys as a
  // group and takes Color1 as its source.
  pool->Set<std::int32_t>(9, Appearance("Gesicht", "Color2"));
  EXPECT_EQ(Int(Appearance("Koerper", "Color1")), static_cast<int>(EColors::DunkleHaut));
}

TEST_F(AvatarEditorTest, AnItemForSaleIsBoughtWithEnoughGemsAndWornOnlyWhenTappedAgain) {
  struct Case {
    std::int32_t gems;
    bool bought;
  };
  // The price is 30, so the two cases lie on either side of the limit: 30 gems just suffice and
  // leave 0, while 29 are refused and stay untouched.
  for (const Case c : {Case{30, true}, Case{29, false}}) {
    SCOPED_TRACE(c.gems);
    // In the clothes entries 1 means for sale and 2 means owned. The first case ends with 2, so it
    // is put back before the editor is opened and builds its price tags.
    pool->Set<std::int32_t>(1, "Game.Player.Clothes.Haare1");  // for sale again
    pool->Set<std::int32_t>(c.gems, std::string(G::NS_GEMS));
    OpenEditor();  // the normal mode from the second visit on
    Tap("Category_Default/Haare");
    const std::int32_t worn = Int(Appearance("Haare", "Asset"));
    ASSERT_TRUE(Shown("Hairs/Haare1/BuyInterface/Price"));
    EXPECT_EQ(UI("Hairs/Haare1/BuyInterface/Price/PriceLabel")->GetComponent<engine::Label>()->Text(), "30");

    Tap("Hairs/Haare1");
    ASSERT_TRUE(StepUntilOpen());
    if (c.bought) {
      EXPECT_EQ(Popups()->OpenPopup()->Name(), "BuyPopup");
      EXPECT_EQ(PopupText(), "M\u00f6chtest du \u201eFrisur\u201c kaufen?");
      Answer("Buy");
      EXPECT_EQ(Int(std::string(G::NS_GEMS)), 0);
      EXPECT_EQ(Int("Game.Player.Clothes.Haare1"), 2);
      EXPECT_FALSE(Shown("Hairs/Haare1/BuyInterface"));
      // Buying and wearing are two separate taps. The worn item was read before the purchase, so a
      // purchase that also put the hair on would show up here.
      EXPECT_EQ(Int(Appearance("Haare", "Asset")), worn) << "buying does not put it on";
      Tap("Hairs/Haare1");
      EXPECT_EQ(Int(Appearance("Haare", "Asset")), static_cast<int>(EAvatarStyle::Haare1));
    } else {
      EXPECT_EQ(Popups()->OpenPopup()->Name(), "InfoPopup");
      EXPECT_EQ(PopupText(), "Du hast noch nicht genug Edelsteine.");
      Answer("Ok");
      EXPECT_EQ(Int(std::string(G::NS_GEMS)), 29);
      EXPECT_EQ(Int("Game.Player.Clothes.Haare1"), 1);
      EXPECT_EQ(Int(Appearance("Haare", "Asset")), worn);
    }
  }
}

TEST_F(AvatarEditorTest, GemsSpentWhileTheBuyPopupWaitsAreCheckedAgainAndANeverSoldItemPointsElsewhere) {
  pool->Set<std::int32_t>(30, std::string(G::NS_GEMS));
  Tap("Category_Initial/Haare");
  Tap("Hairs/Haare1");
  ASSERT_TRUE(StepUntilOpen());
  // The popup opened with 30 gems, enough for the price. The balance has to be looked at again on
  // the answer; with 10 left, nothing is taken and the item stays for sale.
  pool->Set<std::int32_t>(10, std::string(G::NS_GEMS));  // spent elsewhere meanwhile
  Answer("Buy");
  EXPECT_EQ(Int(std::string(G::NS_GEMS)), 10);
  EXPECT_EQ(Int("Game.Player.Clothes.Haare1"), 1);

  Answer("Ok");  // the not-enough-gems notice that followed
  Tap("Hairs/Haare3");  // neither owned nor for sale
  ASSERT_TRUE(StepUntilOpen());
  EXPECT_EQ(PopupText(), "Das findest du an einer anderen Stelle im Spiel.");
}

TEST_F(AvatarEditorTest, BuyingAnItemWithAStickerUnlocksItOnceWithItsPopup) {
  for (const bool unlockedBefore : {false, true}) {
    SCOPED_TRACE(unlockedBefore);
    pool->Set<std::int32_t>(1, "Game.Player.Clothes.Haare1");
    pool->Set<std::int32_t>(30, std::string(G::NS_GEMS));
    // Makes the second round independent of the first, whose purchase has already unlocked sticker
    // 3.
    if (unlockedBefore) CS::STM()->Unlock(3);
    OpenEditor();
    Tap("Category_Default/Haare");
    // Set after OpenEditor because reopening loads the scene anew, with new buttons; an id put on
    // the old button would be lost.
    UI("Hairs/Haare1")->GetComponent<AvatarEditorButtonEntity>()->InternalStickerID = 3;
    Tap("Hairs/Haare1");
    Answer("Buy");
    EXPECT_TRUE(CS::STM()->IsUnlocked(3));
    if (unlockedBefore) {
      // A sticker popup could be open already or still be waiting its turn, so both places are
      // checked.
      EXPECT_EQ(Popups()->OpenPopup(), nullptr);
      EXPECT_TRUE(Popups()->QueuedPopups().empty()) << "no second sticker popup";
    } else {
      ASSERT_TRUE(StepUntilOpen());
      EXPECT_EQ(Popups()->OpenPopup()->Name(), "StickerFoundPopup");
      EXPECT_EQ(PopupText(), "Du hast den Sticker \u201eLumora 3\u201c gefunden!");
      Answer("Ok");
    }
  }
}

TEST_F(AvatarEditorTest, CategoriesZoomOntoHeadOrAnklesAndBackEndingExactlyOnTheTarget) {
  pool->Set<std::int32_t>(1, "Game.Player.Appearance.InitiallyConfigured");
  OpenEditor();
  AvatarEditorEntity* e = Editor();
  // Opened at the hair: at the head.
  EXPECT_TRUE(e->_ZoomedToHead());
  Tap("Category_Default/Knoechelschmuck");
  EXPECT_TRUE(e->_ZoomedToAnkle());
  // Compared without tolerance: a zoom must finish by setting its target and not by adding up
  // steps, which would leave a small rounding error.
  EXPECT_EQ(e->ParallaxContainer->GetTransform().LocalScale(), e->ZoomTo);
  Tap("Category_Default/Haare");
  EXPECT_TRUE(e->_ZoomedToHead());
  Tap("Category_Default/Kleid");
  EXPECT_TRUE(e->_ZoomedToBody());
  EXPECT_EQ(e->ParallaxContainer->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));

  // A category chosen while a zoom runs starts none: the running one ends
  // at its own target.
  h.Step();  // a frame of its own: a zoom's first step takes the frame's time
  // The path is set directly because Tap would move time on by the whole debounce and so end the
  // zoom this check needs to catch halfway.
  CS::ACM()->SetAppearancePath("Game.Player.Appearance.Haare");
  h.Step(3);
  // Without a zoom still running, the second category would not come in the middle of one and the
  // checks below would prove nothing.
  ASSERT_TRUE(e->IsZooming());
  CS::ACM()->SetAppearancePath("Game.Player.Appearance.Knoechelschmuck");
  h.Step(60);
  EXPECT_FALSE(e->IsZooming());
  // The view ends at the head although the ankle category was chosen last: the request made during
  // the zoom is neither run at once nor caught up on later.
  EXPECT_TRUE(e->_ZoomedToHead());
}

// Drawn: the portraits written when the editor is left show the avatar.
class AvatarEditorDrawnTest : public AvatarEditorTest {
 protected:
  AvatarEditorDrawnTest() : AvatarEditorTest(true) {}
  // Where screenshots go when asked for (LUMORA_SCREENSHOT_DIR).
  void Keep(const std::string& name) {
    const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR");
    // Without the variable nothing is written, and the outcome of the test does not depend on it.
    if (!dir) return;
    fs::create_directories(dir);
    h.Renderer()->SaveScreenshot(fs::path(dir) / name);
  }
  static void KeepFile(const fs::path& file, const std::string& name) {
    const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR");
    if (!dir) return;
    fs::create_directories(dir);
    // Overwriting is asked for because copy_file otherwise throws when an earlier run has left a
    // file of the same name.
    fs::copy_file(file, fs::path(dir) / name, fs::copy_options::overwrite_existing);
  }
};

TEST_F(AvatarEditorDrawnTest, LeavingWritesBothPortraitsOfTheEditedAvatarAndCachesTheFullOne) {
  h.Step();
  Keep("avatar_editor_initial.png");
  Tap("Category_Initial/Haare");
  Tap("Hairs/Haare5");
  Tap("ColorButton");
  Tap("Colors/Color17");
  Tap("BackButton");
  Tap("Category_Initial/Kleid");
  Tap("Dresses/Kleid7");
  Tap("ColorButton");
  Tap("Colors/Color14");
  Tap("KleidColorSelector/Color2");
  Tap("Colors/Color2");
  Tap("BackButton");
  h.Step(2);
  Keep("avatar_editor_finished.png");

  Tap("LeaveEditorButton");
  // The portraits must exist straight after the tap; no other scene is loaded first, so they are
  // taken while the avatar is still there to be drawn.
  const fs::path full = h.DataDir() / "1_full.png", thumb = h.DataDir() / "1_thumb.png";
  ASSERT_TRUE(fs::is_regular_file(full));
  ASSERT_TRUE(fs::is_regular_file(thumb));
  KeepFile(full, "portrait_full.png");
  KeepFile(thumb, "portrait_thumb.png");
  auto fullPicture = engine::Texture2D::LoadPNG(full);
  auto thumbPicture = engine::Texture2D::LoadPNG(thumb);
  ASSERT_NE(fullPicture, nullptr);
  ASSERT_NE(thumbPicture, nullptr);
  EXPECT_EQ(fullPicture->Width(), 1152);
  EXPECT_EQ(fullPicture->Height(), 1536);
  EXPECT_EQ(thumbPicture->Width(), 256);
  EXPECT_EQ(thumbPicture->Height(), 256);
  // Transparent around the avatar, the avatar in the middle.
  EXPECT_EQ(fullPicture->GetPixel(4, 4).a, 0.f);
  EXPECT_GT(fullPicture->GetPixel(576, 900).a, 0.9f);
  EXPECT_GT(thumbPicture->GetPixel(128, 128).a, 0.9f);
  // The cached portrait is the one just taken, the same pixels.
  std::shared_ptr<engine::Texture2D> cached = CS::ATM()->GetAvatarTexture(-1);
  ASSERT_NE(cached, nullptr);
  // Compares the whole picture with the one read back from disk, so a cached portrait from before
  // the edit would fail even at the same size.
  EXPECT_EQ(cached->GetPixels(), fullPicture->GetPixels());
}

}  // namespace
