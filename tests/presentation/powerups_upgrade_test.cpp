/*
 * Taps through the power-up upgrade screen in a headless scene and checks what the player pays and
 * gets. A tap on a tile selects it and fills the description panel; the panel's buy button makes
 * the popup controller open a buy popup or a notice, and the answer decides whether gems and level
 * change. Both are read straight from the player record that the screen works on. Animations and
 * button debounce need time, so the helpers step frames between taps, and the order open, select,
 * buy, answer has to be kept. A second fixture renders the opened screen and samples its pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/named_data_pool_int_helper.h"
#include "game_state/player.h"
#include "presentation/animation/ui_default_animation.h"
#include "presentation/popup_scene_fixture.h"
#include "support/ui_scene.h"
#include "presentation/popups/signal_button_entity.h"
#include "presentation/powerups/powerups_upgrade_popup_entity.h"
#include "presentation/powerups/upgrade_button_entity.h"
#include "scenes/powerups_upgrade_templates.h"

namespace {

using G = GlobalDefinitions;

// A scene with the popups, the upgrade screen and its open button, and a
// loaded new player. Everything is done by tapping.
class PowerupsUpgradeTest : public test::PopupSceneTest {
 protected:
  // The templates have to be registered before anything is instantiated from them. The open button
  // goes under the canvas made here, while the screen is instantiated without a parent.
  PowerupsUpgradeTest() {
    scenes::RegisterPowerupsUpgradeTemplates();
    GameObject* canvas = engine::GameObject::Create("Scene");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    openButton = engine::SceneManager::Instantiate(scenes::kOpenPowerupsButtonTemplate, canvas);
    openButton->GetComponent<engine::RectTransform>()->SetAnchoredPosition({400, -250});
    screenObject = engine::SceneManager::Instantiate(scenes::kPowerupsUpgradeScreenTemplate);
    screen = screenObject->GetComponent<PowerupsUpgradePopupEntity>();
    player = pool->Get<Player>("Game.Player");
    h.Step(1, 1.f);  // past the open button's debounce
  }
  using GameObject = engine::GameObject;

  // Averages two opposite screen corners: (100, 40) and (300, 80) give a tap at (200, 60). A
  // failed assertion returns from this helper alone, so the calling test goes on without the tap.
  void TapCentre(const GameObject* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name() << " is not shown";
    const auto corners = object->GetComponent<engine::RectTransform>()->ScreenCorners();
    h.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }
  GameObject* Part(std::string_view path) const { return screenObject->FindChild(path); }
  UpgradeButtonEntity* Entry(std::string_view name) const {
    GameObject* tile = Part("Content/" + std::string(name));
    return tile ? tile->GetComponent<UpgradeButtonEntity>() : nullptr;
  }
  std::string Detail(std::string_view path) const {
    GameObject* o = Part("Content/Description/" + std::string(path));
    return o ? o->GetComponent<engine::Label>()->Text() : "<none>";
  }
  bool AnimationsDone() const { return screen->Blocker->AllDone() && screen->Content->AllDone(); }
  // Waits for the blocker and the content, since both animate. The cap of 60 frames keeps an
  // animation that does not end from hanging the test.
  void OpenScreen() {
    TapCentre(openButton);
    for (int i = 0; i < 60 && !AnimationsDone(); ++i) h.Step();
    ASSERT_TRUE(Part("Content")->ActiveSelf());
  }
  // Taps the tile, then the panel's buy button; the popup it asks for opens.
  void AskToBuy(std::string_view name) {
    TapCentre(Part("Content/" + std::string(name)));
    TapCentre(Part("Content/Description/BuyPowerup/Buy"));
    h.Step();
  }
  // Answers the open popup with the button of that name, and waits until
  // the controller is idle again; then past the answer buttons' debounce.
  void Answer(std::string_view button) {
    ASSERT_TRUE(StepUntilOpen());
    TapButton(button);
    ASSERT_TRUE(StepUntilIdle());
    h.Step(1, SignalButtonEntity::DEBOUNCE_SECONDS);
  }
  // A reference into the live record, so a test sets the balance by assigning to it. It stays
  // valid as long as player->Progress is the same object.
  std::int32_t& Gems() { return player->Progress->Gems; }

  GameObject* openButton = nullptr;
  GameObject* screenObject = nullptr;
  PowerupsUpgradePopupEntity* screen = nullptr;
  std::shared_ptr<Player> player;
};

TEST_F(PowerupsUpgradeTest, EachPowerupClimbsFromItsLevelToTheTopPayingTheTablePricesThenOffersNoMore) {
  // The pointer to member lets one loop read a different level field per tile. The tables are
  // indexed by level: entry l + 1 holds the price of the step from l to l + 1 and the value
  // reached by it.
  struct Case {
    std::string_view tile;
    std::int32_t PlayerProgress::*level;
    const G::UpgradeTable& table;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"Boost", &PlayerProgress::PowerupLevelBoost, G::BOOST_LEVELS, "Turbo"},
      {"Arrow", &PlayerProgress::PowerupLevelArrow, G::DASH_ARROW_LEVELS, "Sprint"},
      {"Spring", &PlayerProgress::PowerupLevelSpring, G::SPRING_LEVELS, "Sprungfeder"},
      {"StarMagnet", &PlayerProgress::PowerupLevelStarMagnet, G::MAGNET_LEVELS, "Sternmagnet"},
      {"StartingLives", &PlayerProgress::StartingLivesLevel, G::STARTING_LIVES_LEVELS, "Herzen"},
      {"HeadStart", &PlayerProgress::PowerupLevelHeadStart, G::HEADSTART_LEVELS, "Vorsprung"},
  };
  OpenScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tile));
    const std::int32_t start = (*player->Progress).*c.level;  // a new player's head start is 1
    std::int32_t total = 0;
    // Adds up the steps still ahead and leaves out the entry of the current level: from a start of
    // 1 the sum begins with entry 2.
    for (std::int32_t l = start; l < G::MAX_POWERUP_LEVELS; ++l) total += c.table[l + 1].Cost;
    // The 7 extra gems must be left over at the end, which shows that the purchases together cost
    // exactly the sum from the table.
    Gems() = total + 7;

    for (std::int32_t l = start; l < G::MAX_POWERUP_LEVELS; ++l) {
      SCOPED_TRACE("level " + std::to_string(l));
      AskToBuy(c.tile);
      // The panel still describes the level before the purchase: at l = 3 it shows the value of
      // entry 3 as the current one, and value and price of entry 4 as the next.
      EXPECT_EQ(Detail("Title"), c.title);
      EXPECT_EQ(Detail("Level"), "Stufe " + std::to_string(l));
      EXPECT_EQ(Detail("CurrentValue"), "Jetzt: " + std::to_string(c.table[l].Value));
      EXPECT_EQ(Detail("BuyPowerup/NextValue"), "N\u00e4chste Stufe: " + std::to_string(c.table[l + 1].Value));
      EXPECT_EQ(Detail("BuyPowerup/Cost"), std::to_string(c.table[l + 1].Cost));
      ASSERT_TRUE(StepUntilOpen());
      ASSERT_EQ(controller->OpenPopup()->Name(), "BuyPopup");
      EXPECT_EQ(TextOf(OpenEntity()->Description), "M\u00f6chtest du \u201e" + c.title + "\u201c verbessern?");
      EXPECT_EQ(TextOf(OpenEntity()->Count), std::to_string(c.table[l + 1].Cost));
      // Read after the popup has opened, so the difference covers just the confirmation. A charge
      // for merely asking would show in the final balance of 7.
      const std::int32_t before = Gems();
      Answer("Buy");
      EXPECT_EQ((*player->Progress).*c.level, l + 1);
      EXPECT_EQ(Gems(), before - c.table[l + 1].Cost);
    }
    EXPECT_EQ(Gems(), 7);
    // The whole group with next value, cost and button has to go, not the button alone. The
    // literal 10s below tie this test to a top level of 10.
    EXPECT_FALSE(Part("Content/Description/BuyPowerup")->ActiveSelf()) << "nothing more to buy at the top";
    EXPECT_EQ(Detail("Level"), "Stufe 10");
    EXPECT_EQ(Detail("CurrentValue"), "Jetzt: " + std::to_string(c.table[10].Value));
    EXPECT_EQ(Part("Content/" + std::string(c.tile) + "/LocalLevel")->GetComponent<engine::Label>()->Text(), "10");
    EXPECT_EQ(controller->OpenPopup(), nullptr);
  }
}

TEST_F(PowerupsUpgradeTest, TooFewGemsShowTheNoticeAndChangeNothing) {
  // 49 gems do not pay for Spring's first level, so the request must lead to the notice instead of
  // the buy popup.
  Gems() = 49;
  OpenScreen();
  AskToBuy("Spring");
  ASSERT_TRUE(StepUntilOpen());
  ASSERT_EQ(controller->OpenPopup()->Name(), "InfoPopup");
  EXPECT_EQ(TextOf(OpenEntity()->Title), "Hoppla!");
  EXPECT_EQ(TextOf(OpenEntity()->Description), "Du hast noch nicht genug Edelsteine.");
  Answer("Ok");
  EXPECT_EQ(player->Progress->PowerupLevelSpring, 0);
  EXPECT_EQ(Gems(), 49);
}

// Fault: the price was checked only when the buy popup was asked for, so
// gems spent while it was open went below zero on confirming.
TEST_F(PowerupsUpgradeTest, GemsSpentWhileTheBuyPopupIsOpenAreCheckedAgainOnConfirming) {
  Gems() = 60;
  OpenScreen();
  AskToBuy("Boost");
  ASSERT_TRUE(StepUntilOpen());
  NamedDataPoolIntHelper::Set(G::NS_GEMS, 20);  // spent elsewhere meanwhile
  // TapButton is used without Answer, because Answer waits for an idle controller and here a
  // second popup follows. 60 gems were enough to open the buy popup, but the 20 left now are not
  // enough to complete it.
  TapButton("Buy");
  ASSERT_TRUE(StepUntilOpen());
  EXPECT_EQ(controller->OpenPopup()->Name(), "InfoPopup") << "the not-enough-gems notice follows";
  EXPECT_EQ(Gems(), 20);
  EXPECT_EQ(player->Progress->PowerupLevelBoost, 0);
}

TEST_F(PowerupsUpgradeTest, CancellingChangesNothingAndALaterPurchasePaysOnce) {
  Gems() = 120;
  OpenScreen();
  AskToBuy("StarMagnet");
  Answer("Cancel");
  EXPECT_EQ(Gems(), 120);
  EXPECT_EQ(player->Progress->PowerupLevelStarMagnet, 0);
  EXPECT_FALSE(Entry("StarMagnet")->IsPurchasePending());

  AskToBuy("StarMagnet");
  Answer("Buy");
  // 120 less 50 for the first level. Had the cancelled request been charged as well, 20 would be
  // left.
  EXPECT_EQ(Gems(), 70);
  EXPECT_EQ(player->Progress->PowerupLevelStarMagnet, 1);

  // A later popup's confirmation buys nothing more.
  strings->AddSet(std::string(G::SSCM_POPUP_TEXT), "?");
  // This popup has nothing to do with power-ups, so its Yes must not complete the star magnet
  // request that was cancelled or the one already paid.
  signals->Dispatch(G::SIG_OPEN_POPUP_YESNO);
  Answer("Yes");
  EXPECT_EQ(Gems(), 70);
  EXPECT_EQ(player->Progress->PowerupLevelStarMagnet, 1);
}

TEST_F(PowerupsUpgradeTest, OpeningSelectsTheFirstEntryAndOneEntryIsSelectedAtATime) {
  // Collects the tiles whose highlight is active, in the fixed order of the list. Comparing with a
  // one-element vector therefore checks the selected tile and the absence of a second one
  // together.
  auto selected = [&] {
    std::vector<std::string> names;
    for (std::string_view name : {"Boost", "Arrow", "Spring", "StarMagnet", "StartingLives", "HeadStart"})
      if (Entry(name)->ActiveBG->ActiveSelf()) names.emplace_back(name);
    return names;
  };
  OpenScreen();
  EXPECT_EQ(selected(), (std::vector<std::string>{"Boost"}));
  EXPECT_EQ(Detail("Title"), "Turbo");
  TapCentre(Part("Content/HeadStart"));
  EXPECT_EQ(selected(), (std::vector<std::string>{"HeadStart"}));
  EXPECT_EQ(Detail("Title"), "Vorsprung");
  EXPECT_EQ(Detail("Level"), "Stufe 1");

  // Closed and opened again: the first entry is chosen again.
  TapCentre(Part("Content/Close"));
  for (int i = 0; i < 60; ++i) h.Step();
  EXPECT_FALSE(Part("Content")->ActiveSelf());
  EXPECT_FALSE(Part("Blocker")->ActiveSelf());
  // The open button was tapped once already, so a full second passes before it is tapped again, as
  // in the constructor.
  h.Step(1, 1.f);
  OpenScreen();
  EXPECT_EQ(selected(), (std::vector<std::string>{"Boost"}));
}

TEST_F(PowerupsUpgradeTest, TheCloseButtonIsIgnoredWhileTheScreenStillOpens) {
  TapCentre(openButton);
  // Without this check the ignored call below would prove nothing if the animation were already
  // over.
  ASSERT_FALSE(AnimationsDone());
  screen->OnClosePowerups();
  EXPECT_FALSE(screen->_Closed);
  // Lets the opening finish, so that a close that was merely put off would show as hidden content.
  for (int i = 0; i < 60; ++i) h.Step();
  EXPECT_TRUE(Part("Content")->ActiveSelf()) << "still open";
  TapCentre(Part("Content/Close"));
  EXPECT_TRUE(screen->_Closed);
}

TEST_F(PowerupsUpgradeTest, WithoutAProfileTheEntriesReportOnceAndOfferNothing) {
  pool->Set<Player>(nullptr, "Game.Player");
  // Cleared before the screen opens, because the first of the two expected warnings comes from the
  // initial selection of Boost. The tap on Spring adds the second.
  engine::Console::Clear();
  OpenScreen();
  TapCentre(Part("Content/Spring"));
  EXPECT_FALSE(Part("Content/Description/BuyPowerup")->ActiveSelf());
  EXPECT_EQ(Detail("Title"), "Sprungfeder");
  int warnings = 0;
  for (const auto& entry : engine::Console::Entries())
    if (entry.text.find("UpgradeButtonEntity: no power-up level") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 2) << "the first entry's initial selection and Spring, once each";
}

}  // namespace

namespace {

test::HeadlessHarness::Options Drawn() {
  test::HeadlessHarness::Options options;
  options.renderer = true;
  return options;
}

// The screen as a child sees it: the tiles in their colours, the selected
// one framed, the panel with the next level's price. Set
// LUMORA_SCREENSHOT_DIR to keep the frame as powerups_upgrade.png.
class PowerupsUpgradeDrawingTest : public test::PopupSceneTest {
 protected:
  PowerupsUpgradeDrawingTest() : PopupSceneTest(Drawn()) {
    scenes::RegisterPowerupsUpgradeTemplates();
    screenObject = engine::SceneManager::Instantiate(scenes::kPowerupsUpgradeScreenTemplate);
  }
  engine::GameObject* screenObject = nullptr;
};

TEST_F(PowerupsUpgradeDrawingTest, TheOpenScreenShowsTilesTheSelectedFrameAndThePrice) {
  auto player = pool->Get<Player>("Game.Player");
  // Set before the screen opens. Boost at level 3 makes the panel offer level 4, whose price is
  // the 50 expected at the end.
  player->Progress->Gems = 130;
  player->Progress->PowerupLevelBoost = 3;
  player->Progress->PowerupLevelSpring = 10;
  signals->Dispatch(G::SIG_OPEN_POPUP_POWERUPS);
  // Enough frames for the opening to run out, so the sampled pixels belong to the resting layout.
  h.Step(40);
  auto frame = h.Renderer()->ReadScreen();
  ASSERT_NE(frame, nullptr);
  if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR"))
    frame->SavePNG(std::filesystem::path(dir) / "powerups_upgrade.png");

  // Samples the frame at an offset from corner 0 and cuts off fractions: a corner at x = 100.5
  // with offset 6 reads column 106. The path must exist, as the lookup result is used unchecked.
  auto pixelAt = [&](std::string_view path, engine::Vector2 offset) {
    const auto corners = screenObject->FindChild(path)->GetComponent<engine::RectTransform>()->ScreenCorners();
    return frame->GetPixel(static_cast<int>(corners[0].x + offset.x), static_cast<int>(corners[0].y + offset.y));
  };
  EXPECT_TRUE(test::Near(pixelAt("Content/Boost/ActiveBG/Top", {20, 4}), {1.f, 0.76f, 0.2f, 1.f}))
      << "the first entry is framed";
  EXPECT_TRUE(test::Near(pixelAt("Content/Spring", {6, 6}), {0.45f, 0.75f, 0.36f, 1.f}));
  EXPECT_TRUE(test::Near(pixelAt("Content/Description/BuyPowerup/Buy", {6, 6}), {0.36f, 0.62f, 0.32f, 1.f}));
  EXPECT_EQ(screenObject->FindChild("Content/Description/BuyPowerup/Cost")->GetComponent<engine::Label>()->Text(),
            "50");
}

}  // namespace
