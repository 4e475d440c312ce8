#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "framework/compressor_default_impl.h"
#include "framework/cs.h"
#include "framework/date_time_default_impl.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/i_named_data_pool.h"
#include "framework/json_serializer_default_impl.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_default_impl.h"
#include "framework/record.h"
#include "framework/root.h"
#include "framework/text_file_service_default_impl.h"
#include "game_state/game_state_install.h"
#include "game_state/player.h"
#include "game_state/savegame_manager.h"
#include "support/headless_harness.h"
#include "support/player_tree.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kIndexKey = "Lumora.Savegame";
constexpr std::string_view kAsideKey = "Lumora.Savegame.Unreadable";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Creates every nested record of the tree, leaves at their defaults.
void CreateRecords(void* record, const RecordType& type) {
  for (const FieldInfo& field : type.Fields())
    if (field.Kind() == FieldKind::Record)
      CreateRecords(field.Value().RecordSlot.Create(field.Address(record)), *field.ChildType());
}

// Shaped like a freshly created profile: every record present except the
// current creature, boxes 4 to 10 and the creatures of boxes 1 to 3.
std::shared_ptr<Player> NewPlayerTree(const std::string& name) {
  auto player = std::make_shared<Player>();
  CreateRecords(player.get(), RecordTypeOf<Player>());
  player->Name = name;
  player->CurrentCreature = nullptr;
  auto& stable = *player->Stable;
  for (auto* box : {&stable.Box4, &stable.Box5, &stable.Box6, &stable.Box7, &stable.Box8, &stable.Box9, &stable.Box10})
    *box = nullptr;
  for (auto* box : {&stable.Box1, &stable.Box2, &stable.Box3}) (*box)->Creature = nullptr;
  stable.CurrentBox = -1;
  player->Progress->Level = 1;
  player->Clothes->Kleid1 = 2;
  auto& audio = *player->Settings->Audio;
  audio.MainVolume = audio.AtmoVolume = audio.InterfaceVolume = audio.DialogVolume = 1.f;
  audio.MusicVolume = 0.6f;
  return player;
}

// Stands in for the process being killed at one step: the `dieAt`-th change
// of the folder (Save, Replace, Rename or Delete, counted from 0) dies either
// before it is made (a Save leaves half its file, a Replace its complete
// temporary file, not yet renamed) or right after it. Nothing after that
// point runs.
class DyingTextFiles : public ITextFileService {
 public:
  enum class When { Before, After };
  explicit DyingTextFiles(ITextFileService& files, int dieAt = 0, When when = When::Before)
      : _files(files), _dieAt(dieAt), _when(when) {}
  struct Died : std::runtime_error {
    Died() : std::runtime_error("the process died here") {}
  };
  bool Exists(const std::string& name) override { return _files.Exists(name); }
  std::string Load(const std::string& name) override { return _files.Load(name); }
  std::vector<std::string> List() override { return _files.List(); }
  bool Save(const std::string& name, const std::string& content) override {
    return Change([&] { return _files.Save(name, content); },
                  [&] { _files.Save(name, content.substr(0, content.size() / 2)); });
  }
  bool Delete(const std::string& name) override {
    return Change([&] { return _files.Delete(name); }, [] {});
  }
  bool Replace(const std::string& name, const std::string& content) override {
    return Change([&] { return _files.Replace(name, content); }, [&] { _files.Replace(name + ".tmp", content); });
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return Change([&] { return _files.Rename(from, to); }, [] {});
  }

 private:
  template <class Act, class Partly>
  bool Change(Act act, Partly partly) {
    if (_changes++ != _dieAt) return act();
    if (_when == When::Before) {
      partly();
    } else {
      act();
    }
    throw Died();
  }

  ITextFileService& _files;
  int _dieAt;
  When _when;
  int _changes = 0;
};

// A manager on the stored preferences of a headless engine, over a data
// folder that has a parent the manager must never reach.
class SavegameTest : public ::testing::Test {
 protected:
  SavegameTest() : h(Options(root)) {
    CS::ResetForTests();
    logger.AddSink([this](const std::string& message) { messages.push_back(message); });
    Start();
  }
  ~SavegameTest() override {
    manager.reset();
    CS::ResetForTests();
  }

  static test::HeadlessHarness::Options Options(const test::TempDir& root) {
    test::HeadlessHarness::Options options;
    options.keepDataDir = true;
    options.dataDir = root.Path() / "data";
    fs::create_directories(options.dataDir);
    return options;
  }

