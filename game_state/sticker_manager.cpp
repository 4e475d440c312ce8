/*
 * Turns a static album plan into a sorted catalogue and keeps the list of unlocked ids in step
 * with one ':'-joined string in the pool. The constructor builds the tables once. Reset parses the
 * stored string into _Data; Unlock appends to _Data, writes the string back, marks goods as owned
 * and ends the location search. Queries and draws filter by _Data alone, so Reset has to follow a
 * profile change or they answer for the previous profile. Unlock loads the list by itself, but
 * only before the first Reset.
 */
#include "game_state/sticker_manager.h"

#include "framework/ascii.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "creatures/e_goods_state.h"
#include "game_state/global_definitions.h"

namespace {

using G = EStickerGroup;
using C = EStickerCategory;

// An inclusive run of internal ids; a single id is a run of one.
struct IdRun {
  // Implicit, so a block lists single ids and runs side by side.
  IdRun(std::int32_t id) : First(id), Last(id) {}
  // Both ends belong to the run, so first must not exceed last; a reversed run would add no rows.
  IdRun(std::int32_t first, std::int32_t last) : First(first), Last(last) {}
  std::int32_t First;
  std::int32_t Last;
};

// All ids that share one group and one album section; BuildCatalogue expands the runs to one row
// per id.
struct CatalogueBlock {
  EStickerGroup Group;
  EStickerCategory Category;
  std::vector<IdRun> Ids;
};

// The album plan by group and section; rows are inserted sorted by id.
const std::vector<CatalogueBlock>& CatalogueBlocks() {
  // The braces matter: {{20, 25}} is one run of six ids, while {20, 25} would be the two single
  // ids 20 and 25. The order of blocks is free, since the rows are sorted later.
  static const std::vector<CatalogueBlock> blocks = {
      {G::FROM_START, C::LUMORA, {{1, 2}}},

      {G::COURSE, C::BLUETEN_FOHLEN, {{20, 25}}},
      {G::COURSE, C::EINHOERNER_PEGASI, {47, 87, 88}},
      {G::COURSE, C::ELFEN_ACCESSOIRES, {91, 98, 101, 105, 108, 112, 125}},
      {G::COURSE, C::EINHORN_PEGASI_ACCESSOIRES, {134, 142, 146, 155, 161, 169, 172}},

      {G::TASKS, C::LUMORA, {3, {5, 14}, 19}},
      {G::TASKS, C::MAGISCHE_WESEN, {39, 41, 51, 52, 71, 75}},
      {G::TASKS, C::EINHOERNER_PEGASI, {42, 43, {48, 50}}},
      {G::TASKS, C::WELLGRUND, {46, 68, 69, 74}},
      {G::TASKS, C::ELFEN, {{53, 58}, 60, 61}},
      {G::TASKS, C::MAGISCHE_BEGLEITER, {59, {62, 67}, 70, 72}},
      {G::TASKS, C::ELFEN_ACCESSOIRES, {102, 103, 109, 114}},
      {G::TASKS, C::MUSTER_FARBEN, {177}},

      {G::LEVEL, C::LUMORA, {4}},
      {G::LEVEL, C::EINHOERNER_PEGASI, {44}},
      {G::LEVEL, C::WELLGRUND, {73}},
      {G::LEVEL, C::ELFEN_ACCESSOIRES, {92, 99, 121, 123}},
      {G::LEVEL, C::EINHORN_PEGASI_ACCESSOIRES, {131, 137, 144, 150, 152, 153, 156, 163, 168}},

      {G::LOCATION, C::FRUECHTE_FOHLEN, {{26, 37}}},
      {G::LOCATION, C::MAGISCHE_WESEN, {38, 40, 79, 80}},
      {G::LOCATION, C::EINHOERNER_PEGASI, {45, {76, 78}, 86}},
      {G::LOCATION, C::WELLGRUND, {{81, 85}, 89}},

      {G::BUY, C::LUMORA, {{15, 18}}},
      {G::BUY, C::ELFEN_ACCESSOIRES, {90, 95, 100, 107, 110, 115, 118, 126, 127}},
      {G::BUY, C::EINHORN_PEGASI_ACCESSOIRES, {132, 136, 141, 147, 149, 154, 158, 160, 164, 165, 167, 171}},
      {G::BUY, C::MUSTER_FARBEN, {178, 189, 190, 193, 196, {198, 201}}},
  };
  return blocks;
}

// A location sticker waits this many play-time minutes after the last
// search-sticker draw; every other row carries 1.
constexpr std::int32_t kLocationWaitMinutes = 15;

// The goods a sticker hands over, set to owned on unlock.
constexpr std::pair<std::int32_t, std::string_view> kGoods[] = {
    {91, "Game.Player.Clothes.Haare3"},
    {92, "Game.Player.Clothes.Haare4"},
    {98, "Game.Player.Clothes.Haare9"},
    {99, "Game.Player.Clothes.Haare10"},
    {101, "Game.Player.Clothes.Kopfschmuck2"},
    {102, "Game.Player.Clothes.Kopfschmuck3"},
    {103, "Game.Player.Clothes.Kopfschmuck4"},
    {105, "Game.Player.Clothes.Halsschmuck2"},
    {108, "Game.Player.Clothes.Halsschmuck4"},
    {109, "Game.Player.Clothes.Halsschmuck5"},
    {112, "Game.Player.Clothes.Knoechelschmuck3"},
    {114, "Game.Player.Clothes.Kleid3"},
    {121, "Game.Player.Clothes.Kleid9"},
    {123, "Game.Player.Clothes.Fluegel1"},
    {125, "Game.Player.Clothes.Fluegel3"},
    {131, "Game.Player.CreatureItems.Schweif4"},
    {134, "Game.Player.CreatureItems.Schweif7"},
    {137, "Game.Player.CreatureItems.Schweif10"},
    {142, "Game.Player.CreatureItems.Maehne5"},
    {144, "Game.Player.CreatureItems.Maehne7"},
    {146, "Game.Player.CreatureItems.Maehne9"},
    {150, "Game.Player.CreatureItems.Horn3"},
    {152, "Game.Player.CreatureItems.Fluegel1"},
    {153, "Game.Player.CreatureItems.Fluegel3"},
    {155, "Game.Player.CreatureItems.Fluegel2"},
    {156, "Game.Player.CreatureItems.FlankenTattooLand1"},
    {161, "Game.Player.CreatureItems.FlankenTattooWasser3"},
    {163, "Game.Player.CreatureItems.FlankenTattooLuft2"},
    {168, "Game.Player.CreatureItems.Kopfschmuck4"},
    {169, "Game.Player.CreatureItems.Kopfschmuck5"},
    {172, "Game.Player.CreatureItems.Fesselschmuck3"},
    {177, "Game.Player.Clothes.FarbMuster4:Game.Player.CreatureItems.FarbMuster4"},
};

// The parts of `text` between ':' separators, empty parts included.
std::vector<std::string_view> SplitAtColon(std::string_view text) {
  // The parts are views into the caller's text, which must outlive them. "12::7" gives "12", ""
  // and "7"; an empty text gives one empty part, not none.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(':', start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    // After a trailing ':' this equals the text's length, which find and substr both accept, so
    // one last empty part is added.
    start = end + 1;
  }
}

