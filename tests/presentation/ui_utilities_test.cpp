/*
 * Builds small UI objects, lets frames pass or taps them, and reads back what changed: opened
 * addresses, visibility, stored numbers, label text and selection. Except for the first test,
 * which calls the allow list directly, the tests share a fixture that supplies the canvas, a box
 * factory and a tap at a box's centre. Several behaviours act on being enabled, so they are
 * configured while their object is inactive and activation then sees complete settings. Table rows
 * run in one scene and share its state, so objects are destroyed between rows and opened addresses
 * are counted from the start of a row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/named_data_pool_int_helper.h"
#include "game_state/player.h"
#include "presentation/localisation/loca.h"
#include "presentation/popup_scene_fixture.h"
#include "presentation/ui_utilities/auto_select_button_entity.h"
#include "presentation/ui_utilities/change_text_on_select_entity.h"
#include "presentation/ui_utilities/enable_on_signal_entity.h"
#include "presentation/ui_utilities/hide_if_entity.h"
#include "presentation/ui_utilities/hide_if_not_ios_entity.h"
#include "presentation/ui_utilities/link_allow_list.h"
#include "presentation/ui_utilities/open_localized_link_entity.h"
#include "presentation/ui_utilities/rotator_entity.h"
#include "presentation/ui_utilities/show_if_loca_is_entity.h"
#include "presentation/ui_utilities/sync_local_position_entity.h"
#include "presentation/ui_utilities/text_color_changer_entity.h"
#include "presentation/ui_utilities/text_hyperlink_entity.h"
#include "presentation/ui_utilities/toggle_scroll_rect_entity.h"
#include "presentation/ui_utilities/version_entity.h"

namespace {

using engine::GameObject;

// Judges each address on its text alone, with no scene and no tap. The accepted rows show that
// path, query, fragment and the letter case of the host do not matter; the row with the capital
// scheme shows that the letter case of the scheme does.
TEST(LinkAllowListTest, OnlyHttpsPagesOfTheGamesOwnHostsAreAllowed) {
  struct Case {
    std::string url;
    bool allowed;
  };
  // Several refused rows contain the permitted host where a prefix or substring test would accept
  // it: as the start of a longer host, as the user part before an @ (the real host comes after
  // it), and as a path segment. A port, a space or a backslash is enough for refusal even behind
  // the right host.
  const std::vector<Case> cases = {
      {"https://lumora.example/privacy", true},
      {"https://lumora.example", true},
      {"https://LUMORA.example/help?page=2#top", true},
      {"http://lumora.example/privacy", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"*lbl:link:privacy*", false},
      {"mailto:help@lumora.example", false},
      {"https://lumora.example.other.net/", false},
      {"https://lumora.example@other.net/", false},
      {"https://lumora.example:8443/", false},
      {"https://other.net/lumora.example", false},
      {"https://lumora.example/a b", false},
      {"https://lumora.example\\@other.net", false},
      {"HTTPS://lumora.example/", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkAllowList::IsAllowed(c.url), c.allowed) << c.url;
}

// A scene with the game's services, an event system, an overlay canvas at
// scale 1 and a loaded player.
class UiUtilitiesTest : public test::PopupSceneTest {
 protected:
  // Runs before each test body, so Box can rely on a canvas to parent to.
  UiUtilitiesTest() {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
  }

  // Returns the object with the RectTransform that TapCentre needs; graphics and behaviours are
  // left to the caller. At the default size, two boxes closer than 200 across and 80 down overlap,
  // which matters when a tap must reach just one of them.
  GameObject* Box(const std::string& name, engine::Vector2 at, engine::Vector2 size = {200, 80}) {
    auto* rect = GameObject::Create(name, canvas)->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect->GetGameObject();
  }
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (0, 0) and (200, 80)
  // give a tap at (100, 40). The object must have a RectTransform, as those from Box do.
  void TapCentre(const GameObject* object) {
    const auto corners = object->GetComponent<engine::RectTransform>()->ScreenCorners();
    h.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }
  const std::vector<std::string>& Opened() { return engine::App().OpenedUrls(); }

  GameObject* canvas = nullptr;
};

// The component translates its key first and judges the resulting address, so a key that exists
// but leads to a refused address opens nothing, just like a missing or empty key.
TEST_F(UiUtilitiesTest, ALocalisedLinkOpensOnlyAnAllowedTranslatedAddressAndOnlyOnTheTap) {
  CS::Loca()->Inject("lbl:link:privacy", "https://lumora.example/privacy");
  CS::Loca()->Inject("lbl:link:plain", "http://lumora.example/privacy");
  CS::Loca()->Inject("lbl:link:script", "javascript:alert(1)");
  struct Case {
    std::string key;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"lbl:link:privacy", {"https://lumora.example/privacy"}},
      {"lbl:link:plain", {}},
      {"lbl:link:script", {}},
      {"lbl:link:missing", {}},  // translates to "*lbl:link:missing*"
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A size is kept rather than an iterator, because an address added by the tap may reallocate
    // the vector and invalidate iterators taken earlier.
    const std::size_t before = Opened().size();
    GameObject* object = Box("Link", {0, 0});
    object->AddComponent<engine::Image>();
    auto* link = object->AddComponent<OpenLocalizedLinkEntity>();
    link->LinkTR = c.key;
    // The listener holds a handle and tests it before the call, so an empty handle makes the tap
    // do nothing instead of calling through a dangling pointer.
    object->AddComponent<engine::Button>()->AddListener([link = engine::Handle<OpenLocalizedLinkEntity>(link)] {
      if (link) link->OnInteract();
    });
    TapCentre(object);
    // Compares just the addresses added by this row. After the first row has opened one, before is
    // 1 for the second; if nothing opens, the range from 1 to the end is empty and equals the
    // expected empty list. An address opened twice would also fail here.
    EXPECT_EQ(std::vector<std::string>(Opened().begin() + static_cast<long>(before), Opened().end()), c.opened);
    engine::Destroy(object);
    // The next box takes the same place, so a frame passes after the destruction before another
    // tap goes there.
    h.Step();
  }

  // Called from code, with no tap of the player in the frame: nothing opens.
  auto* link = Box("Code", {0, 0})->AddComponent<OpenLocalizedLinkEntity>();
  // This key did open its address on a tap above, so a refusal here can come from the missing tap
  // but not from the address.
  link->LinkTR = "lbl:link:privacy";
  const std::size_t before = Opened().size();
  EXPECT_FALSE(link->OnInteract());
  EXPECT_EQ(Opened().size(), before);
}

// Here the link's id inside the label text is itself the address, with no translation between. A
// bare id such as "imprint" has no scheme and opens nothing.
TEST_F(UiUtilitiesTest, AClickedTextLinkOpensOnlyAnAllowedHttpsAddress) {
  struct Case {
    std::string id;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"https://lumora.example/imprint", true},
      {"http://lumora.example/imprint", false},
      {"mailto:help@lumora.example", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"imprint", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    GameObject* object = Box("Text", {0, 0}, {600, 80});
    auto* label = object->AddComponent<engine::Label>();
    label->SetFontSize(40);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The tap goes to the middle of the box, so the centred text has to cover that point. With ten
    // equal letters the middle falls between the fifth and sixth, both inside the link.
    label->SetText("<link=\"" + c.id + "\">MMMMMMMMMM</link>");
    object->AddComponent<TextHyperlinkEntity>();
    h.Step();
    const std::size_t before = Opened().size();
    TapCentre(object);
    // An assertion rather than an expectation: if the list had not grown, back() below would read
    // an older address, or an empty list, which is undefined.
    ASSERT_EQ(Opened().size(), before + (c.opens ? 1 : 0));
    if (c.opens) {
      EXPECT_EQ(Opened().back(), c.id);
    }
    engine::Destroy(object);
    h.Step();
  }
}

// The stored number is compared with Val at the moment of enabling. Equal hides the object and
// skips the write; unequal leaves it shown and stores SetVal if ChangeVal is set.
TEST_F(UiUtilitiesTest, HideIfHidesOnAMatchAndOtherwiseMayWriteItsValue) {
  const std::string key = "Game.Player.TutorialDone";
  struct Case {
    std::string name;
    std::int32_t stored;
    std::int32_t val;
    bool changeVal;
    std::int32_t setVal;
    bool shown;
    std::int32_t storedAfter;
  };
  // The first row has ChangeVal on and SetVal 5 yet still expects 1, which proves that a match
  // wins over the write. In the third, 0 differs from 1, so the object stays and 5 is stored.
  const std::vector<Case> cases = {
      {"match hides and writes nothing", 1, 1, true, 5, false, 1},
      {"no match, no write", 0, 1, false, 5, true, 0},
      {"no match writes SetVal", 0, 1, true, 5, true, 5},
      {"a hint shown once", 0, 1, true, 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NamedDataPoolIntHelper::Set(key, c.stored);
    GameObject* hint = GameObject::Create("Hint");
    hint->SetActive(false);
    auto* hide = hint->AddComponent<HideIfEntity>();
    hide->NS = key;
    hide->Val = c.val;
    hide->ChangeVal = c.changeVal;
    hide->SetVal = c.setVal;
    hint->SetActive(true);
    EXPECT_EQ(hint->ActiveSelf(), c.shown);
    EXPECT_EQ(PoolInt(key), c.storedAfter);
    // This row alone writes the very value it hides on. The first enabling finds 0, shows the hint
    // and stores 1; the second finds 1 and hides it.
    if (c.name == "a hint shown once") {
      hint->SetActive(false);
      hint->SetActive(true);
      EXPECT_FALSE(hint->ActiveSelf()) << "hidden from the next enabling on";
    }
    engine::Destroy(hint);
  }

  // A missing key is reported once; the object stays.
  engine::Console::Clear();
  GameObject* hint = GameObject::Create("Hint");
  hint->SetActive(false);
  hint->AddComponent<HideIfEntity>()->NS = "Game.Player.NoSuchFlag";
  // Each pass enables the behaviour again, so a report made per enabling would leave three entries
  // instead of one.
  for (int i = 0; i < 3; ++i) {
    hint->SetActive(true);
    hint->SetActive(false);
  }
  EXPECT_EQ(engine::Console::Entries().size(), 1u);
  log.clear();
}

TEST_F(UiUtilitiesTest, ShowIfLocaIsComparesLanguagesWithoutCase) {
  struct Case {
    // The optional separates a list that was never set from one that is set but empty; both keep
    // the object hidden.
    std::optional<std::vector<std::string>> list;
    bool shown;
  };
  const std::string current = CS::Loca()->CurrentLanguage();
  // The expected results below hold just for this language, so the test stops here if the start
  // language differs.
  ASSERT_EQ(current, "de_DE");
  // An empty entry neither matches nor ends the search: with "", "en_US", "de_DE" the third entry
  // still shows the object, while "en_US", "" hides it.
  const std::vector<Case> cases = {
      {std::vector<std::string>{"DE_de"}, true},
      {std::vector<std::string>{"", "en_US", "de_DE"}, true},
      {std::vector<std::string>{"en_US", ""}, false},
      {std::vector<std::string>{}, false},
      {std::nullopt, false},
  };
  for (const Case& c : cases) {
    GameObject* object = GameObject::Create("Only");
    object->SetActive(false);
    object->AddComponent<ShowIfLocaIsEntity>()->Localisations = c.list;
    object->SetActive(true);
    // front() on an empty vector is undefined, so both the missing and the empty list are caught
    // before the message is built.
    EXPECT_EQ(object->ActiveSelf(), c.shown) << (c.list && !c.list->empty() ? c.list->front() : "<none>");
    engine::Destroy(object);
  }
}

// Deselecting may clear the label just while it still shows the button's own text; text put there
// by others in the meantime must survive.
TEST_F(UiUtilitiesTest, ASelectedButtonShowsItsTextAndClearsOnlyItsOwnOnDeselect) {
  engine::Label* label = Box("Hint", {0, 200}, {600, 60})->AddComponent<engine::Label>();
  GameObject* button = Box("Choice", {-200, 0});
  button->SetActive(false);  // set up as a scene builder does: the text is translated when created
  button->AddComponent<engine::Image>();
  button->AddComponent<engine::Button>();
  auto* select = button->AddComponent<ChangeTextOnSelectEntity>();
  select->TRToSet = "lbl:popup:yes";
  select->Label = label;
  button->SetActive(true);
  // Its centre is 450 to the right of the button's and both are 200 wide, so a tap here cannot
  // reach the button and moves the selection away from it.
  GameObject* elsewhere = Box("Elsewhere", {250, -200});
  elsewhere->AddComponent<engine::Image>();

  TapCentre(button);
  EXPECT_EQ(label->Text(), "Ja");
  TapCentre(elsewhere);
  EXPECT_EQ(label->Text(), "");

  TapCentre(button);
  // Replaces the text while the button is still selected, so the following deselect meets a text
  // it did not write.
  label->SetText("Something else");
  TapCentre(elsewhere);
  EXPECT_EQ(label->Text(), "Something else");
}

TEST_F(UiUtilitiesTest, AScrollViewReactsOnlyAfterItsDelayEachTimeItsPanelAppears) {
  GameObject* panel = Box("Panel", {0, 0}, {400, 400});
  panel->SetActive(false);
  auto* scroll = panel->AddComponent<engine::ScrollRect>();
  auto* toggle = panel->AddComponent<ToggleScrollRectEntity>();
  // Turns seconds into frames at 60 a second, adding a half so the cast rounds to the nearest: 0.7
  // gives 42 and 0.1 gives 6. Calls add up, so the second check stands at 48 frames, or 0.8 s.
  auto enabledAfter = [&](float seconds) {
    h.Step(static_cast<int>(seconds * 60.f + 0.5f));
    return scroll->Enabled();
  };
  panel->SetActive(true);
  EXPECT_FALSE(scroll->Enabled());
  EXPECT_FALSE(enabledAfter(0.7f));
  EXPECT_TRUE(enabledAfter(0.1f));

  panel->SetActive(false);
  EXPECT_FALSE(scroll->Enabled());
  panel->SetActive(true);
  // 30 frames, then 18 more, again make 48 since the panel appeared. Had the delay kept its
  // earlier progress, the view would already react at this first check.
  EXPECT_FALSE(enabledAfter(0.5f)) << "the delay starts again";
  EXPECT_TRUE(enabledAfter(0.3f));
  EXPECT_EQ(toggle->_SR.Get(), scroll);
}

TEST_F(UiUtilitiesTest, TextColoursChangeOnlyForAValidIndex) {
  GameObject* object = Box("Text", {0, 0});
  auto* label = object->AddComponent<engine::Label>();
  // White has green at 1 and both list colours have green at 0, so an unchanged green proves that
  // an index was ignored.
  label->SetColor({1, 1, 1, 1});
  auto* changer = object->AddComponent<TextColorChangerEntity>();
  changer->SetColor(0);
  EXPECT_EQ(label->GetColor().r, 1.f) << "no list";
  changer->Colors = std::vector<engine::Color>{{1, 0, 0, 1}, {0, 0, 1, 1}};
  // The nearest indices outside a list of two, one on each side.
  for (int idx : {-1, 2}) {
    changer->SetColor(idx);
    EXPECT_EQ(label->GetColor().g, 1.f) << idx;
  }
  changer->SetColor(1);
  EXPECT_EQ(label->GetColor().b, 1.f);
  // Blue was already 1 in the white start colour, so it is the drop of red to 0 that proves the
  // second entry was applied.
  EXPECT_EQ(label->GetColor().r, 0.f);
}

TEST_F(UiUtilitiesTest, SignalsShowObjectsOnlyWhileTheirListenerIsEnabled) {
  GameObject* shown = GameObject::Create("Reward");
  shown->SetActive(false);
  GameObject* listener = GameObject::Create("Listener");
  auto* entity = listener->AddComponent<EnableOnSignalEntity>();
  entity->GO = shown;
  entity->Signal = std::string(G::SIG_SCROLL_HAS_OPENED);
  // The component was added to an active object before its signal was filled in. Switching the
  // object off and on runs the enabling again with the settings in place.
  listener->SetActive(false);
  listener->SetActive(true);
  // Disables the component alone while its object stays active, so the ignored signal depends on
  // the component's own state.
  entity->SetEnabled(false);
  signals->Dispatch(G::SIG_SCROLL_HAS_OPENED);
  EXPECT_FALSE(shown->ActiveSelf());
  entity->SetEnabled(true);
  signals->Dispatch(G::SIG_SCROLL_HAS_OPENED);
  EXPECT_TRUE(shown->ActiveSelf());
}

TEST_F(UiUtilitiesTest, AFollowerWithoutTargetReportsOnceAndStays) {
  GameObject* leader = GameObject::Create("Leader");
  // The two positions share no number, so the result (4, 2, 6) shows which coordinates came from
  // the leader and that the 2 is the follower's own.
  leader->GetTransform().SetLocalPosition({4, 5, 6});
  GameObject* follower = GameObject::Create("Follower");
  follower->GetTransform().SetLocalPosition({1, 2, 3});
  auto* sync = follower->AddComponent<SyncLocalPositionEntity>();
  sync->SyncWith = leader;
  sync->X = true;
  sync->Z = true;
  h.Step();
  EXPECT_EQ(follower->GetTransform().LocalPosition().x, 4.f);
  EXPECT_EQ(follower->GetTransform().LocalPosition().y, 2.f);
  EXPECT_EQ(follower->GetTransform().LocalPosition().z, 6.f);

  engine::Destroy(leader);
  engine::Console::Clear();
  // Five frames without a leader, yet one entry is expected: the report must not repeat each
  // frame, and the last position is kept.
  h.Step(5);
  EXPECT_EQ(engine::Console::Entries().size(), 1u);
  EXPECT_EQ(follower->GetTransform().LocalPosition().x, 4.f);
}

}  // namespace

namespace {

TEST_F(UiUtilitiesTest, SmallBehavioursActOnTheirOwnObject) {
  GameObject* panel = Box("Panel", {0, 0}, {1280, 720});
  panel->SetActive(false);
  GameObject* start = Box("Start", {0, 0});
  // Moved under the inactive panel before its behaviours are added, so they first become active
  // together with the panel, after the whole tree is ready.
  start->SetParent(panel);
  start->AddComponent<engine::Image>();
  start->AddComponent<engine::Button>();
  start->AddComponent<AutoSelectButtonEntity>();
  GameObject* version = Box("Version", {0, -200});
  version->SetParent(panel);
  version->AddComponent<engine::Label>();
  version->AddComponent<VersionEntity>();
  GameObject* other = Box("OtherPlatform", {0, 200});
  other->SetParent(panel);
  other->AddComponent<HideIfNotIOSEntity>();
  panel->SetActive(true);
  EXPECT_EQ(engine::EventSystem::Current()->CurrentSelected(), start);
  EXPECT_EQ(version->GetComponent<engine::Label>()->Text(), engine::App().Version());
  // Holds because the tests run on a platform other than iOS.
  EXPECT_FALSE(other->ActiveSelf());

  auto* spinner = GameObject::Create("Star")->AddComponent<RotatorEntity>();
  spinner->AnglesPerSecond = {0.f, 0.f, 90.f};
  h.Step(60);
  // 60 frames are one second, so the turn is 90 degrees. The tolerance of 1.5 is the turn of a
  // single frame, 90 / 60, and so allows for one frame more or less.
  EXPECT_NEAR(spinner->GetTransform().LocalRotationZ(), 90.f, 1.5f);
}

}  // namespace