  // A new manager, as at start-up, over the same engine.
  void Start(ITextFileService* textFiles = nullptr) {
    manager.reset();
    manager = std::make_unique<SavegameManager>(&serializer, &compressor, textFiles ? textFiles : files.get(), &clock,
                                                &logger);
  }
  // Ends the run (the engine writes its preferences) and starts a new one.
  void Restart() {
    manager.reset();
    h.Restart();
    Start();
  }
  // Ends the run as a kill does, without the engine's last write of the
  // preferences (a folder where its temporary file goes makes it fail), then
  // starts a new one. `beforeTheEnd` runs while the old engine still lives.
  void KillAndRestart(const std::function<void()>& beforeTheEnd = {}) {
    manager.reset();
    const fs::path blocker = h.DataDir() / "preferences.dat.tmp";
    fs::create_directory(blocker);
    if (beforeTheEnd) beforeTheEnd();
    h.Restart();
    fs::remove(blocker);
    Start();
  }
  // Starts over on an empty data folder.
  void StartEmpty() {
    manager.reset();
    Prefs().DeleteAll();
    ASSERT_TRUE(Prefs().Save());
    for (const auto& entry : fs::directory_iterator(h.DataDir()))
      if (entry.path().filename() != "preferences.dat") fs::remove_all(entry.path());
    Start();
  }

  bool Logged(std::string_view text) const {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
  std::vector<std::int32_t> SlotIds() const {
    std::vector<std::int32_t> ids;
    for (const SlotInfo& slot : manager->GetSlots()) ids.push_back(slot.ID);
    return ids;
  }
  // Every file of the data folder except the preferences, sorted.
  std::vector<std::string> SaveFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(h.DataDir()))
      if (entry.path().filename().string().starts_with("lumora_save_")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string SaveFileText(std::int32_t id) const { return ReadFile(h.DataDir() / SavegameManager::SavegameFileName(id)); }
  static engine::Preferences& Prefs() { return engine::StoredPreferences(); }

  // A profile created and saved once, as the profile screen and the scene change do it.
  std::int32_t AddSavedProfile(const std::string& name, std::int32_t level = 1) {
    const std::int32_t id = manager->Add().ID;
    auto player = NewPlayerTree(name);
    player->SavegameSlot = id;
    player->Progress->Level = level;
    EXPECT_TRUE(manager->Save(player, id));
    return id;
  }

  test::TempDir root;
  test::HeadlessHarness h;
  std::vector<std::string> messages;
  LoggerDefaultImpl logger;
  JSONSerializerDefaultImpl serializer{&logger};
  CompressorDefaultImpl compressor;
  // 2024-05-06 10:20:30 UTC in a zone two hours ahead.
  std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2024} / 5 / 6} + 10h + 20min + 30s;
  DateTimeDefaultImpl clock{TimeSource{[this] { return now; }, [](auto) { return std::chrono::seconds(2h); }}};
  std::unique_ptr<TextFileServiceDefaultImpl> files = std::make_unique<TextFileServiceDefaultImpl>(&logger, h.DataDir());
  std::unique_ptr<SavegameManager> manager;
};

