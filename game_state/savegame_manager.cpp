#include "game_state/savegame_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "framework/i_date_time.h"
#include "framework/i_logger.h"
#include "framework/i_serializer.h"
#include "framework/i_text_file_service.h"
#include "game_state/player.h"

namespace {
constexpr std::string_view kSlotOutOfBounds = "SavegameManager: SlotID out of bounds!!!";
constexpr std::string_view kUnableToStoreInfo = "SavegameManager: Unable to store savegame info!!!!";

using SlotList = std::vector<std::shared_ptr<SavegameSlot>>;

// The slot list of an index the game holds in memory: always present (an
// index read without one is refused as unreadable).
SlotList& SlotsOf(SavegameInfo& info) {
  if (!info.Slots) info.Slots.emplace();
  return *info.Slots;
}
const SlotList& SlotsOf(const SavegameInfo& info) {
  static const SlotList none;
  return info.Slots ? *info.Slots : none;
}

std::string DeletedFileName(std::int32_t slotId) {
  return SavegameManager::SavegameFileName(slotId) + std::string(SavegameManager::_DeletedPostfix);
}
}  // namespace

SavegameManager::SavegameManager(ISerializer* ser, ICompressor* com, ITextFileService* tex, IDateTime* dat,
                                 ILogger* log)
    : _Serializer(ser), _TextFileService(tex), _Compressor(com), _DateTime(dat), _Logger(log) {
  LoadSavegameInfo();
}

std::string SavegameManager::SavegameFileName(std::int32_t slotId) {
  std::string name(_SavegamePrefix);
  name += std::to_string(slotId);
  name += _SavegamePostfix;
  return name;
}

std::optional<std::int32_t> SavegameManager::SlotIdOfFileName(std::string_view fileName) {
  if (!fileName.starts_with(_SavegamePrefix) || !fileName.ends_with(_SavegamePostfix)) return std::nullopt;
  const std::string_view digits =
      fileName.substr(_SavegamePrefix.size(), fileName.size() - _SavegamePrefix.size() - _SavegamePostfix.size());
  std::int32_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // Only the name the id itself gives ("lumora_save_07.sav" is not slot 7's).
  if (SavegameFileName(id) != fileName) return std::nullopt;
  return id;
}

void SavegameManager::LogError(const std::string& msg) const {
  if (_Logger) _Logger->LogError(msg);
}

void SavegameManager::LogWarning(const std::string& msg) const {
  if (_Logger) _Logger->LogWarning(msg);
}

engine::Preferences* SavegameManager::Preferences() const {
  if (engine::Engine::Exists()) return &engine::StoredPreferences();
  LogError("SavegameManager: No stored preferences without a running engine!!!");
  return nullptr;
}

std::uint32_t SavegameManager::NowInSeconds() const {
  // The local wall-clock reading counted as if it were UTC, as the index keeps it.
  return _DateTime ? _DateTime->GetUnixTimestamp(_DateTime->Local()) : 0;
}

void SavegameManager::LoadSavegameInfo() {
  _SavegameInfo = SavegameInfo{};
  _SavegameInfo.Slots.emplace();  // no index stored yet: an empty one
  engine::Preferences* prefs = Preferences();
  const std::string key(_PreferenceKey);
  if (prefs && prefs->HasKey(key)) {
    const std::string text = prefs->GetString(key);
    std::shared_ptr<SavegameInfo> info = _Serializer ? _Serializer->Deserialize<SavegameInfo>(text) : nullptr;
    // A slot that reads as null would leave a hole in every walk of the index.
    const bool readable = info && info->Slots &&
                          std::none_of(info->Slots->begin(), info->Slots->end(), [](const auto& slot) { return !slot; });
    if (readable) {
      _SavegameInfo = std::move(*info);
      DropDuplicateSlots();
    } else {
      LogError("SavegameManager: Unable to deserialize savegame info!!!!");
      // The text stays under its own key as well (until a new profile's first
      // save replaces it), but only the copy aside survives that.
      KeepUnreadableIndex(*prefs, text);
    }
  }
  // A killed run, or preferences that were lost, can leave the index behind
  // the files: the files decide.
  if (!_TextFileService) return;
  const std::vector<std::string> files = _TextFileService->List();
  FinishDeletions(files);
  ListUnlistedSavegames(files);
}