// The range from tab to carriage return also covers newline, vertical tab and form feed. Written
// out by hand, it does not depend on the locale.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal 32-bit number, optionally signed and surrounded by white space;
// anything else (empty, other characters, out of range) is none.
std::optional<std::int32_t> ParseInt32(std::string_view part) {
  while (!part.empty() && IsNumberSpace(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsNumberSpace(part.back())) part.remove_suffix(1);
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  // Reached with nothing left for blank text and for a lone sign. "- 5" passes here but fails in
  // the loop, because the space is not a digit.
  if (part.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so the 64-bit sum cannot overflow however long the text is. The
    // limit is 2147483648, one above the largest int32, because "-2147483648" is a valid number.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Only 2147483648 without a minus sign is still caught here.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}


// The inverse of the parsing in Reset: {3, 20} becomes "3:20", and an empty list becomes an empty
// string.
std::string JoinIds(const std::vector<std::int32_t>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += ':';
    text += std::to_string(ids[i]);
  }
  return text;
}

}  // namespace

// ---- StickerMapping ----

void StickerManager::StickerMapping::Add(Sticker sticker) {
  // A key met twice keeps its first row, as a map insert would refuse the second.
  if (_ByExternalID.contains(sticker.ExternalID)) return;
  // The maps store positions, not pointers, because _Rows moves its elements when it grows.
  const std::size_t index = _Rows.size();
  _ByExternalID.emplace(sticker.ExternalID, index);
  _ByInternalID.emplace(sticker.InternalID, index);  // first row in catalogue order wins
  // Moved last, since both map entries above still read their ids from the sticker.
  _Rows.push_back(std::move(sticker));
}

// The map's transparent comparison finds a string_view without building a string. The returned
// pointer stays valid because rows are added only during construction.
const Sticker* StickerManager::StickerMapping::ByExternalID(std::string_view id) const {
  const auto found = _ByExternalID.find(id);
  return found == _ByExternalID.end() ? nullptr : &_Rows[found->second];
}

const Sticker* StickerManager::StickerMapping::ByInternalID(std::int32_t id) const {
  const auto found = _ByInternalID.find(id);
  return found == _ByInternalID.end() ? nullptr : &_Rows[found->second];
}

// ---- StickerManager ----

StickerManager::StickerManager(ILogger* logger, INamedDataPool* pool, ISerializer* serializer,
                               IIHierarchicalSignalService* nsSvc)
    : _Logger(logger), _Pool(pool), _NSSvc(nsSvc), _Serializer(serializer) {
  BuildCatalogue();
  BuildGoodsTable();
  // The signal service is optional: the catalogue and the pool-backed state work without it.
  if (_NSSvc) {
    _NSSvc->RegisterNamespace(SIG_CLOSE_STICKER_POPUP);
    _NSSvc->RegisterNamespace(SIG_OPEN_STICKER_POPUP);
  }
}

void StickerManager::BuildCatalogue() {
  std::vector<Sticker> rows;
  for (const CatalogueBlock& block : CatalogueBlocks()) {
    // LEVEL rows get 1 as well, so their condition in the draw holds from player level 1 on.
    const std::int32_t data = block.Group == EStickerGroup::LOCATION ? kLocationWaitMinutes : 1;
    for (const IdRun& run : block.Ids) {
      for (std::int32_t id = run.First; id <= run.Last; ++id) {
        rows.push_back({Sticker::ExternalIDOf(id), id, block.Group, block.Category, data});
      }
    }
  }
  // The plan is ordered by group, so ids arrive mixed: 4 comes from the LEVEL blocks but belongs
  // between 3 and 5 from TASKS. A stable sort keeps plan order for equal ids, which decides the
  // row that Add keeps.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Sticker& a, const Sticker& b) { return a.InternalID < b.InternalID; });
  for (Sticker& row : rows) _StickerMapping.Add(std::move(row));
}

void StickerManager::BuildGoodsTable() {
  // Joined keys stay one string here and are split when the sticker is unlocked; sticker 177 has
  // two.
  for (const auto& [id, keys] : kGoods) _StickerToNamespace.emplace(id, std::string(keys));
}

// The six accessors below use _Pool directly and need a non-null pool; Unlock makes sure of that
// through ProfileLoaded. Note the argument order of Set: value first, then key.
std::string StickerManager::StickerStatistics() const { return _Pool->Get<std::string>(NS_STATISTICS); }
void StickerManager::SetStickerStatistics(const std::string& value) { _Pool->Set<std::string>(value, NS_STATISTICS); }
std::int32_t StickerManager::CurrentSearchSticker() const { return _Pool->Get<std::int32_t>(NS_SEARCH_STICKER); }
void StickerManager::SetCurrentSearchSticker(std::int32_t value) { _Pool->Set<std::int32_t>(value, NS_SEARCH_STICKER); }
std::int32_t StickerManager::StickerTime() const { return _Pool->Get<std::int32_t>(NS_STICKER_TIME); }
void StickerManager::SetStickerTime(std::int32_t value) { _Pool->Set<std::int32_t>(value, NS_STICKER_TIME); }

void StickerManager::Reset() {
  _Data.clear();
  // Set before the early return, so a new profile with an empty string also counts as loaded.
  _DataLoaded = true;
  const std::string stored = StickerStatistics();
  if (stored.empty()) return;
  for (std::string_view part : SplitAtColon(stored)) {
    // A part that is no number is skipped: "3::x:20" gives {3, 20}. The next newly unlocked
    // sticker rewrites the string from this list, which drops such parts from the profile too.
    if (const auto id = ParseInt32(part)) _Data.push_back(*id);
  }
}

int StickerManager::GetTotalNumberOfStickers() const { return static_cast<int>(_StickerMapping.Rows().size()); }
// Counts list entries, not distinct catalogue stickers: a stored "3:3:999" gives 3, so the result
// can exceed what the album shows as found.
int StickerManager::GetUnlockedNumberOfStickers() const { return static_cast<int>(_Data.size()); }
int StickerManager::GetUnlockCount() const { return static_cast<int>(_Data.size()); }

// The presence of the statistics key stands for a loaded profile; a null pool counts as no
// profile.
bool StickerManager::ProfileLoaded() const { return _Pool && _Pool->Exists(NS_STATISTICS); }

void StickerManager::Unlock(std::int32_t id) {
  // Without a profile the writes below would plant loose keys in the pool.
  if (!ProfileLoaded()) {
    LW("no profile loaded, sticker " + std::to_string(id) + " not unlocked");
    return;
  }
  // Before the first Reset the list is empty, and writing it would drop every
  // sticker the profile already has.
  if (!_DataLoaded) Reset();

  // Checking both keeps repeats and unknown ids out of the stored string. With {3} in the list,
  // unlocking 20 stores "3:20"; unlocking 3 again or 999 leaves it at "3".
  if (!IsUnlocked(id) && GetSticker(id)) {
    _Data.push_back(id);
    SetStickerStatistics(JoinIds(_Data));
  }
  if (const auto goods = _StickerToNamespace.find(id); goods != _StickerToNamespace.end()) {
    // Every key is written, whatever state it held before; for sticker 177 the loop runs twice.
    for (std::string_view key : SplitAtColon(goods->second)) {
      _Pool->Set<std::int32_t>(static_cast<std::int32_t>(EGoodsState::Owned), key);
    }
  }
  // Any unlock ends the current location search.
  SetCurrentSearchSticker(-1);
}

void StickerManager::Unlock(std::string_view id) {
  if (id.empty()) return;
  // The lookup map is case-sensitive, so the rows are scanned instead: "sticker020" finds
  // "Sticker020" and goes on with id 20 through the overload above, with all its checks.
  for (const Sticker& row : _StickerMapping.Rows()) {
    if (Ascii::EqualsIgnoreCase(row.ExternalID, id)) {
      Unlock(row.InternalID);
      return;
    }
  }
}

// Looks only at the list in memory, so before the first Reset the answer is false for every id.
bool StickerManager::IsUnlocked(std::int32_t id) const { return std::find(_Data.begin(), _Data.end(), id) != _Data.end(); }

// Stricter than Unlock about case: "sticker020" can unlock the sticker but gives false here.
bool StickerManager::IsUnlocked(std::string_view id) const {
  const Sticker* sticker = GetSticker(id);
  return sticker && IsUnlocked(sticker->InternalID);
}

const Sticker* StickerManager::GetSticker(std::string_view id) const {
  if (id.empty()) return nullptr;
  return _StickerMapping.ByExternalID(id);
}

const Sticker* StickerManager::GetSticker(std::int32_t id) const { return _StickerMapping.ByInternalID(id); }

std::int32_t StickerManager::GetInternalID(std::string_view id) const {
  const Sticker* sticker = GetSticker(id);
  return sticker ? sticker->InternalID : -1;
}

std::string StickerManager::GetRandomAvailableSticker(EStickerGroup group) const {
  const std::int32_t playtime = _Pool->Get<std::int32_t>(GlobalDefinitions::NS_STAT_PLAYTIME);
  // Read only for the group that needs it: each read of a missing key logs.
  std::int32_t level = 0;
  std::int32_t sinceLastDraw = 0;
  if (group == EStickerGroup::LEVEL) level = _Pool->Get<std::int32_t>(GlobalDefinitions::NS_PLAYER_LEVEL);
  // Minutes of play since the stored draw time. With a play time of 40 and a draw at 25 this is
  // 15, just enough for the LOCATION rows; a draw at 26 gives 14 and none qualifies.
  if (group == EStickerGroup::LOCATION) sinceLastDraw = NamedDataPoolIntHelper::WrappingSub(playtime, StickerTime());

  // Filled in ascending internal id, so a given index from an injected generator picks a
  // predictable sticker.
  std::vector<const Sticker*> candidates;
  for (const Sticker& row : _StickerMapping.Rows()) {
    if (row.Group != group || IsUnlocked(row.InternalID)) continue;
    bool allowed = false;
    switch (group) {
      // These groups have no condition beyond the sticker still being locked.
      case EStickerGroup::FROM_START:
      case EStickerGroup::COURSE:
      case EStickerGroup::TASKS:
      case EStickerGroup::BUY:
        allowed = true;
        break;
      case EStickerGroup::LEVEL:
        allowed = level >= row.Data;
        break;
      case EStickerGroup::LOCATION:
        allowed = sinceLastDraw >= row.Data;
        break;
      // NONE, and any group without a case above, leaves allowed false, so the draw ends with an
      // empty string.
      default:
        break;
    }
    if (allowed) candidates.push_back(&row);
  }
  // Returning here also keeps the generators from being asked for a number in the empty range [0,
  // 0).
  if (candidates.empty()) return {};

  const auto count = static_cast<std::int32_t>(candidates.size());
  std::int32_t index = 0;
  // An injected generator comes first and works without a running engine. The upper bound is
  // exclusive: three candidates give 0, 1 or 2.
  if (_RandomRange) {
    index = _RandomRange(0, count);
  } else if (engine::Engine::Exists()) {
    index = engine::Rand().Range(0, count);
  } else {
    LW("no random source without a running engine, no sticker drawn");
    return {};
  }
  // An injected function may break its range contract, so the index is checked before it is used.
  if (index < 0 || index >= count) {
    LW("random index " + std::to_string(index) + " outside 0 to " + std::to_string(count - 1) + ", no sticker drawn");
    return {};
  }
  return candidates[static_cast<std::size_t>(index)]->ExternalID;
}

void StickerManager::DEBUG_UnlockStickers() {
  // Unlock changes _Data and the pool but not the rows, so the loop stays valid. The stored string
  // is rewritten for each new sticker, and without a profile every row logs a warning.
  for (const Sticker& row : _StickerMapping.Rows()) Unlock(row.InternalID);
}

void StickerManager::LW(const std::string& msg) const {
  if (_Logger) _Logger->LogWarning("StickerManager - " + msg);
}

void StickerManager::LE(const std::string& msg) const {
  if (_Logger) _Logger->LogError("StickerManager - " + msg);
}

void StickerManager::SetRandomRange(RandomRange randomRange) { _RandomRange = std::move(randomRange); }