// The pool keys other parts rely on, over a new profile and over the same
// profile read back from its save file: the file must bring back the absent
// records as absent and the present ones as present.
TEST_F(SavegameTest, KeyTableOfANewPlayerHoldsBeforeAndAfterItsSave) {
  const std::int32_t id = manager->Add().ID;
  auto fresh = NewPlayerTree("Mia");
  ASSERT_TRUE(manager->Save(fresh, id));
  Restart();
  const std::shared_ptr<Player> loaded = manager->Load(id);
  ASSERT_NE(loaded, nullptr);

  const ValueType* const creature = &ValueTypeOf<std::shared_ptr<Creature>>();
  const ValueType* const box = &ValueTypeOf<std::shared_ptr<StableBox>>();
  const ValueType* const int32 = &ValueTypeOf<std::int32_t>();
  struct Row {
    std::string_view key;
    const ValueType* type;  // nullptr: the key does not exist
  };
  const Row rows[] = {
      {"Game.Player.Name", &ValueTypeOf<std::string>()},
      {"Game.Player.SelectedItemID", int32},
      {"Game.Player.Stable.Box1.Creature", creature},  // bought and empty
      {"Game.Player.Stable.Box3", box},
      {"Game.Player.Stable.Box4", box},                // a field holding none
      {"Game.Player.Stable.Box9.Creature", nullptr},   // not bought
      {"Game.Player.CurrentCreature", creature},
      {"Game.Player.Clothes.Kleid1", int32},
      {"Game.Player.Clothes.Kleid11", nullptr},
      {"Game.Player.Settings.Audio.MusicVolume", &ValueTypeOf<float>()},
      {"Game.Player.PlayerStatistics.Places.Thronraum.Unlocked", int32},
  };
  for (const auto& [tree, player] : {std::pair{"new", fresh}, std::pair{"loaded", loaded}}) {
    SCOPED_TRACE(tree);
    HierarchicalSignalServiceDefaultImpl signals(&logger);
    NamedDataPoolDefaultImpl pool(&serializer, files.get(), &compressor, &signals, &logger);
    pool.Set<Player>(player, "Game.Player");
    for (const Row& row : rows) {
      EXPECT_EQ(pool.Exists(row.key), row.type != nullptr) << row.key;
      EXPECT_EQ(pool.GetType(row.key), row.type) << row.key;
    }
    EXPECT_EQ(pool.Get<Creature>("Game.Player.Stable.Box1.Creature"), nullptr);
    EXPECT_EQ(pool.Get<StableBox>("Game.Player.Stable.Box4"), nullptr);
    EXPECT_NE(pool.Get<StableBox>("Game.Player.Stable.Box3"), nullptr);
    EXPECT_EQ(pool.Get<std::int32_t>("Game.Player.Clothes.Kleid1"), 2);
    EXPECT_EQ(pool.Get<float>("Game.Player.Settings.Audio.MusicVolume"), 0.6f);
  }
}

TEST_F(SavegameTest, SaveAndLoadKeepEveryValueAndTheSharedCurrentCreature) {
  const std::int32_t id = manager->Add().ID;
  const std::shared_ptr<Player> player = test::FilledPlayerTree(0.1f, " \"\xc3\xa4\"");  // inexact floats, escaped text
  player->SavegameSlot = id;
  ASSERT_TRUE(manager->Save(player, id));
  Restart();

  const std::shared_ptr<Player> back = manager->Load(id);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(messages.empty()) << messages.front();
  test::ExpectSameTree(player.get(), back.get(), RecordTypeOf<Player>(), "Game.Player");
  ASSERT_NE(back->CurrentCreature, nullptr);
  EXPECT_EQ(back->CurrentCreature, back->Stable->Box3->Creature) << "one object, not an equal copy";

  const std::vector<SlotInfo> slots = manager->GetSlots();
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].Name, player->Name);
  EXPECT_EQ(slots[0].Level, player->Progress->Level);
  EXPECT_TRUE(slots[0].InUse);
}

// The index keeps the local wall-clock reading as if it were UTC seconds, and
// the profile list shows that wall-clock time again.
TEST_F(SavegameTest, SavedAtIsTheLocalWallClockInSeconds) {
  const SlotInfo added = manager->Add();
  EXPECT_EQ(added.SavedAt, DateTime::FromCalendar(2024, 5, 6, 12, 20, 30));
  EXPECT_EQ(added.Name, std::optional<std::string>("Neuer Spieler"));
  EXPECT_EQ(added.Level, 0);
  EXPECT_TRUE(added.InUse);

  now += 90min;
  auto player = NewPlayerTree("Mia");
  player->Progress->Level = 4;
  ASSERT_TRUE(manager->Save(player, added.ID));
  const auto local = std::chrono::sys_days{std::chrono::year{2024} / 5 / 6} + 13h + 50min + 30s;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count();
  EXPECT_EQ(Prefs().GetString(std::string(kIndexKey)),
            R"({"Slots":[{"ID":0,"PlayerName":"Mia","Level":4,"Filename":"lumora_save_0.sav","SavedAt":)" +
                std::to_string(seconds) + "}]}");
  ASSERT_EQ(manager->GetSlots().size(), 1u);
  EXPECT_EQ(manager->GetSlots()[0].SavedAt, DateTime::FromCalendar(2024, 5, 6, 13, 50, 30));
}

