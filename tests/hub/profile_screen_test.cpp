/*
 * Drives the start page by taps and typed keys and checks what the profile list, the name popup
 * and the delete panel show, which player ends up in the data pool, and which files lie in the
 * data folder. A test begins with StartGame for an empty folder or with SeedProfiles for
 * ready-made profiles, opens a page, and waits with StepUntil before it reads the page. The shared
 * fixture looks objects up by name in the running scene at the time of the call, so a rebuilt list
 * is seen as it is now. The later fixtures add a damaged save, the delete panel, and a file
 * service that refuses to remove one name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/scrollbar.h"
#include "framework/text_file_service_default_impl.h"
#include "hub/delete_profile_entity.h"
#include "hub/load_profile_entity.h"
#include "presentation/popups/simple_popup_entity.h"
#include "presentation/popups/toaster_entity.h"
#include "hub_game_fixture.h"
#include "support/ui_scene.h"
#include "scenes/avatar_editor_scene.h"
#include "scenes/hub_scenes.h"

namespace {
namespace fs = std::filesystem;
using engine::GameObject;

class ProfileScreenTest : public test::HubGameTest {
 protected:
  // Null when the running scene has no object of this name. The tests use the result unchecked, so
  // call it only while the start page's scene is loaded.
  LoadProfileEntity* Screen() const {
    GameObject* o = GameObject::Find("ProfileScreen");
    return o ? o->GetComponent<LoadProfileEntity>() : nullptr;
  }
  // The selection list's entries, in screen order.
  std::vector<GameObject*> Entries() const {
    std::vector<GameObject*> entries;
    GameObject* list = Screen()->LoadProfileButtonContainer.Get();
    // A destroyed child can still hang in the container, so it is left out; counting it would make
    // a rebuilt list look as if it held duplicates.
    for (std::size_t i = 0; i < list->ChildCount(); ++i)
      if (!list->Child(i)->IsDestroyed()) entries.push_back(list->Child(i));
    return entries;
  }
  bool NamePopupShown() const { return Shown("NamePanel") != nullptr; }
  bool SelectionShown() const { return Shown("SelectProfileContainer") != nullptr; }
  std::string PlayerName() const {
    INamedDataPool* pool = CS::NamedDataPoolSvc();
    if (!pool->Exists(PlayerManager::PLAYER_NS)) return "<none>";
    return pool->Get<Player>(std::string(PlayerManager::PLAYER_NS))->Name.value_or("");
  }
  std::string ToastText() const {
    return Root::Instance()->Toaster->ToastText ? Root::Instance()->Toaster->ToastText->Text() : "";
  }
  // The assertion sits in a void helper, as gtest requires. If it fails, only the helper returns;
  // the test that called it runs on with the failure recorded.
  void OpenNamePopupFromStart() {
    Tap("Btn_Play");
    ASSERT_TRUE(StepUntil([this] { return NamePopupShown(); }));
    h.Step(1, 0.5f);  // the popup has faded in and focused its field
  }
  // Taps the name field and types `text` over what it held.
  void Retype(std::string_view text) {
    Tap("NameInput");
    // The field holds sixteen characters at most, so twenty backspaces empty it whatever was typed
    // before. The surplus ones meet an empty field.
    for (int i = 0; i < 20; ++i) engine::CurrentInput().FeedTextKey(engine::TextKey::Backspace);
    h.Step();
    // One char is one key here, so `text` must be plain ASCII; an umlaut would be cut into two
    // broken UTF-8 pieces.
    for (char c : text) Type(std::string_view(&c, 1));  // key by key, as typed
  }
  fs::path File(const std::string& name) const { return h.DataDir() / name; }
};

TEST_F(ProfileScreenTest, WithNoProfilePlayOpensTheNamePopupAndNeverTheList) {
  StartGame();
  ASSERT_NE(Shown("StartContainer"), nullptr);
  OpenNamePopupFromStart();
  EXPECT_FALSE(SelectionShown());
  EXPECT_TRUE(Screen()->EnterNamePopup->Input->IsFocused());
}

TEST_F(ProfileScreenTest, OneProfileIsListedAfterTheNewEntryAndLoadsOnPlay) {
  SeedProfiles({"Anna"});
  Tap("Btn_Play");
  // Waits for the blocker to go as well as for the list to appear, so that the taps below come
  // after the change of page is over.
  ASSERT_TRUE(StepUntil([this] { return SelectionShown() && !Screen()->Blocker->GetGameObject()->ActiveSelf(); }));
  const std::vector<GameObject*> entries = Entries();
  // One profile gives two entries, because the new-profile entry takes index 0. Profile n of the
  // seeded names is therefore entry n + 1, a shift the other tests use too.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->Name(), "NewProfileEntry") << "the new-profile entry stands first";
  auto* row = entries[1]->GetComponent<LoadProfileButtonEntity>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Data.Name.value_or(""), "Anna");
  EXPECT_NE(row->AvatarThumb->OverrideSprite(), nullptr) << "the row shows Anna's thumbnail";
  EXPECT_EQ(row->Leveltext->Text(), "1");
  // Nothing chosen yet: no play button, name or portrait.
  EXPECT_EQ(Shown("Btn_PlaySelected"), nullptr);
  EXPECT_EQ(Shown("NameBanner"), nullptr);
  EXPECT_EQ(Shown("CharacterImage"), nullptr);

  // Choosing a row only fills the name and portrait beside the list. The player is loaded by the
  // separate play button.
  TapObject(entries[1]->FindChild("Btn_Profile"));
  EXPECT_EQ(Screen()->NameTextField->Text(), "Anna");
  EXPECT_NE(Shown("CharacterImage"), nullptr);
  Tap("Btn_PlaySelected");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
  EXPECT_EQ(PlayerName(), "Anna");
}

TEST_F(ProfileScreenTest, EightProfilesAreListedInIndexOrderAndTheArrowsScrollTheList) {
  const std::vector<std::string> names = {"Anna", "Ben", "Cleo", "Dana", "Emil", "Finn", "Gina", "Hugo"};
  SeedProfiles(names);
  Tap("Btn_Play");
  ASSERT_TRUE(StepUntil([this] { return SelectionShown(); }));
  std::vector<GameObject*> entries = Entries();
  ASSERT_EQ(entries.size(), names.size() + 1);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(entries[i + 1]->GetComponent<LoadProfileButtonEntity>()->Data.Name.value_or(""), names[i]);

  engine::Scrollbar* bar = GameObject::Find("ListScrollbar")->GetComponent<engine::Scrollbar>();
  EXPECT_FLOAT_EQ(bar->Value(), 0.f);
  Tap("Btn_ListLeft");
  EXPECT_FLOAT_EQ(bar->Value(), 0.f) << "at the start already";
  // However far a single tap moves the list, the bar has to stand at exactly 1 after five taps: it
  // must reach the end and must not run past it.
  for (int i = 0; i < 5; ++i) Tap("Btn_ListRight");
  EXPECT_FLOAT_EQ(bar->Value(), 1.f) << "stops at the end";
  // The last profile, scrolled into sight, can be chosen by a tap.
  TapObject(entries.back()->FindChild("Btn_Profile"));
  EXPECT_EQ(Screen()->SelectedProfileID(), entries.back()->GetComponent<LoadProfileButtonEntity>()->Data.ID);

  // Back and in again: the list is built anew, without duplicates.
  Tap("Btn_Back");
  // The second visit starts only when the start page is back and unblocked; tapping play earlier
  // would mix the two page changes.
  ASSERT_TRUE(StepUntil([this] { return Shown("StartContainer") && !Screen()->Blocker->GetGameObject()->ActiveSelf(); }));
  Tap("Btn_Play");
  ASSERT_TRUE(StepUntil([this] { return SelectionShown(); }));
  EXPECT_EQ(Entries().size(), names.size() + 1);
  // -1 is the id for no selection. Hugo was chosen before going back, and that choice must not
  // carry over into the new list, where the play button would act on it.
  EXPECT_EQ(Screen()->SelectedProfileID(), -1);
}

// What a child sees: each profile's own face in the list, and the chosen
// one's portrait beside it.
TEST_F(ProfileScreenTest, TwoProfilesShowTheirOwnFacesAndTheChosenPortrait) {
  SeedProfiles({"Anna", "Ben"});
  Screenshot("profile_start");
  Tap("Btn_Play");
  ASSERT_TRUE(StepUntil([this] { return SelectionShown() && !Screen()->Blocker->GetGameObject()->ActiveSelf(); }));
  const std::vector<GameObject*> entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  TapObject(entries[1]->FindChild("Btn_Profile"));
  // The portrait appears as a result of the tap, so a further frame runs before the screen is
  // read.
  h.Step();
  // Samples the drawn frame at the middle of the object, so the check covers what is really on
  // screen and not just which sprite is assigned.
  auto pixelAt = [this](GameObject* o) {
    const engine::Vector2 c = Centre(o);
    auto frame = h.Renderer()->ReadScreen();
    return frame->GetPixel(static_cast<int>(c.x), static_cast<int>(c.y));
  };
  // Starts at 1 to pass over the new-profile entry, hence the i - 1 for the colour: entry 1 is
  // Anna with kSeedColors[0], entry 2 is Ben with kSeedColors[1].
  for (std::size_t i = 1; i < entries.size(); ++i)
    EXPECT_TRUE(test::Near(pixelAt(entries[i]->GetComponent<LoadProfileButtonEntity>()->AvatarThumb->GetGameObject()),
                           kSeedColors[i - 1]))
        << i;
  EXPECT_TRUE(test::Near(pixelAt(Screen()->CharacterImage->GetGameObject()), kSeedColors[0])) << "Anna's portrait";
  Screenshot("profile_two_profiles");
}

// Accepted names have 3 to 16 units. Too short shares its message with empty, so "Mi" with two
// units gets the empty-name key. Length alone does not decide: three spaces reach the minimum and
// are still refused as blank.
TEST(ProfileNameRule, LengthsCountUtf16UnitsAndBlankNamesAreEmpty) {
  struct Case {
    const char* name;
    // Empty when the name is accepted, otherwise the translation key of the message.
    std::string_view error;
  } cases[] = {
      {"", LoadProfileEntity::TR_ERROR_EMPTY_NAME},
      {"   ", LoadProfileEntity::TR_ERROR_EMPTY_NAME},
      {" \t  \t ", LoadProfileEntity::TR_ERROR_EMPTY_NAME},
      {"Mi", LoadProfileEntity::TR_ERROR_EMPTY_NAME},
      {"Mia", ""},
      {" Mi", ""},  // used as typed: three units, not blank
      {"ABCDEFGHIJKLMNOP", ""},
      {"ABCDEFGHIJKLMNOPQ", LoadProfileEntity::TR_ERROR_LONG_NAME},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6"
       "\xC3\xBC\xC3\x9F",
       ""},  // 16 umlauts: 32 bytes, 16 units
      {"\xF0\x9F\x90\xB4\xF0\x9F\x90\xB4", ""},  // two horses: four units
      {"\xF0\x9F\x90\xB4\xF0\x9F\x90\xB4\xF0\x9F\x90\xB4\xF0\x9F\x90\xB4\xF0\x9F\x90\xB4\xF0\x9F\x90\xB4\xF0\x9F\x90\xB4"
       "\xF0\x9F\x90\xB4"
       "A",
       LoadProfileEntity::TR_ERROR_LONG_NAME},  // eight horses and a letter: 17 units
  };
  for (const Case& c : cases) EXPECT_EQ(LoadProfileEntity::NameError(c.name), c.error) << '"' << c.name << '"';
}

// Typed into the name popup: refused names leave the popup open with a
// toast; a good one makes the profile and opens the avatar editor.
TEST_F(ProfileScreenTest, TypedNamesAreRefusedOrCreateTheProfileWithItsPortraits) {
  StartGame();
  OpenNamePopupFromStart();
  Screenshot("profile_name_popup");
  struct Refused {
    const char* typed;
    const char* toastKey;
  } refused[] = {{"", "lbl:error:empty:name"}, {"   ", "lbl:error:empty:name"}, {"Mi", "lbl:error:empty:name"}};
  engine::InputField* field = Screen()->EnterNamePopup->Input.Get();
  for (const Refused& r : refused) {
    Retype(r.typed);
    Tap("Btn_NameOk");
    EXPECT_EQ(ToastText(), CS::TR(r.toastKey)) << '"' << r.typed << '"';
    EXPECT_TRUE(NamePopupShown());
    // A refusal has to come before a save slot is taken; otherwise a rejected name would leave a
    // nameless profile in the list.
    EXPECT_TRUE(CS::SGM()->GetSlots().empty()) << '"' << r.typed << '"';
    h.Step(1, 3.f);  // the toast goes
  }
  // Seventeen letters: the field keeps sixteen and says why.
  Retype("ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(field->Text(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(ToastText(), CS::TR("lbl:error:long:name"));
  h.Step(1, 3.f);

  Retype("Mia");
  Tap("Btn_NameOk");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kAvatarEditorScene)));
  EXPECT_EQ(PlayerName(), "Mia");
  // The first profile gets index 0, which is the number in the three file names below. Both
  // portraits are there although nothing has been edited yet.
  ASSERT_EQ(CS::SGM()->GetSlots().size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(File("0_full.png")));
  EXPECT_TRUE(fs::is_regular_file(File("0_thumb.png")));
  EXPECT_TRUE(fs::is_regular_file(File("lumora_save_0.sav"))) << "the scene change saved the new profile";
}

// A save that went missing or bad after the list was read: an error popup,
// nothing installed, and the list still answers.
class LoadFaultTest : public ProfileScreenTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks the damage: true removes Anna's save, false replaces its content with text
// that cannot be parsed. Both must end in the same popup.
TEST_P(LoadFaultTest, AProfileWhoseSaveIsMissingOrUnreadableShowsAnErrorAndKeepsTheList) {
  const bool remove = GetParam();
  SeedProfiles({"Anna", "Ben"});
  Tap("Btn_Play");
  ASSERT_TRUE(StepUntil([this] { return SelectionShown(); }));
  // Index 0 is Anna, the first seeded name. When the file is overwritten, the temporary stream
  // closes at the end of its statement, so the bad text is on disk before the row is tapped.
  const fs::path save = File("lumora_save_0.sav");
  if (remove)
    fs::remove(save);
  else
    std::ofstream(save, std::ios::trunc) << "{ not a save";
  TapObject(Entries()[1]->FindChild("Btn_Profile"));
  Tap("Btn_PlaySelected");
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_EQ(OpenPopupText(), CS::TR("lbl:error:load:profile"));
  // A failed load must not leave a half-filled player in the pool, since later code takes an
  // existing entry for the player being played.
  EXPECT_EQ(PlayerName(), "<none>");
  TapPopupButton("Ok");
  h.Step(30);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), scenes::kFirstScene);
  // Still three: the new-profile entry, Anna and Ben. The entries are fetched afresh here because
  // the list may have been rebuilt after the error.
  ASSERT_EQ(Entries().size(), 3u);
  // Ben still loads.
  TapObject(Entries()[2]->FindChild("Btn_Profile"));
  Tap("Btn_PlaySelected");
  ASSERT_TRUE(WaitForScene(std::string(scenes::kMapScene)));
  EXPECT_EQ(PlayerName(), "Ben");
}

// Bool() yields false and then true, so the unreadable save runs first and the missing one second.
INSTANTIATE_TEST_SUITE_P(MissingOrUnreadable, LoadFaultTest, ::testing::Bool());

// The data folder's files, but one name whose removal (and renaming away)
// fails, as a file held open by another program would.
class StuckFileService : public TextFileServiceDefaultImpl {
 public:
  StuckFileService(const fs::path& folder, std::string stuck)
      : TextFileServiceDefaultImpl(nullptr, folder), _stuck(std::move(stuck)) {}
  // Reports failure without touching the file. The comparison is on the exact string passed in, so
  // the stuck name is given bare, without the folder.
  bool Delete(const std::string& fileName) override {
    return fileName == _stuck ? false : TextFileServiceDefaultImpl::Delete(fileName);
  }
  // Only the source name is refused, because moving the file away would be another way to make it
  // vanish. Renaming something else onto the stuck name still goes through.
  bool Rename(const std::string& fromName, const std::string& toName) override {
    return fromName == _stuck ? false : TextFileServiceDefaultImpl::Rename(fromName, toName);
  }

 private:
  std::string _stuck;
};

class DeleteProfilesTest : public ProfileScreenTest {
 protected:
  // Null unless the panel is on screen, since it goes through Shown. The helpers below use it
  // unchecked, so open the panel before calling them.
  DeleteProfileEntity* Deleter() const {
    GameObject* o = Shown("DeleteProfilesPanel");
    return o ? o->GetComponent<DeleteProfileEntity>() : nullptr;
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const auto& row : Deleter()->Buttons()) names.push_back(row->Data.Name.value_or(""));
    return names;
  }
  // Gives the button of the first row with that name, or null when there is no such row; names
  // within a test should therefore differ.
  GameObject* DeleteButtonOf(const std::string& name) const {
    for (const auto& row : Deleter()->Buttons())
      if (row->Data.Name.value_or("") == name) return row->GetGameObject()->FindChild("Btn_DeleteProfile");
    return nullptr;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(h.DataDir()))
      if (entry.path().extension() == ".png" || entry.path().extension() == ".sav")
        files.push_back(entry.path().filename().string());
    // Directory iteration has no defined order. Sorting makes the result comparable with a literal
    // list, which has to be written in the same order.
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_F(DeleteProfilesTest, OnlyAYesDeletesAndItTakesTheSaveAndBothPortraitsOfThatProfile) {
  SeedProfiles({"Anna", "Ben", "Cleo"});
  Tap("Btn_DeleteProfiles");
  ASSERT_NE(Deleter(), nullptr);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Anna", "Ben", "Cleo"})) << "no profile is being played";
  Screenshot("profile_delete");
  const std::vector<std::string> before = Files();

  TapObject(DeleteButtonOf("Ben"));
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_NE(OpenPopupText().find("Ben"), std::string::npos);
  TapPopupButton("No");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Anna", "Ben", "Cleo"}));
  EXPECT_EQ(Files(), before);

  TapObject(DeleteButtonOf("Ben"));
  TapPopupButton("Yes");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Anna", "Cleo"}));
  // Ben was index 1, so exactly the three files numbered 1 are gone. Cleo keeps index 2: the
  // profiles behind a deleted one are not renumbered.
  EXPECT_EQ(Files(), (std::vector<std::string>{"0_full.png", "0_thumb.png", "2_full.png", "2_thumb.png",
                                               "lumora_save_0.sav", "lumora_save_2.sav"}));
  EXPECT_FALSE(PopupOpen()) << "no error";
  // The start page counts only the profiles left.
  Tap("Btn_CloseDelete");
  Tap("Btn_Play");
  ASSERT_TRUE(StepUntil([this] { return SelectionShown(); }));
  EXPECT_EQ(Entries().size(), 3u);
}

// One stuck file with the state expected after the attempt. filesAfter must be sorted, as Files()
// returns it.
struct StuckCase {
  const char* stuck;
  std::vector<std::string> rowsAfter;
  std::vector<std::string> filesAfter;
};

class StuckFileTest : public DeleteProfilesTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckFileTest, AFileThatCannotBeRemovedIsReportedAsAFailure) {
  const StuckCase& c = GetParam();
  SeedProfiles({"Anna", "Ben"}, [&] {
    CS::AddService<ITextFileService>(std::make_shared<StuckFileService>(h.DataDir(), c.stuck));
  });
  Tap("Btn_DeleteProfiles");
  TapObject(DeleteButtonOf("Ben"));
  TapPopupButton("Yes");
  ASSERT_TRUE(StepUntil([this] { return PopupOpen(); }));
  EXPECT_EQ(OpenPopupText(), CS::TR("lbl:error:delete:profile"));
  EXPECT_EQ(RowNames(), c.rowsAfter);
  EXPECT_EQ(Files(), c.filesAfter);
}

// Together the two cases fix the order of deletion: the save goes first. If it cannot go, both
// portraits must still be there, because the profile remains listed. Once it has gone, a stuck
// thumbnail does not keep the full portrait from being removed.
INSTANTIATE_TEST_SUITE_P(
    SaveOrPortrait, StuckFileTest,
    ::testing::Values(
        // The save stays: the profile stays whole.
        StuckCase{"lumora_save_1.sav",
                  {"Anna", "Ben"},
                  {"0_full.png", "0_thumb.png", "1_full.png", "1_thumb.png", "lumora_save_0.sav", "lumora_save_1.sav"}},
        // The save went, a portrait stayed: gone from the list, and said so.
        StuckCase{"1_thumb.png", {"Anna"}, {"0_full.png", "0_thumb.png", "1_thumb.png", "lumora_save_0.sav"}}));

}  // namespace