void SavegameManager::DropDuplicateSlots() {
  std::set<std::int32_t> seen;
  std::erase_if(SlotsOf(_SavegameInfo), [&](const std::shared_ptr<SavegameSlot>& slot) {
    if (seen.insert(slot->ID).second) return false;
    // The first entry owns the id's one save file; a later one would only
    // show it twice.
    LogWarning("SavegameManager: Duplicate slot ID " + std::to_string(slot->ID) + " in savegame info, entry dropped");
    return true;
  });
}

void SavegameManager::FinishDeletions(const std::vector<std::string>& files) {
  const auto has = [&files](const std::string& name) { return std::find(files.begin(), files.end(), name) != files.end(); };
  std::vector<std::string> leftovers;
  bool finished = false;
  for (const std::string& name : files) {
    if (!name.ends_with(_DeletedPostfix)) continue;
    const std::optional<std::int32_t> id =
        SlotIdOfFileName(std::string_view(name).substr(0, name.size() - _DeletedPostfix.size()));
    if (!id) continue;
    leftovers.push_back(name);
    // Listed with only the renamed file: the run died between the rename and
    // the stored index. The profile was on its way out; it goes.
    if (!FindSlot(*id) || has(SavegameFileName(*id))) continue;
    std::erase_if(SlotsOf(_SavegameInfo), [&](const auto& slot) { return slot->ID == *id; });
    LogWarning("SavegameManager: Finished the interrupted deletion of slot " + std::to_string(*id));
    finished = true;
  }
  // The renamed files go only once no stored index lists their slots: until
  // then they mark the deletion for the next start to finish.
  if (finished && !StoreSavegameInfo(_SavegameInfo)) return;
  for (const std::string& name : leftovers) _TextFileService->Delete(name);
}

void SavegameManager::ListUnlistedSavegames(const std::vector<std::string>& files) {
  std::vector<std::pair<std::int32_t, std::string>> unlisted;
  for (const std::string& name : files)
    if (const std::optional<std::int32_t> id = SlotIdOfFileName(name); id && !FindSlot(*id))
      unlisted.emplace_back(*id, name);
  // Ids grow with creation, so id order is the order they were added in.
  std::sort(unlisted.begin(), unlisted.end());
  for (const auto& [id, name] : unlisted) {
    const std::string text = _TextFileService->Load(name);
    const std::shared_ptr<Player> player = text.empty() || !_Serializer ? nullptr : _Serializer->Deserialize<Player>(text);
    if (!player) {
      // Kept, and its id is never handed out (NewSlotId), but nothing to list.
      LogWarning("SavegameManager: Savegame file without slot cannot be read, kept: " + name);
      continue;
    }
    auto slot = std::make_shared<SavegameSlot>();
    slot->ID = id;
    slot->PlayerName = player->Name;
    slot->Level = player->Progress ? player->Progress->Level : 0;
    slot->Filename = name;
    // The record does not keep its save time.
    slot->SavedAt = NowInSeconds();
    SlotsOf(_SavegameInfo).push_back(std::move(slot));
    LogWarning("SavegameManager: Savegame file without slot listed again: " + name);
  }
}

void SavegameManager::KeepUnreadableIndex(engine::Preferences& prefs, const std::string& text) {
  // An older unreadable text already kept aside is not overwritten either.
  std::string key(_UnreadableIndexKey);
  for (int n = 2; prefs.HasKey(key); ++n) {
    if (prefs.GetString(key) == text) return;
    key = std::string(_UnreadableIndexKey) + "." + std::to_string(n);
  }
  prefs.SetString(key, text);
  if (prefs.Save()) {
    LogWarning("SavegameManager: Unreadable savegame info kept under " + key);
  } else {
    LogError("SavegameManager: Cannot keep unreadable savegame info under " + key);
  }
}