TEST_F(SavegameTest, DeletedIdsAreNotReusedAndOtherProfilesKeepTheirFiles) {
  for (const char* name : {"Ann", "Ben", "Cem"}) AddSavedProfile(name);
  ASSERT_TRUE(manager->Delete(1));
  const SlotInfo next = manager->Add();
  EXPECT_EQ(next.ID, 3);
  EXPECT_EQ(SlotIds(), (std::vector<std::int32_t>{0, 2, 3}));
  EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"lumora_save_0.sav", "lumora_save_2.sav"}));
  auto player = NewPlayerTree("Dan");
  ASSERT_TRUE(manager->Save(player, next.ID));
  EXPECT_TRUE(fs::exists(h.DataDir() / "lumora_save_3.sav"));
  EXPECT_EQ(manager->Load(2)->Name, std::optional<std::string>("Cem"));
}

TEST_F(SavegameTest, OnlyASavedProfileSurvivesARestart) {
  AddSavedProfile("Ann", 7);
  const SlotInfo unsaved = manager->Add();
  const std::vector<SlotInfo> before = manager->GetSlots();
  ASSERT_EQ(before.size(), 2u);
  EXPECT_TRUE(before[1].InUse);
  EXPECT_EQ(before[1].Level, 0);

  Restart();
  EXPECT_EQ(SlotIds(), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(manager->GetSlots()[0].Name, std::optional<std::string>("Ann"));
  EXPECT_EQ(manager->GetSlots()[0].Level, 7);
  ASSERT_NE(manager->Load(0), nullptr);
  EXPECT_EQ(manager->Load(0)->Name, std::optional<std::string>("Ann"));
  EXPECT_EQ(manager->Add().ID, unsaved.ID);
}

TEST_F(SavegameTest, TwoSavesLeaveOneFileWithTheSecondText) {
  const std::int32_t id = AddSavedProfile("Ann");
  auto second = NewPlayerTree("Ann");
  second->Progress->Gems = 345;
  ASSERT_TRUE(manager->Save(second, id));
  EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"lumora_save_0.sav"})) << "and no temporary file left";
  EXPECT_EQ(SaveFileText(id), serializer.Serialize(*second));
}

// The run ends inside the second save. Whatever was on disk before must load
// in the next run, and the next save must go through.
TEST_F(SavegameTest, ASaveInterruptedBeforeItsRenameLeavesThePreviousSaveLoadable) {
  const std::int32_t id = AddSavedProfile("Ann", 3);
  const std::string previous = SaveFileText(id);

  DyingTextFiles dying(*files);
  Start(&dying);
  auto newer = NewPlayerTree("Ann");
  newer->Progress->Level = 9;
  EXPECT_THROW(manager->Save(newer, id), DyingTextFiles::Died);
  Restart();

  EXPECT_EQ(SaveFileText(id), previous);
  const std::shared_ptr<Player> loaded = manager->Load(id);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Progress->Level, 3);
  EXPECT_EQ(manager->GetSlots()[0].Level, 3);

  ASSERT_TRUE(manager->Save(newer, id)) << "a stale temporary file is no obstacle";
  EXPECT_EQ(manager->Load(id)->Progress->Level, 9);
  EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"lumora_save_0.sav"}));
}

