/*
 * Tests the sticker manager through the real service locator, from its catalogue to unlocking, the
 * stored list and random draws. A profile holds the unlocked ids as text such as "1:2"; loading
 * one puts it in the pool and then resets the managers, which makes the manager read that text
 * into its own list. Unlock tests compare snapshots of the whole player record before and after a
 * call, so an unexpected write fails as well as a missing one. Draw tests replace the random
 * source where they need repeatable or chosen indexes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/random.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/record.h"
#include "game_state/game_state_install.h"
#include "game_state/global_definitions.h"
#include "game_state/player.h"
#include "game_state/sticker_manager.h"
#include "support/headless_harness.h"

namespace {

using G = EStickerGroup;
using C = EStickerCategory;

// "1-3, 7" -> 1, 2, 3, 7: id lists written the way the album plan writes them.
std::vector<std::int32_t> Ids(std::string_view text) {
  // Traced with "1-3, 7": the comma at 3 ends the item "1-3", which gives 1, 2, 3; the next item
  // is " 7", whose blank std::stoi skips. Ids must not be negative, because a leading dash would
  // be taken for a range and leave std::stoi an empty string, which throws.
  std::vector<std::int32_t> ids;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string item(text.substr(pos, end - pos));
    const std::size_t dash = item.find('-');
    // Without a dash the position is npos, so substr takes the whole item and first and last are
    // the same id.
    const int first = std::stoi(item.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
    for (int id = first; id <= last; ++id) ids.push_back(id);
    pos = end + 1;
  }
  return ids;
}

// Builds the form the profile stores: 1, 2, 35 become "1:2:35" and an empty list becomes "". The
// separator is added only once there is text, so none stands at the start.
std::string Join(const std::vector<std::int32_t>& ids) {
  std::string text;
  for (std::int32_t id : ids) text += (text.empty() ? "" : ":") + std::to_string(id);
  return text;
}

// Every leaf of a record tree by pool key, so a test sees every value an
// operation changed, not only the ones it expects.
using Snapshot = std::map<std::string, std::string>;

// Walks the field descriptions and calls itself for nested records, extending the key by one name
// per level, for example Game.Player, then .Clothes, then .Haare10. The type must describe the
// object behind the untyped pointer, since nothing here checks it.
void Collect(const RecordType& type, const void* record, const std::string& prefix, Snapshot& out) {
  for (const FieldInfo& field : type.Fields()) {
    const std::string key = prefix + "." + std::string(field.Name());
    switch (field.Kind()) {
      case FieldKind::Int32:
        out[key] = std::to_string(*field.Get<std::int32_t>(record));
        break;
      case FieldKind::Float:
        // std::to_string writes six decimals, so two floats that differ by less than that can look
        // equal in a snapshot.
        out[key] = std::to_string(*field.Get<float>(record));
        break;
      case FieldKind::String:
        if (auto* s = field.Get<std::optional<std::string>>(record)) out[key] = s->value_or("<none>");
        break;
      case FieldKind::Record:
        // A null child adds no keys. If it is filled later, its leaves appear in Changes as new.
        if (RecordPtr child = field.GetRecord(record)) Collect(*child.Type(), child.Get(), key, out);
        break;
      default:
        break;
    }
  }
}

Snapshot Take(const Player& player) {
  Snapshot out;
  // The prefix equals the pool key under which LoadProfile stores the player, so expected changes
  // can be written as pool keys.
  Collect(RecordTypeOf<Player>(), &player, "Game.Player", out);
  return out;
}

// Key -> new value for every leaf that differs.
Snapshot Changes(const Snapshot& before, const Snapshot& after) {
  Snapshot changed;
  // Runs over the later snapshot only: a key missing from the earlier one counts as changed, while
  // a key that has vanished has no new value and is left out.
  for (const auto& [key, value] : after) {
    const auto old = before.find(key);
    if (old == before.end() || old->second != value) changed[key] = value;
  }
  return changed;
}

// The real locator with the game state installed and a profile loaded: every
// goods state 0, stickers "1:2", no search sticker, 0 minutes played.
class StickerManagerTest : public ::testing::Test {
 protected:
  // The order is fixed: the locator is emptied, the game state installed and the services filled
  // before the two pointers are fetched, and LoadProfile needs the pool. Both are plain pointers
  // into the locator, so they are not to be used after the destructor has reset it.
  StickerManagerTest() {
    CS::ResetForTests();
    InstallGameState();
    CS::FillServices();
    pool = CS::NamedDataPoolSvc();
    stm = CS::STM();
    LoadProfile("1:2");
  }
  ~StickerManagerTest() override { CS::ResetForTests(); }

  void LoadProfile(const std::string& stickers) {
    // A new player object per call means that goods, minutes and search sticker start over, so a
    // case in a loop is not affected by the one before it.
    player = std::make_shared<Player>();
    player->Progress = std::make_shared<PlayerProgress>();
    player->Progress->Level = 1;
    player->PlayerStatistics = std::make_shared<Statistics>();
    player->PlayerStatistics->StickerStatistics = stickers;
    player->Clothes = std::make_shared<AvatarItems>();
    player->CreatureItems = std::make_shared<::CreatureItems>();
    player->SearchSticker = -1;
    // Set has to come before ResetManagers: the manager reads its list from the profile that is in
    // the pool at the reset. `stm` stays in use afterwards, so the reset must not replace the
    // manager object.
    pool->Set<Player>(player, "Game.Player");
    CS::ResetManagers();
  }

  void UseGenerator(std::uint32_t seed) {
    rng = std::make_shared<engine::Random>(seed);
    // The lambda holds its own shared pointer, so the generator lives as long as the manager keeps
    // the function. A fixed seed makes every run draw the same sequence.
    stm->SetRandomRange([r = rng](std::int32_t min, std::int32_t max) { return r->Range(min, max); });
  }

  // The locked ids of a group, in catalogue order.
  std::vector<std::string> Locked(EStickerGroup group) {
    std::vector<std::string> ids;
    // Ids have gaps, so the scan covers every three-digit number and skips those without a row.
    // Counting upwards gives catalogue order because the catalogue is ascending.
    for (std::int32_t id = 0; id < 1000; ++id) {
      const Sticker* s = stm->GetSticker(id);
      if (s && s->Group == group && !stm->IsUnlocked(id)) ids.push_back(s->ExternalID);
    }
    return ids;
  }

  // Declared first, so the harness exists before the constructor body touches the locator and is
  // destroyed after the destructor body has reset it.
  test::HeadlessHarness h;
  INamedDataPool* pool = nullptr;
  StickerManager* stm = nullptr;
  std::shared_ptr<Player> player;
  std::shared_ptr<engine::Random> rng;
};

// ---- Catalogue ----

// The album plan: each sticker's group and section; the count is the row's
// size as the plan states it.
struct PlanRow {
  // Count repeats what Ids already implies, so that a slip in a range is caught: "3, 5-14, 19" has
  // to give 1 + 10 + 1 = 12.
  EStickerGroup Group;
  EStickerCategory Category;
  int Count;
  std::string_view Ids;
};
// A pair of group and category may appear in one row only, because the test compares the
// catalogue's total for the pair with that single row. The counts add up to 151.
const PlanRow kPlan[] = {
    {G::FROM_START, C::LUMORA, 2, "1-2"},
    {G::COURSE, C::BLUETEN_FOHLEN, 6, "20-25"},
    {G::COURSE, C::EINHOERNER_PEGASI, 3, "47, 87, 88"},
    {G::COURSE, C::ELFEN_ACCESSOIRES, 7, "91, 98, 101, 105, 108, 112, 125"},
    {G::COURSE, C::EINHORN_PEGASI_ACCESSOIRES, 7, "134, 142, 146, 155, 161, 169, 172"},
    {G::TASKS, C::LUMORA, 12, "3, 5-14, 19"},
    {G::TASKS, C::MAGISCHE_WESEN, 6, "39, 41, 51, 52, 71, 75"},
    {G::TASKS, C::EINHOERNER_PEGASI, 5, "42, 43, 48-50"},
    {G::TASKS, C::WELLGRUND, 4, "46, 68, 69, 74"},
    {G::TASKS, C::ELFEN, 8, "53-58, 60, 61"},
    {G::TASKS, C::MAGISCHE_BEGLEITER, 9, "59, 62-67, 70, 72"},
    {G::TASKS, C::ELFEN_ACCESSOIRES, 4, "102, 103, 109, 114"},
    {G::TASKS, C::MUSTER_FARBEN, 1, "177"},
    {G::LEVEL, C::LUMORA, 1, "4"},
    {G::LEVEL, C::EINHOERNER_PEGASI, 1, "44"},
    {G::LEVEL, C::WELLGRUND, 1, "73"},
    {G::LEVEL, C::ELFEN_ACCESSOIRES, 4, "92, 99, 121, 123"},
    {G::LEVEL, C::EINHORN_PEGASI_ACCESSOIRES, 9, "131, 137, 144, 150, 152, 153, 156, 163, 168"},
    {G::LOCATION, C::FRUECHTE_FOHLEN, 12, "26-37"},
    {G::LOCATION, C::MAGISCHE_WESEN, 4, "38, 40, 79, 80"},
    {G::LOCATION, C::EINHOERNER_PEGASI, 5, "45, 76-78, 86"},
    {G::LOCATION, C::WELLGRUND, 6, "81-85, 89"},
    {G::BUY, C::LUMORA, 4, "15-18"},
    {G::BUY, C::ELFEN_ACCESSOIRES, 9, "90, 95, 100, 107, 110, 115, 118, 126, 127"},
    {G::BUY, C::EINHORN_PEGASI_ACCESSOIRES, 12, "132, 136, 141, 147, 149, 154, 158, 160, 164, 165, 167, 171"},
    {G::BUY, C::MUSTER_FARBEN, 9, "178, 189, 190, 193, 196, 198-201"},
};

TEST_F(StickerManagerTest, CatalogueHoldsTheAlbumPlanInAscendingOrder) {
  const auto all = Ids(
      "1-92, 95, 98-103, 105, 107-110, 112, 114, 115, 118, 121, 123, 125-127, 131, 132, 134, 136, 137, 141, 142, "
      "144, 146, 147, 149, 150, 152-156, 158, 160, 161, 163-165, 167-169, 171, 172, 177, 178, 189, 190, 193, 196, "
      "198-201");
  ASSERT_EQ(all.size(), 151u);
  EXPECT_EQ(stm->GetTotalNumberOfStickers(), 151);

  // Unlocking everything writes the catalogue order out: exactly these ids, ascending.
  LoadProfile("");
  stm->DEBUG_UnlockStickers();
  EXPECT_EQ(stm->StickerStatistics(), Join(all));
  EXPECT_EQ(stm->GetUnlockCount(), 151);

  std::map<std::pair<G, C>, int> perSection;
  std::map<G, int> perGroup;
  // Counts the catalogue independently of the plan, so that a sticker in an unplanned group shows
  // in the totals even though no plan row asks for it.
  for (std::int32_t id : all) {
    const Sticker* s = stm->GetSticker(id);
    ASSERT_NE(s, nullptr) << id;
    ++perSection[{s->Group, s->Category}];
    ++perGroup[s->Group];
  }
  for (const PlanRow& row : kPlan) {
    SCOPED_TRACE(std::string(row.Ids));
    const auto ids = Ids(row.Ids);
    ASSERT_EQ(static_cast<int>(ids.size()), row.Count) << "plan row mistyped";
    EXPECT_EQ(perSection[std::pair(row.Group, row.Category)], row.Count);
    for (std::int32_t id : ids) {
      const Sticker* s = stm->GetSticker(id);
      ASSERT_NE(s, nullptr) << id;
      EXPECT_EQ(s->Group, row.Group) << id;
      EXPECT_EQ(s->Category, row.Category) << id;
      // Location stickers carry 15 in Data, all others 1.
      EXPECT_EQ(s->Data, row.Group == G::LOCATION ? 15 : 1) << id;
    }
  }
  const std::map<G, int> groupTotals = {{G::FROM_START, 2}, {G::COURSE, 23}, {G::TASKS, 49},
                                        {G::LEVEL, 16},     {G::LOCATION, 27}, {G::BUY, 34}};
  EXPECT_EQ(perGroup, groupTotals) << "no row of group NONE, none outside the six";

  // Covers both sides of the range and holes within it: 0 and -1 lie before the first id, 202
  // directly after the last, and 93, 94 and 176 between existing ids.
  for (std::int32_t gap : {0, -1, 93, 94, 202, 176}) EXPECT_EQ(stm->GetSticker(gap), nullptr) << gap;
}

TEST_F(StickerManagerTest, ExternalIdIsStickerAndThreeDigitsAndFindsTheSameRow) {
  for (std::int32_t id = 0; id < 1000; ++id) {
    const Sticker* s = stm->GetSticker(id);
    if (!s) continue;
    // "Sticker" plus three digits and the terminator take 11 characters, so 16 are enough for ids
    // up to 999.
    char expected[16];
    std::snprintf(expected, sizeof expected, "Sticker%03d", id);
    EXPECT_EQ(s->ExternalID, expected);
    EXPECT_EQ(s->InternalID, id);
    // Compares pointers, not contents: both lookups must lead to the same row.
    EXPECT_EQ(stm->GetSticker(s->ExternalID), s);
    EXPECT_EQ(stm->GetInternalID(s->ExternalID), id);
  }
  EXPECT_EQ(stm->GetSticker(7)->ExternalID, "Sticker007");
  EXPECT_EQ(stm->GetSticker(201)->ExternalID, "Sticker201");
  // The text key and the paths use the plain number, 35 and not the padded 035 of the external id.
  EXPECT_EQ(stm->GetSticker(35)->TitleKey(), "sticker:title:35");
  EXPECT_EQ(stm->GetSticker(35)->ImagePath(), "Art/Stickers/35");
  EXPECT_EQ(stm->GetSticker(35)->TemplatePath(), "Prefabs/Sticker/35");
}

TEST_F(StickerManagerTest, LevelStickersAreExactlyTheLevelTablesStickers) {
  // A multiset keeps repeats, so a sticker listed at two levels would give 17 entries against 16
  // in the group, where a plain set would hide it.
  std::multiset<std::int32_t> fromTable;
  for (const PlayerLevel& row : GlobalDefinitions::PLAYER_LEVEL) {
    // Rows whose StickerID is 0 or less name no sticker and are left out.
    if (row.StickerID > 0) fromTable.insert(row.StickerID);
  }
  std::multiset<std::int32_t> levelGroup;
  for (std::int32_t id = 0; id < 1000; ++id) {
    if (const Sticker* s = stm->GetSticker(id); s && s->Group == G::LEVEL) levelGroup.insert(id);
  }
  EXPECT_EQ(fromTable.size(), 16u) << "each level sticker is paid once";
  EXPECT_EQ(fromTable, levelGroup);
}

// Lookups by external id are exact; only Unlock ignores case.
TEST_F(StickerManagerTest, ExternalIdLookupsAreExact) {
  struct Case {
    std::string_view Id;
    bool Found;
  };
  // Sticker 35 is unlocked first, so a false IsUnlocked below is due to the spelling and not to a
  // locked sticker. "Sticker093" is well formed, but 93 is not in the catalogue; a failed lookup
  // gives -1 as its id.
  stm->Unlock(35);
  for (const Case& c : {Case{"Sticker035", true}, Case{"sticker035", false}, Case{"STICKER035", false},
                        Case{"", false}, Case{"Sticker35", false}, Case{"Sticker093", false}}) {
    SCOPED_TRACE(std::string(c.Id));
    EXPECT_EQ(stm->GetSticker(c.Id) != nullptr, c.Found);
    EXPECT_EQ(stm->IsUnlocked(c.Id), c.Found);
    EXPECT_EQ(stm->GetInternalID(c.Id), c.Found ? 35 : -1);
  }
}

TEST_F(StickerManagerTest, ConstructorRegistersTheAlbumPopupSignals) {
  for (std::string_view name : {StickerManager::SIG_OPEN_STICKER_POPUP, StickerManager::SIG_CLOSE_STICKER_POPUP}) {
    SCOPED_TRACE(std::string(name));
    // The callback is registered without registering the name first, so it is heard only if the
    // manager has already done that.
    int heard = 0;
    CS::NSSvc()->RegisterCallback(name, Callback::Make(&heard, 1, [&] { ++heard; }));
    CS::NSSvc()->Dispatch(name);
    EXPECT_EQ(heard, 1) << "a callback on an unregistered name would be dropped";
  }
}

// ---- Unlock ----

// Everything in the profile that one unlock changes, search sticker 35 and
// every goods state 0 beforehand.
TEST_F(StickerManagerTest, UnlockEffects) {
  using Id = std::variant<std::int32_t, std::string>;
  // Unlock holds either a number or an external id, and the kind decides which overload the test
  // calls. CountAfter is the size of the whole list, so one new sticker on top of "1:2" gives 3.
  struct Case {
    std::string_view Name;
    std::string Stored;
    Id Unlock;
    Snapshot Changed;
    int CountAfter;
  };
  const std::string stats = "Game.Player.PlayerStatistics.StickerStatistics";
  const std::string search = "Game.Player.SearchSticker";
  // Numbers and external ids differ when nothing matches: the number 93 still clears the search
  // sticker, while "Sticker093" and "" change nothing at all. An owned sticker is not added again,
  // yet its goods are still set to 2.
  const Case cases[] = {
      {"location sticker", "1:2", 35, {{stats, "1:2:35"}, {search, "-1"}}, 3},
      {"level sticker with an avatar good", "1:2", 99,
       {{stats, "1:2:99"}, {search, "-1"}, {"Game.Player.Clothes.Haare10", "2"}}, 3},
      {"level sticker with a creature good", "1:2", 131,
       {{stats, "1:2:131"}, {search, "-1"}, {"Game.Player.CreatureItems.Schweif4", "2"}}, 3},
      {"course sticker with a good", "1:2", 91, {{stats, "1:2:91"}, {search, "-1"}, {"Game.Player.Clothes.Haare3", "2"}},
       3},
      {"task sticker with two goods", "1:2", 177,
       {{stats, "1:2:177"},
        {search, "-1"},
        {"Game.Player.Clothes.FarbMuster4", "2"},
        {"Game.Player.CreatureItems.FarbMuster4", "2"}},
       3},
      {"buy sticker without goods", "1:2", 15, {{stats, "1:2:15"}, {search, "-1"}}, 3},
      {"already unlocked", "1:2", 1, {{search, "-1"}}, 2},
      {"already unlocked, goods given again", "1:2:99", 99, {{search, "-1"}, {"Game.Player.Clothes.Haare10", "2"}}, 3},
      {"not in the catalogue", "1:2", 93, {{search, "-1"}}, 2},
      {"first unlock of an empty album", "", 20, {{stats, "20"}, {search, "-1"}}, 1},
      {"external id", "1:2", std::string("Sticker099"),
       {{stats, "1:2:99"}, {search, "-1"}, {"Game.Player.Clothes.Haare10", "2"}}, 3},
      {"external id in lower case", "1:2", std::string("sticker035"), {{stats, "1:2:35"}, {search, "-1"}}, 3},
      {"empty external id", "1:2", std::string(""), {}, 2},
      {"unknown external id", "1:2", std::string("Sticker093"), {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name));
    LoadProfile(c.Stored);
    // Set to a real id so that clearing it to -1 shows as a change; a fresh profile already holds
    // -1.
    player->SearchSticker = 35;
    const Snapshot before = Take(*player);
    std::visit([&](const auto& id) { stm->Unlock(id); }, c.Unlock);
    EXPECT_EQ(Changes(before, Take(*player)), c.Changed);
    EXPECT_EQ(stm->GetUnlockCount(), c.CountAfter);
  }
}

// Each goods sticker owns exactly its goods, and together they hand over every
// good a new player lacks.
TEST_F(StickerManagerTest, GoodsTableGivesEachStickersGoods) {
  const std::pair<std::int32_t, std::vector<std::string>> goods[] = {
      {91, {"Clothes.Haare3"}},
      {92, {"Clothes.Haare4"}},
      {98, {"Clothes.Haare9"}},
      {99, {"Clothes.Haare10"}},
      {101, {"Clothes.Kopfschmuck2"}},
      {102, {"Clothes.Kopfschmuck3"}},
      {103, {"Clothes.Kopfschmuck4"}},
      {105, {"Clothes.Halsschmuck2"}},
      {108, {"Clothes.Halsschmuck4"}},
      {109, {"Clothes.Halsschmuck5"}},
      {112, {"Clothes.Knoechelschmuck3"}},
      {114, {"Clothes.Kleid3"}},
      {121, {"Clothes.Kleid9"}},
      {123, {"Clothes.Fluegel1"}},
      {125, {"Clothes.Fluegel3"}},
      {131, {"CreatureItems.Schweif4"}},
      {134, {"CreatureItems.Schweif7"}},
      {137, {"CreatureItems.Schweif10"}},
      {142, {"CreatureItems.Maehne5"}},
      {144, {"CreatureItems.Maehne7"}},
      {146, {"CreatureItems.Maehne9"}},
      {150, {"CreatureItems.Horn3"}},
      {152, {"CreatureItems.Fluegel1"}},
      {153, {"CreatureItems.Fluegel3"}},
      {155, {"CreatureItems.Fluegel2"}},
      {156, {"CreatureItems.FlankenTattooLand1"}},
      {161, {"CreatureItems.FlankenTattooWasser3"}},
      {163, {"CreatureItems.FlankenTattooLuft2"}},
      {168, {"CreatureItems.Kopfschmuck4"}},
      {169, {"CreatureItems.Kopfschmuck5"}},
      {172, {"CreatureItems.Fesselschmuck3"}},
      {177, {"Clothes.FarbMuster4", "CreatureItems.FarbMuster4"}},
  };
  // All unlocks run on one player, so each pass takes its own snapshot and sees only its own
  // sticker's goods. The states pile up for the check of the whole set below.
  for (const auto& [id, keys] : goods) {
    SCOPED_TRACE(id);
    const Snapshot before = Take(*player);
    stm->Unlock(id);
    Snapshot changed = Changes(before, Take(*player));
    changed.erase("Game.Player.PlayerStatistics.StickerStatistics");
    changed.erase("Game.Player.SearchSticker");  // -1 already
    Snapshot expected;
    for (const std::string& key : keys) expected["Game.Player." + key] = "2";
    EXPECT_EQ(changed, expected);
  }

  // What a new player has at 0 because stickers bring it.
  std::set<std::string> owned;
  // Goods start at 0 in a loaded profile, so a 2 under the two prefixes was written by the unlocks
  // above. The prefix test keeps other leaves that happen to hold 2 out of the set.
  for (const auto& [key, value] : Take(*player)) {
    if (value == "2" && (key.starts_with("Game.Player.Clothes.") || key.starts_with("Game.Player.CreatureItems.")))
      owned.insert(key.substr(std::string_view("Game.Player.").size()));
  }
  const std::set<std::string> lacking = {
      "Clothes.Haare3", "Clothes.Haare4", "Clothes.Haare9", "Clothes.Haare10", "Clothes.Fluegel1", "Clothes.Fluegel3",
      "Clothes.Kopfschmuck2", "Clothes.Kopfschmuck3", "Clothes.Kopfschmuck4", "Clothes.Knoechelschmuck3",
      "Clothes.Halsschmuck2", "Clothes.Halsschmuck4", "Clothes.Halsschmuck5", "Clothes.Kleid3", "Clothes.Kleid9",
      "Clothes.FarbMuster4", "CreatureItems.FlankenTattooLand1", "CreatureItems.FlankenTattooLuft2",
      "CreatureItems.FlankenTattooWasser3", "CreatureItems.Schweif4", "CreatureItems.Schweif7",
      "CreatureItems.Schweif10", "CreatureItems.Maehne5", "CreatureItems.Maehne7", "CreatureItems.Maehne9",
      "CreatureItems.Horn3", "CreatureItems.Fluegel1", "CreatureItems.Fluegel2", "CreatureItems.Fluegel3",
      "CreatureItems.Kopfschmuck4", "CreatureItems.Kopfschmuck5", "CreatureItems.Fesselschmuck3",
      "CreatureItems.FarbMuster4"};
  // Set equality works both ways: a good that no sticker brings and a good brought but not listed
  // both fail. The 32 stickers bring 33 goods, as 177 has two.
  EXPECT_EQ(owned, lacking);
}

TEST_F(StickerManagerTest, GoodsWriteSignalsTheirKeys) {
  int heard = 0;
  // Sticker 177 also writes a good under Clothes, but only the CreatureItems key is listened to,
  // so one signal is expected.
  CS::NSSvc()->RegisterCallback("data.Game.Player.CreatureItems.FarbMuster4", Callback::Make(&heard, 1, [&] { ++heard; }));
  stm->Unlock(177);
  EXPECT_EQ(heard, 1);
}

// ---- Stored list ----

// The list is only visible through the count, IsUnlocked and the string the
// next new unlock writes, which is the whole list.
TEST_F(StickerManagerTest, ResetReadsEveryNumberOfTheStoredString) {
  struct Case {
    std::string Stored;
    int Count;
    std::string AfterUnlocking35;
  };
  // Blanks, a plus sign and leading zeros are accepted, so " 7 " and "007" both become 7. Hex,
  // fractions, empty pieces and 2147483648, one above the 32-bit maximum, are dropped. The count
  // includes repeats and numbers such as -3 that are no sticker.
  const Case cases[] = {
      {"1:1:x:2", 3, "1:1:2:35"},  // repeats stay, non-numbers go
      {"", 0, "35"},
      {"1:2:35", 3, "1:2:35"},
      {" 7 :+8:-3:007", 4, "7:8:-3:7:35"},
      {"2147483647:-2147483648:2147483648:0x10:1.5::", 2, "2147483647:-2147483648:35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    LoadProfile(c.Stored);
    EXPECT_EQ(stm->GetUnlockCount(), c.Count);
    EXPECT_EQ(stm->GetUnlockedNumberOfStickers(), c.Count);
    // For "1:2:35" this is no new unlock, so the stored string stays as it was.
    stm->Unlock(35);
    EXPECT_EQ(stm->StickerStatistics(), c.AfterUnlocking35);
  }
}

TEST_F(StickerManagerTest, TheListFollowsTheLoadedProfile) {
  LoadProfile("1:2:35");
  EXPECT_TRUE(stm->IsUnlocked(35));
  LoadProfile("1:2");
  // Shows that a reset replaces the list: 35 would survive if the new profile were merged into the
  // old one.
  EXPECT_FALSE(stm->IsUnlocked(35));
  EXPECT_TRUE(stm->IsUnlocked(2));
}

// A manager that never saw a Reset still keeps what the profile holds.
TEST_F(StickerManagerTest, UnlockBeforeAnyResetKeepsTheStoredStickers) {
  // Built directly on the same services, after the last reset, so its list is still empty although
  // the profile holds "1:2". Unlock has to read the stored text first, or it would write "35" and
  // lose 1 and 2.
  StickerManager fresh(CS::LogSvc(), pool, CS::JSONSvc(), CS::NSSvc());
  EXPECT_EQ(fresh.GetUnlockCount(), 0);
  fresh.Unlock(35);
  EXPECT_EQ(fresh.StickerStatistics(), "1:2:35");
}

TEST_F(StickerManagerTest, UnlockWithoutAProfileWritesNothing) {
  std::vector<std::string> log;
  static_cast<LoggerDefaultImpl*>(CS::LogSvc())->AddSink([&](const std::string& m) { log.push_back(m); });
  pool->Set<Player>(nullptr, "Game.Player");
  // Sticker 99 brings a good, so a write that went ahead without a player would show at the goods
  // key as well as at the search key.
  stm->Unlock(99);
  EXPECT_FALSE(pool->Exists("Game.Player.SearchSticker"));
  EXPECT_FALSE(pool->Exists("Game.Player.Clothes.Haare10"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "StickerManager - no profile loaded, sticker 99 not unlocked");
}

// ---- Draw ----

TEST_F(StickerManagerTest, DrawGivesOnlyLockedStickersOfTheGroupAndEachOfThem) {
  UseGenerator(20240611);
  stm->Unlock(20);
  stm->Unlock(134);
  stm->Unlock(15);
  // Level 5 and 15 minutes meet the conditions of the level and location groups, so an empty draw
  // can only mean that nothing is locked.
  player->Progress->Level = 5;
  player->PlayerStatistics->PlaytimeInMinutes = 15;
  for (G group : {G::FROM_START, G::COURSE, G::TASKS, G::LEVEL, G::LOCATION, G::BUY}) {
    SCOPED_TRACE(static_cast<int>(group));
    const auto locked = Locked(group);
    const std::set<std::string> expected(locked.begin(), locked.end());
    const std::string before = stm->StickerStatistics();
    std::set<std::string> drawn;
    // The largest group has 49 locked stickers; the chance that 2000 even draws miss a given one
    // is (48/49)^2000, about e^-41. The location group also shows that a draw does not start its
    // waiting time again, or later draws would return "".
    for (int i = 0; i < 2000; ++i) drawn.insert(stm->GetRandomAvailableSticker(group));
    EXPECT_EQ(drawn, expected.empty() ? std::set<std::string>{""} : expected);
    EXPECT_EQ(stm->StickerStatistics(), before) << "a draw unlocks nothing";
  }
  EXPECT_EQ(stm->GetRandomAvailableSticker(G::FROM_START), "") << "both owned from the start";
}

TEST_F(StickerManagerTest, DrawPicksByIndexInCatalogueOrder) {
  std::vector<std::pair<std::int32_t, std::int32_t>> asked;
  std::int32_t answer = 0;
  // Records the requested range and returns a chosen index, so the test decides which sticker is
  // drawn.
  stm->SetRandomRange([&](std::int32_t min, std::int32_t max) {
    asked.emplace_back(min, max);
    return answer;
  });
  // One of the 34 buy stickers is now owned, leaving 33: index 0 is then 16, the next locked one,
  // and index 32 the last, 201.
  stm->Unlock(15);
  EXPECT_EQ(stm->GetRandomAvailableSticker(G::BUY), "Sticker016");
  answer = 32;
  EXPECT_EQ(stm->GetRandomAvailableSticker(G::BUY), "Sticker201");
  const std::vector<std::pair<std::int32_t, std::int32_t>> ranges = {{0, 33}, {0, 33}};
  EXPECT_EQ(asked, ranges) << "the 33 locked buy stickers, upper bound exclusive";

  answer = 33;  // a generator past its range draws nothing rather than reading past the list
  EXPECT_EQ(stm->GetRandomAvailableSticker(G::BUY), "");
  answer = -1;
  EXPECT_EQ(stm->GetRandomAvailableSticker(G::BUY), "");
}

TEST_F(StickerManagerTest, DrawConditionsOfLevelAndLocation) {
  struct Case {
    std::string_view Name;
    G Group;
    std::int32_t Level;
    std::int32_t Playtime;
    std::int32_t StickerTime;
    bool Draws;
  };
  // The wait is minutes played minus sticker time and has to reach 15: 114 - 100 = 14 fails, 115 -
  // 100 = 15 passes. In the wrap case INT32_MIN + 5 lies 15 steps after INT32_MAX - 9 when
  // counting in 32 bits, so it draws.
  const Case cases[] = {
      {"level 1 draws", G::LEVEL, 1, 0, 0, true},
      {"level 0 draws nothing", G::LEVEL, 0, 0, 0, false},
      {"new player, 14 minutes", G::LOCATION, 1, 14, 0, false},
      {"new player, exactly 15 minutes", G::LOCATION, 1, 15, 0, true},
      {"14 minutes since the last draw", G::LOCATION, 1, 114, 100, false},
      {"15 minutes since the last draw", G::LOCATION, 1, 115, 100, true},
      {"time difference wraps at 32 bits", G::LOCATION, 1, INT32_MIN + 5, INT32_MAX - 9, true},
      {"NONE never draws", G::NONE, 100, 1000, 0, false},
      {"a value past the groups never draws", static_cast<G>(7), 100, 1000, 0, false},
  };
  UseGenerator(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name));
    player->Progress->Level = c.Level;
    player->PlayerStatistics->PlaytimeInMinutes = c.Playtime;
    stm->SetStickerTime(c.StickerTime);
    EXPECT_EQ(!stm->GetRandomAvailableSticker(c.Group).empty(), c.Draws);
  }
}

TEST_F(StickerManagerTest, DrawOfACompleteAlbumGivesNothing) {
  UseGenerator(9);
  // High level and playtime rule out the draw conditions as the reason for an empty result,
  // leaving only the complete album.
  player->Progress->Level = 100;
  player->PlayerStatistics->PlaytimeInMinutes = 1000;
  stm->DEBUG_UnlockStickers();
  // Runs past the real groups up to 7, the value the condition test uses as outside them.
  for (int group = 0; group <= 7; ++group) {
    EXPECT_EQ(stm->GetRandomAvailableSticker(static_cast<G>(group)), "") << group;
  }
}

// Without an injected generator the draw uses the engine's, which the harness seeds.
TEST_F(StickerManagerTest, DrawUsesTheEnginesGeneratorByDefault) {
  const auto locked = Locked(G::TASKS);
  const std::set<std::string> expected(locked.begin(), locked.end());
  std::set<std::string> drawn;
  for (int i = 0; i < 500; ++i) drawn.insert(stm->GetRandomAvailableSticker(G::TASKS));
  // The seed is set elsewhere, so no particular ids are expected: more than one distinct result
  // shows that the draw varies, and each must be a locked task sticker.
  EXPECT_GT(drawn.size(), 1u);
  for (const std::string& id : drawn) EXPECT_TRUE(expected.contains(id)) << id;
}

}  // namespace
