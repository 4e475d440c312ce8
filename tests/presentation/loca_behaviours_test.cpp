/*
 * Opens a small screen with translated labels and checks what happens when the language is read
 * from the preferences, switched or refused. The fixture replaces the language files with short
 * texts, and Open() wires the screen while it is inactive, so the components start together when
 * it is shown. The switcher then settles the language, signals the buttons and refreshes its label
 * groups by switching them off and on. Language, pool values and stored preferences are shared
 * state, so a stored choice has to be written before Open().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "game_state/global_definitions.h"
#include "presentation/localisation/label_localizer.h"
#include "presentation/localisation/loca.h"
#include "presentation/localisation/loca_object_changer.h"
#include "presentation/localisation/loca_switcher.h"
#include "presentation/localisation/loca_switcher_button_helper.h"
#include "support/headless_harness.h"

namespace {

// A screen with a language switcher, two translated labels (one refreshed at
// once, one after the frame), a label following a pool value, an object
// changer and the buttons' selection helpers.
class LocaScreenTest : public ::testing::Test {
 protected:
  LocaScreenTest() {
    CS::ResetForTests();
    CS::FillServices();
    CS::AddService<Loca>(std::make_shared<Loca>());
    GlobalDefinitions::InitGlobalDefinitions();
    auto& assets = engine::Assets();
    // The overrides stand in for the real language files, so the expected texts do not depend on
    // the game's translations.
    assets.SetOverride("Localisation/de_DE", R"({"t:title": "Ställe", "t:gems": "%GEMS% Steine"})");
    assets.SetOverride("Localisation/en_US", R"({"t:title": "Stables", "t:gems": "%GEMS% gems"})");
    assets.SetOverride("Localisation/fr_FR", R"({"t:title": "Écuries", "t:gems": "%GEMS% pierres"})");
    CS::Loca()->SetLoca("de_DE");  // what start-up does
    CS::NamedDataPoolSvc()->Set<std::int32_t>(3, kGems);
    // Registered after the start-up language is set, so the count covers only what the screen and
    // the tests cause.
    CS::NSSvc()->RegisterCallback(GlobalDefinitions::SIG_LOCA_CHANGED,
                                  Callback::Make(this, 1, [this] { ++changedSignals; }));
  }
  ~LocaScreenTest() override { CS::ResetForTests(); }

  // The key and entries are set after the component is added. That works because Open() passes a
  // parent under the inactive screen, so the localizer is enabled only once they are filled in.
  engine::Label* AddLabel(const std::string& name, engine::GameObject* parent, const std::string& key,
                          std::vector<LocaEntry> entries = {}) {
    auto* o = engine::GameObject::Create(name, parent);
    auto* label = o->AddComponent<engine::Label>();
    auto* localizer = o->AddComponent<LabelLocalizer>();
    localizer->LocaKey = key;
    localizer->ReplacementEntries = std::move(entries);
    return label;
  }

  // LocaKey holds a language code here, not the key of a text as in a label. The button is created
  // without a parent and moved under the screen by Open().
  LocaSwitcherButtonHelper* AddButton(const std::string& language) {
    auto* button = engine::GameObject::Create("Button " + language);
    auto* helper = button->AddComponent<LocaSwitcherButtonHelper>();
    helper->LocaKey = language;
    helper->ContainerActive = engine::GameObject::Create("on", button);
    helper->ContainerInactive = engine::GameObject::Create("off", button);
    return helper;
  }

  // Builds the screen inactive and shows it, as a scene load would.
  void Open() {
    screen = engine::GameObject::Create("Screen");
    screen->SetActive(false);
    auto* now = engine::GameObject::Create("Now", screen);
    auto* later = engine::GameObject::Create("Later", screen);
    nowLabel = AddLabel("Title", now, "t:title");
    laterLabel = AddLabel("Title", later, "t:title");
    // The entry ties the placeholder to a pool path: "%GEMS% Steine" with 3 in the pool becomes "3
    // Steine".
    gemsLabel = AddLabel("Gems", now, "t:gems", {{"GEMS", kGems}});
    frenchOnly = engine::GameObject::Create("French sign", now);
    auto* changer = now->AddComponent<LocaObjectChanger>();
    // The entry without a language names the changer's own object. It must not switch that object
    // off, or the labels below it would go dark as well. The German entry lists no objects, so in
    // German the French sign is simply off.
    changer->Mapping = {{"fr_FR", {frenchOnly}}, {"", {now}}, {"de_DE", {}}};
    de = AddButton("de_DE");
    en = AddButton("en_US");
    de->GetGameObject()->SetParent(screen);
    en->GetGameObject()->SetParent(screen);
    // After the buttons in tree order: the helpers only learn the language
    // from the switcher's signal, so they must be listening when it is sent.
    switcher = engine::GameObject::Create("Switcher", screen)->AddComponent<LocaSwitcher>();
    // This group is switched off and on within the language switch itself. The other one goes off
    // at once but comes back only after the end of the frame, so its labels keep the old text
    // until then.
    switcher->TranslationFieldsNoWait = {now};
    switcher->TranslationFields = {later};
    screen->SetActive(true);
  }

  // Checks both containers, so a helper that leaves both on or both off does not count as
  // selected.
  static bool Selected(LocaSwitcherButtonHelper* b) {
    return b->ContainerActive->ActiveSelf() && !b->ContainerInactive->ActiveSelf();
  }

  static constexpr const char* kGems = "Game.Test.Gems";
  test::HeadlessHarness h;
  int changedSignals = 0;
  engine::GameObject* screen = nullptr;
  engine::Label* nowLabel = nullptr;
  engine::Label* laterLabel = nullptr;
  engine::Label* gemsLabel = nullptr;
  engine::GameObject* frenchOnly = nullptr;
  LocaSwitcherButtonHelper* de = nullptr;
  LocaSwitcherButtonHelper* en = nullptr;
  LocaSwitcher* switcher = nullptr;
};

TEST_F(LocaScreenTest, FirstStartKeepsGermanAndOnlyTellsTheButtons) {
  Open();
  EXPECT_EQ(switcher->SelectedLoca, "de_DE");
  // The signal is sent although the language did not change, since the buttons have no other way
  // to learn which one is current.
  EXPECT_EQ(changedSignals, 1);
  EXPECT_FALSE(engine::StoredPreferences().HasKey("Loca")) << "nothing stored without a switch";
  EXPECT_TRUE(Selected(de));
  EXPECT_FALSE(Selected(en));
  EXPECT_EQ(nowLabel->Text(), "Ställe");
  EXPECT_EQ(gemsLabel->Text(), "3 Steine");
  EXPECT_FALSE(frenchOnly->ActiveSelf());
}

TEST_F(LocaScreenTest, SwitchStoresTheChoiceAndRefreshesBothListsOfLabels) {
  Open();
  switcher->SetLoca("en_US");

  EXPECT_EQ(CS::Loca()->CurrentLanguage(), "en_US");
  EXPECT_EQ(engine::StoredPreferences().GetString("Loca"), "en_US");
  // Reads the file again into a separate object, so the value must have reached the disk and not
  // just the preferences in memory.
  engine::Preferences reread(engine::StoredPreferences().File());
  EXPECT_EQ(reread.GetString("Loca"), "en_US") << "saved at once";
  // One signal came from opening the screen and one from the switch.
  EXPECT_EQ(changedSignals, 2);
  EXPECT_TRUE(Selected(en));
  EXPECT_FALSE(Selected(de));
  EXPECT_EQ(nowLabel->Text(), "Stables");
  EXPECT_EQ(gemsLabel->Text(), "3 gems");
  EXPECT_EQ(laterLabel->Text(), "Ställe") << "refreshed only after the end of the frame";
  EXPECT_FALSE(laterLabel->GetGameObject()->ActiveInHierarchy());
  h.Step();
  EXPECT_TRUE(laterLabel->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(laterLabel->Text(), "Stables");

  switcher->SetLoca("en_US");  // already current
  EXPECT_EQ(changedSignals, 2) << "no reload, no store, no signal";
  // A code that looks like a path is turned down before it can select a file, and the current
  // language stays.
  switcher->SetLoca("../Data/x");
  EXPECT_EQ(CS::Loca()->CurrentLanguage(), "en_US") << "a code that is not ours is refused";
}

TEST_F(LocaScreenTest, StoredChoiceIsAppliedWhenTheScreenOpens) {
  // Has to come before Open(), because the switcher looks at the stored choice when the screen is
  // shown.
  engine::StoredPreferences().SetString("Loca", "fr_FR");
  Open();
  EXPECT_EQ(CS::Loca()->CurrentLanguage(), "fr_FR");
  // Applying the stored language and telling the buttons takes one signal, not two.
  EXPECT_EQ(changedSignals, 1);
  EXPECT_EQ(nowLabel->Text(), "Écuries");
  EXPECT_TRUE(frenchOnly->ActiveSelf()) << "the object changer ran again when re-enabled";
  // French is current but has no button on this screen, so neither helper is selected.
  EXPECT_FALSE(Selected(de));
  EXPECT_FALSE(Selected(en));
}

TEST_F(LocaScreenTest, BadStoredChoiceMeansGerman) {
  engine::StoredPreferences().SetString("Loca", "xx_XX");
  // Supplies texts for the unknown code, so that the fallback to German must come from refusing
  // the code and not from a missing file.
  engine::Assets().SetOverride("Localisation/xx_XX", R"({"t:title": "wrong"})");
  Open();
  EXPECT_EQ(switcher->SelectedLoca, "de_DE");
  EXPECT_EQ(CS::Loca()->CurrentLanguage(), "de_DE");
  EXPECT_EQ(nowLabel->Text(), "Ställe");
  EXPECT_TRUE(Selected(de));
}

TEST_F(LocaScreenTest, LabelFollowsItsPoolValueOnlyWhileEnabled) {
  Open();
  CS::NamedDataPoolSvc()->Set<std::int32_t>(12, kGems);
  // The label follows within the Set call; no frame is stepped.
  EXPECT_EQ(gemsLabel->Text(), "12 Steine");
  gemsLabel->GetGameObject()->SetActive(false);
  CS::NamedDataPoolSvc()->Set<std::int32_t>(40, kGems);
  EXPECT_EQ(gemsLabel->Text(), "12 Steine");
  gemsLabel->GetGameObject()->SetActive(true);
  // While disabled it missed the change to 40, so enabling has to read the pool again and not only
  // wait for the next change.
  EXPECT_EQ(gemsLabel->Text(), "40 Steine");
}

}  // namespace