// Profiles whose index was lost still have their files: a new profile must
// not take their ids, and the unreadable text must survive the new index.
TEST_F(SavegameTest, AnUnreadableIndexGivesNoProfilesAndDestroysNothing) {
  const std::string texts[] = {
      R"({"Slots":[{"ID":0,"PlayerName":"Ann","Le)",  // cut short
      "null",
      "{}",  // no slot list at all
      R"({"Slots":null})",
      R"({"Slots":[null]})",
      R"({"Slots":"Ann"})",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    manager.reset();
    Prefs().DeleteAll();
    for (const std::string& name : SaveFiles()) fs::remove(h.DataDir() / name);
    WriteFile(h.DataDir() / "lumora_save_0.sav", "Ann's progress");
    WriteFile(h.DataDir() / "lumora_save_1.sav", "Ben's progress");
    Prefs().SetString(std::string(kIndexKey), text);
    messages.clear();
    Restart();

    EXPECT_TRUE(manager->GetSlots().empty());
    EXPECT_TRUE(Logged("SavegameManager: Unable to deserialize savegame info!!!!"));
    EXPECT_EQ(Prefs().GetString(std::string(kAsideKey)), text);

    const SlotInfo added = manager->Add();
    EXPECT_EQ(added.ID, 2);
    ASSERT_TRUE(manager->Save(NewPlayerTree("Cem"), added.ID));
    EXPECT_EQ(SaveFileText(0), "Ann's progress");
    EXPECT_EQ(SaveFileText(1), "Ben's progress");

    Restart();
    EXPECT_EQ(SlotIds(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(Prefs().GetString(std::string(kAsideKey)), text) << "kept through the new index";
    EXPECT_FALSE(Prefs().HasKey(std::string(kAsideKey) + ".2")) << "the same text is kept once";
  }
}

// The index lives in a user-writable file: the names in it are trusted for
// nothing.
TEST_F(SavegameTest, FileNamesFromATamperedIndexAreNeverOpenedOrDeleted) {
  const fs::path outside = root.Path() / "outside.sav";
  WriteFile(outside, "not ours");
  const std::string index = R"({"Slots":[)"
                            R"({"ID":0,"PlayerName":"A","Level":1,"Filename":"../outside.sav","SavedAt":0},)"
                            R"({"ID":1,"PlayerName":"B","Level":1,"Filename":"lumora_save_2.sav","SavedAt":0},)"
                            R"({"ID":2,"PlayerName":"C","Level":1,"Filename":"lumora_save_2.sav","SavedAt":0}]})";
  Prefs().SetString(std::string(kIndexKey), index);
  Start();
  const std::string cem = serializer.Serialize(*NewPlayerTree("Cem"));
  WriteFile(h.DataDir() / "lumora_save_2.sav", cem);

  EXPECT_EQ(manager->Load(0), nullptr);
  EXPECT_TRUE(Logged("SavegameManager: Savegame file ../outside.sav does not belong to slot 0, refused!!!"));
  EXPECT_EQ(manager->Load(1), nullptr) << "profile 2's record is not profile 1's";
  EXPECT_TRUE(manager->Delete(0));
  EXPECT_TRUE(manager->Delete(1));
  EXPECT_EQ(ReadFile(outside), "not ours");
  EXPECT_EQ(SaveFileText(2), cem);
  ASSERT_NE(manager->Load(2), nullptr);
  EXPECT_EQ(SlotIds(), (std::vector<std::int32_t>{2}));
}

TEST_F(SavegameTest, FailuresAreLoggedAndAnsweredAndChangeNothing) {
  const std::int32_t id = AddSavedProfile("Ann", 2);
  const std::string index = Prefs().GetString(std::string(kIndexKey));
  auto player = NewPlayerTree("Ann");
  player->Progress->Level = 8;

  struct Row {
    const char* what;
    std::function<bool()> act;  // true when the call reported success
    std::string message;
  };
  const Row rows[] = {
      {"save of no record", [&] { return manager->Save(nullptr, id); }, "SavegameManager: Unable to save empty player!!!"},
      {"save into an unknown slot", [&] { return manager->Save(player, 5); }, "SavegameManager: SlotID out of bounds!!!"},
      {"load of an unknown slot", [&] { return manager->Load(5) != nullptr; }, "SavegameManager: SlotID out of bounds!!!"},
      {"delete of an unknown slot", [&] { return manager->Delete(5); }, "SavegameManager: SlotID out of bounds!!!"},
      {"save whose file cannot be replaced",
       [&] {
         // A folder in the file's place: the rename over it fails.
         fs::rename(h.DataDir() / "lumora_save_0.sav", h.DataDir() / "kept");
         fs::create_directory(h.DataDir() / "lumora_save_0.sav");
         const bool saved = manager->Save(player, id);
         fs::remove(h.DataDir() / "lumora_save_0.sav");
         fs::rename(h.DataDir() / "kept", h.DataDir() / "lumora_save_0.sav");
         return saved;
       },
       "SavegameManager: Cannot save for lumora_save_0.sav"},
      {"load of a save file that is gone",
       [&] {
         fs::rename(h.DataDir() / "lumora_save_0.sav", h.DataDir() / "kept");
         const bool loaded = manager->Load(id) != nullptr;
         fs::rename(h.DataDir() / "kept", h.DataDir() / "lumora_save_0.sav");
         return loaded;
       },
       "SavegameManager: Savegame was empty: lumora_save_0.sav"},
      {"load of an unreadable save file",
       [&] {
         const std::string text = SaveFileText(id);
         WriteFile(h.DataDir() / "lumora_save_0.sav", "{\"Name\":");
         const bool loaded = manager->Load(id) != nullptr;
         WriteFile(h.DataDir() / "lumora_save_0.sav", text);
         return loaded;
       },
       "SavegameManager: unable to load lumora_save_0.sav"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    messages.clear();
    EXPECT_FALSE(row.act());
    EXPECT_TRUE(Logged(row.message)) << (messages.empty() ? "nothing logged" : messages.back());
    EXPECT_EQ(Prefs().GetString(std::string(kIndexKey)), index);
    EXPECT_EQ(manager->GetSlots().size(), 1u);
    EXPECT_EQ(manager->GetSlots()[0].Level, 2);
  }
  EXPECT_EQ(manager->Load(id)->Progress->Level, 2);
}

// Root's pause save, through the locator as the game starts it.
class PauseSaveTest : public ::testing::Test {
 protected:
  PauseSaveTest() {
    CS::ResetForTests();
    Root::ResetForTests();
    InstallGameState();
    engine::GameObject::Create("Root")->AddComponent<Root>();
    h.Step();
  }
  ~PauseSaveTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }
  test::HeadlessHarness h;
};

TEST_F(PauseSaveTest, PausingSavesTheLoadedProfileIntoItsOwnSlot) {
  SavegameManager* savegames = CS::SGM();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  ASSERT_NE(savegames, nullptr);
  ASSERT_NE(pool, nullptr);
  savegames->Add();
  const std::int32_t id = savegames->Add().ID;
  auto player = NewPlayerTree("Mia");
  player->SavegameSlot = id;
  player->Progress->Level = 6;
  pool->Set<Player>(player, "Game.Player");

  h.Engine().SendApplicationPause(true);
  const fs::path file = h.DataDir() / SavegameManager::SavegameFileName(id);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_FALSE(fs::exists(h.DataDir() / SavegameManager::SavegameFileName(0)));
  EXPECT_EQ(savegames->GetSlotForID(id)->Level, 6);
  EXPECT_EQ(savegames->GetSlotForID(id)->Name, std::optional<std::string>("Mia"));

  const std::string saved = ReadFile(file);
  pool->Set<std::int32_t>(99, "Game.Player.Progress.Gems");
  h.Engine().SendApplicationPause(false);
  EXPECT_EQ(ReadFile(file), saved) << "resuming saves nothing";
}

TEST_F(PauseSaveTest, PausingWithoutAProfileSavesNothing) {
  ASSERT_NE(CS::SGM(), nullptr);
  CS::SGM()->Add();
  h.Engine().SendApplicationPause(true);
  EXPECT_FALSE(fs::exists(h.DataDir() / SavegameManager::SavegameFileName(0)));
  EXPECT_FALSE(engine::StoredPreferences().HasKey(std::string(kIndexKey)));
}

// A run killed at each step of a delete and of a new profile's first save in
// turn. The next start shows the profiles as they were before the call or as
// the call left them, every listed profile loads, no file is left without a
// slot, and a further start changes nothing.
TEST_F(SavegameTest, AKillAtAnyStepOfADeleteOrAFirstSaveLeavesTheProfilesBeforeOrAfter) {
  const std::vector<std::string> names = {"Ann", "Ben", "Cem", "Dan"};
  struct Row {
    const char* what;
    std::function<void()> act;
    std::vector<std::int32_t> after;
  };
  const Row rows[] = {
      {"delete", [&] { manager->Delete(1); }, {0, 2}},
      {"delete of the newest", [&] { manager->Delete(2); }, {0, 1}},
      {"first save",
       [&] {
         const std::int32_t id = manager->Add().ID;
         auto player = NewPlayerTree(names[id]);
         player->SavegameSlot = id;
         manager->Save(player, id);
       },
       {0, 1, 2, 3}},
  };
  const std::vector<std::int32_t> before = {0, 1, 2};
  for (const Row& row : rows) {
    // Step by step until the call runs through without being killed.
    bool done = false;
    for (int step = 0; !done; ++step) {
      for (const auto when : {DyingTextFiles::When::Before, DyingTextFiles::When::After}) {
        SCOPED_TRACE(std::string(row.what) + ", killed " + (when == DyingTextFiles::When::Before ? "before" : "after") +
                     " change " + std::to_string(step));
        StartEmpty();
        for (std::size_t i = 0; i < before.size(); ++i) AddSavedProfile(names[i]);
        DyingTextFiles dying(*files, step, when);
        Start(&dying);
        bool killed = false;
        try {
          row.act();
        } catch (const DyingTextFiles::Died&) {
          killed = true;
        }
        done = done || !killed;
        KillAndRestart();

        const std::vector<std::int32_t> ids = SlotIds();
        EXPECT_TRUE(ids == before || ids == row.after) << ::testing::PrintToString(ids);
        if (!killed) {
          EXPECT_EQ(ids, row.after);
        }
        std::vector<std::string> expectedFiles;
        for (const SlotInfo& slot : manager->GetSlots()) {
          EXPECT_EQ(slot.Name, std::optional<std::string>(names[slot.ID]));
          const std::shared_ptr<Player> loaded = manager->Load(slot.ID);
          ASSERT_NE(loaded, nullptr) << "slot " << slot.ID;
          EXPECT_EQ(loaded->Name, std::optional<std::string>(names[slot.ID]));
          expectedFiles.push_back(SavegameManager::SavegameFileName(slot.ID));
        }
        std::vector<std::string> left = SaveFiles();
        std::erase_if(left, [](const std::string& name) { return name.ends_with(".tmp"); });
        EXPECT_EQ(left, expectedFiles) << "a file without its slot, or a renamed file left over";

        KillAndRestart();
        EXPECT_EQ(SlotIds(), ids) << "settled once and for all";
      }
    }
  }
}

// Preferences that could not be read are set aside and start empty: the
// profiles come back from their own save files, and a later loss keeps the
// first copy set aside.
TEST_F(SavegameTest, LostPreferencesListEveryProfileFromItsSaveFile) {
  const fs::path prefsFile = h.DataDir() / "preferences.dat";
  AddSavedProfile("Ann", 3);
  AddSavedProfile("Ben", 5);
  manager->Add();  // never saved: gone with any restart
  KillAndRestart([&] { WriteFile(prefsFile, "first damaged file"); });

  EXPECT_EQ(ReadFile(h.DataDir() / "preferences.dat.corrupt"), "first damaged file");
  const std::vector<SlotInfo> slots = manager->GetSlots();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].Name, std::optional<std::string>("Ann"));
  EXPECT_EQ(slots[0].Level, 3);
  EXPECT_EQ(slots[1].Name, std::optional<std::string>("Ben"));
  EXPECT_EQ(slots[1].Level, 5);
  EXPECT_TRUE(slots[1].InUse);
  EXPECT_TRUE(Logged("SavegameManager: Savegame file without slot listed again: lumora_save_1.sav"));
  ASSERT_NE(manager->Load(1), nullptr);
  EXPECT_EQ(manager->Load(1)->Progress->Level, 5);

  const SlotInfo added = manager->Add();
  EXPECT_EQ(added.ID, 2);
  ASSERT_TRUE(manager->Save(NewPlayerTree("Cem"), added.ID));
  KillAndRestart([&] { WriteFile(prefsFile, "second damaged file"); });
  EXPECT_EQ(ReadFile(h.DataDir() / "preferences.dat.corrupt"), "first damaged file");
  EXPECT_EQ(ReadFile(h.DataDir() / "preferences.dat.corrupt.2"), "second damaged file");
  EXPECT_EQ(SlotIds(), (std::vector<std::int32_t>{0, 1, 2}));
}