bool SavegameManager::StoreSavegameInfo(const SavegameInfo& info) {
  engine::Preferences* prefs = Preferences();
  const std::string text = _Serializer ? _Serializer->Serialize(info) : std::string();
  if (!prefs || text.empty()) {
    LogError(std::string(kUnableToStoreInfo));
    return false;
  }
  const std::string key(_PreferenceKey);
  const std::optional<std::string> previous = prefs->HasKey(key) ? std::optional(prefs->GetString(key)) : std::nullopt;
  prefs->SetString(key, text);
  if (!prefs->Save()) {
    // The next save of the preferences (any key's, or the one at shutdown)
    // must not store an index this call reported as not stored.
    if (previous) {
      prefs->SetString(key, *previous);
    } else {
      prefs->DeleteKey(key);
    }
    LogError(std::string(kUnableToStoreInfo));
    return false;
  }
  return true;
}

SavegameSlot* SavegameManager::FindSlot(std::int32_t slotId) const {
  for (const auto& slot : SlotsOf(_SavegameInfo))
    if (slot->ID == slotId) return slot.get();
  return nullptr;
}

std::optional<std::string> SavegameManager::CheckedFileName(const SavegameSlot& slot) {
  const std::string stored = slot.Filename.value_or(std::string());
  if (stored.empty()) return std::nullopt;
  if (stored == SavegameFileName(slot.ID)) return stored;
  LogError("SavegameManager: Savegame file " + stored + " does not belong to slot " + std::to_string(slot.ID) +
           ", refused!!!");
  return std::nullopt;
}

SlotInfo SavegameManager::ToSlotInfo(const SavegameSlot& slot, bool inUse) const {
  SlotInfo info;
  info.ID = slot.ID;
  info.Name = slot.PlayerName;
  info.Level = slot.Level;
  if (_DateTime) info.SavedAt = _DateTime->GetDateTimeFromUnixTimestamp(slot.SavedAt);
  info.InUse = inUse;
  return info;
}

std::vector<SlotInfo> SavegameManager::GetSlots() const {
  const auto& list = SlotsOf(_SavegameInfo);
  std::vector<SlotInfo> slots;
  slots.reserve(list.size());
  for (const auto& slot : list) slots.push_back(ToSlotInfo(*slot, slot->Filename && !slot->Filename->empty()));
  return slots;
}

std::optional<SlotInfo> SavegameManager::GetSlotForID(std::int32_t slotId) const {
  const SavegameSlot* slot = FindSlot(slotId);
  if (!slot) return std::nullopt;
  return ToSlotInfo(*slot, true);
}

std::int32_t SavegameManager::NewSlotId() const {
  // A save file without a slot belongs to a profile the index has lost (an
  // unreadable index, say): a new profile must not overwrite it.
  const auto taken = [this](std::int64_t id) {
    const auto slotId = static_cast<std::int32_t>(id);
    return FindSlot(slotId) != nullptr || (_TextFileService && _TextFileService->Exists(SavegameFileName(slotId)));
  };
  constexpr std::int64_t kLast = std::numeric_limits<std::int32_t>::max();
  const auto& list = SlotsOf(_SavegameInfo);
  std::int64_t id = 0;
  if (!list.empty()) {
    std::int32_t largest = std::numeric_limits<std::int32_t>::min();
    for (const auto& slot : list) largest = std::max(largest, slot->ID);
    // Never below 0: the pause and scene-change saves skip a negative slot.
    id = std::max<std::int64_t>(std::int64_t{largest} + 1, 0);
  }
  while (id <= kLast && taken(id)) {
    LogWarning("SavegameManager: Savegame file without slot kept: " + SavegameFileName(static_cast<std::int32_t>(id)));
    ++id;
  }
  // Past the largest id (only a tampered index gets there): the lowest free one.
  if (id > kLast)
    for (id = 0; taken(id); ++id) {
    }
  return static_cast<std::int32_t>(id);
}

SlotInfo SavegameManager::Add() {
  auto slot = std::make_shared<SavegameSlot>();
  slot->ID = NewSlotId();
  slot->PlayerName = std::string(NEW_PLAYER_NAME);
  slot->Level = 0;
  slot->SavedAt = NowInSeconds();
  slot->Filename = SavegameFileName(slot->ID);
  SlotsOf(_SavegameInfo).push_back(slot);
  return ToSlotInfo(*slot, true);
}

bool SavegameManager::Save(const std::shared_ptr<Player>& currentPlayer, std::int32_t slotId) {
  if (!currentPlayer) {
    LogError("SavegameManager: Unable to save empty player!!!");
    return false;
  }
  if (!FindSlot(slotId)) {
    LogError(std::string(kSlotOutOfBounds));
    return false;
  }
  const std::string text = _Serializer ? _Serializer->Serialize(*currentPlayer) : std::string();
  if (text.empty()) {
    LogError("SavegameManager: Unable to save!!!!");
    return false;
  }
  const std::string fileName = SavegameFileName(slotId);
  // Replace writes a temporary file and renames it over the old save: until
  // the new text is complete on disk, the previous save stays loadable.
  if (!_TextFileService || !_TextFileService->Replace(fileName, text)) {
    LogError("SavegameManager: Cannot save for " + fileName);
    return false;
  }
  std::int32_t level = 0;
  if (currentPlayer->Progress) {
    level = currentPlayer->Progress->Level;
  } else {
    LogWarning("SavegameManager: Player without progress saved with level 0 in slot " + std::to_string(slotId));
  }
  return UpdateSavegameInfo(slotId, currentPlayer->Name, level, fileName);
}

bool SavegameManager::UpdateSavegameInfo(std::int32_t slotId, const std::optional<std::string>& name,
                                         std::int32_t level, const std::string& filename) {
  // Changed on a copy: the index in memory changes only once it is stored.
  SavegameInfo updated = _SavegameInfo;
  auto& list = SlotsOf(updated);
  const auto it = std::find_if(list.begin(), list.end(), [slotId](const auto& slot) { return slot->ID == slotId; });
  if (it != list.end()) {
    auto slot = std::make_shared<SavegameSlot>(**it);
    slot->PlayerName = name;
    slot->Filename = filename;
    slot->Level = level;
    slot->SavedAt = NowInSeconds();
    *it = std::move(slot);
  } else {
    LogError("SavegameManager: Slot unknown " + std::to_string(slotId));
  }
  if (!StoreSavegameInfo(updated)) return false;
  _SavegameInfo = std::move(updated);
  return true;
}

std::shared_ptr<Player> SavegameManager::Load(std::int32_t slotId) {
  SavegameSlot* slot = FindSlot(slotId);
  if (!slot) {
    LogError(std::string(kSlotOutOfBounds));
    return nullptr;
  }
  const std::string stored = slot->Filename.value_or(std::string());
  const std::optional<std::string> fileName = CheckedFileName(*slot);
  if (!fileName && !stored.empty()) return nullptr;
  const std::string text = fileName && _TextFileService ? _TextFileService->Load(*fileName) : std::string();
  if (text.empty()) {
    LogError("SavegameManager: Savegame was empty: " + stored);
    return nullptr;
  }
  std::shared_ptr<Player> player = _Serializer ? _Serializer->Deserialize<Player>(text) : nullptr;
  if (!player) {
    LogError("SavegameManager: unable to load " + stored);
    return nullptr;
  }
  return player;
}

bool SavegameManager::Delete(std::int32_t slotId) {
  SavegameInfo updated = _SavegameInfo;
  auto& list = SlotsOf(updated);
  const auto it = std::find_if(list.begin(), list.end(), [slotId](const auto& slot) { return slot->ID == slotId; });
  if (it == list.end()) {
    LogError(std::string(kSlotOutOfBounds));
    return false;
  }
  // A foreign name in the index is only reported (CheckedFileName); what goes
  // is the file this slot's saves write, whatever the index says.
  CheckedFileName(**it);
  list.erase(it);
  const std::string fileName = SavegameFileName(slotId);
  const std::string deleted = DeletedFileName(slotId);
  const bool hasFile = _TextFileService && _TextFileService->Exists(fileName);
  // Out of the way first, under a name no listing shows: killed from here on,
  // the next start finishes the deletion (FinishDeletions); removed before
  // the index is stored, the slot would be listed without its file.
  if (hasFile && !_TextFileService->Rename(fileName, deleted)) {
    LogError("SavegameManager: Cannot delete savegame for " + fileName);
    return false;
  }
  if (!StoreSavegameInfo(updated)) {
    if (hasFile && !_TextFileService->Rename(deleted, fileName))
      LogError("SavegameManager: Cannot put back savegame " + fileName + "; the next start deletes its slot");
    return false;
  }
  _SavegameInfo = std::move(updated);
  // Should this fail, the next start removes the file.
  if (hasFile) _TextFileService->Delete(deleted);
  return true;
}