// The index of no profiles is an empty list, read back without complaint.
TEST_F(SavegameTest, TheIndexOfNoProfilesIsAnEmptyList) {
  AddSavedProfile("Ann");
  ASSERT_TRUE(manager->Delete(0));
  EXPECT_EQ(Prefs().GetString(std::string(kIndexKey)), R"({"Slots":[]})");
  messages.clear();
  Restart();
  EXPECT_TRUE(manager->GetSlots().empty());
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_FALSE(Prefs().HasKey(std::string(kAsideKey)));
}

// The preferences cannot be written: every call that stores the index
// reports failure, and the index (in the manager and in the preferences'
// memory, which the engine writes later) stays as it was.
TEST_F(SavegameTest, WhenTheIndexCannotBeStoredNothingChanges) {
  AddSavedProfile("Ann", 2);
  AddSavedProfile("Ben", 4);
  const std::int32_t fresh = manager->Add().ID;
  const std::string index = Prefs().GetString(std::string(kIndexKey));
  const std::string benText = SaveFileText(1);
  const auto levels = [this] {
    std::vector<std::int32_t> result;
    for (const SlotInfo& slot : manager->GetSlots()) result.push_back(slot.Level);
    return result;
  };
  const std::vector<std::int32_t> levelsBefore = levels();
  fs::create_directory(h.DataDir() / "preferences.dat.tmp");

  struct Row {
    const char* what;
    std::function<bool()> act;
  };
  const Row rows[] = {
      {"delete", [&] { return manager->Delete(1); }},
      {"save", [&] {
         auto player = NewPlayerTree("Ann");
         player->Progress->Level = 8;
         return manager->Save(player, 0);
       }},
      {"first save", [&] { return manager->Save(NewPlayerTree("Cem"), fresh); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    messages.clear();
    EXPECT_FALSE(row.act());
    EXPECT_TRUE(Logged("SavegameManager: Unable to store savegame info!!!!"));
    EXPECT_EQ(SlotIds(), (std::vector<std::int32_t>{0, 1, fresh}));
    EXPECT_EQ(levels(), levelsBefore);
    EXPECT_EQ(Prefs().GetString(std::string(kIndexKey)), index);
    EXPECT_EQ(SaveFileText(1), benText);
    EXPECT_FALSE(fs::exists(h.DataDir() / "lumora_save_1.sav.deleted"));
  }

  fs::remove(h.DataDir() / "preferences.dat.tmp");
  Restart();
  // Cem's file was written before the index failed: it is listed again.
  EXPECT_EQ(SlotIds(), (std::vector<std::int32_t>{0, 1, fresh}));
  EXPECT_EQ(manager->Load(1)->Name, std::optional<std::string>("Ben"));
}

TEST_F(SavegameTest, DuplicateIdsKeepTheFirstEntryAndNewIdsAreNeverNegative) {
  const auto slot = [](std::int32_t id, const char* name) {
    return R"({"ID":)" + std::to_string(id) + R"(,"PlayerName":")" + name + R"(","Level":1,"Filename":"lumora_save_)" +
           std::to_string(id) + R"(.sav","SavedAt":0})";
  };
  struct Row {
    const char* what;
    std::vector<std::string> slots;
    std::vector<std::int32_t> ids;
    std::vector<std::string> names;
    std::int32_t next;
  };
  const Row rows[] = {
      {"a duplicate", {slot(2, "A"), slot(0, "B"), slot(2, "C")}, {2, 0}, {"A", "B"}, 3},
      {"only negative ids", {slot(-5, "A"), slot(-3, "B")}, {-5, -3}, {"A", "B"}, 0},
      {"negative and positive ids", {slot(-5, "A"), slot(4, "B"), slot(-5, "C")}, {-5, 4}, {"A", "B"}, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    StartEmpty();
    std::string index = R"({"Slots":[)";
    for (std::size_t i = 0; i < row.slots.size(); ++i) index += (i ? "," : "") + row.slots[i];
    Prefs().SetString(std::string(kIndexKey), index + "]}");
    messages.clear();
    Start();
    EXPECT_EQ(SlotIds(), row.ids);
    for (std::size_t i = 0; i < row.names.size(); ++i)
      EXPECT_EQ(manager->GetSlots()[i].Name, std::optional<std::string>(row.names[i]));
    EXPECT_EQ(Logged("SavegameManager: Duplicate slot ID " + std::to_string(row.ids[0]) +
                     " in savegame info, entry dropped"),
              row.slots.size() != row.ids.size());
    EXPECT_EQ(manager->Add().ID, row.next);
  }
}

// Only regular files named as a slot id gives them are taken for save files.
TEST_F(SavegameTest, OnlyPlainSaveFileNamesAreListedAgain) {
  const std::string ann = serializer.Serialize(*NewPlayerTree("Ann"));
  WriteFile(h.DataDir() / "lumora_save_0.sav", ann);
  WriteFile(h.DataDir() / "lumora_save_07.sav", ann);
  WriteFile(h.DataDir() / "lumora_save_+8.sav", ann);
  WriteFile(h.DataDir() / "lumora_save_4.sav.tmp", ann);
  WriteFile(root.Path() / "elsewhere.sav", ann);
  fs::create_symlink(root.Path() / "elsewhere.sav", h.DataDir() / "lumora_save_5.sav");
  Start();
  EXPECT_EQ(SlotIds(), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(manager->Load(5), nullptr);
}

}  // namespace
