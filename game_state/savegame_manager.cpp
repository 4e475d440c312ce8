#include "game_state/savegame_manager.h"

#include <algorithm>
#include <limits>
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
  engine::Preferences* prefs = Preferences();
  const std::string key(_PreferenceKey);
  if (!prefs || !prefs->HasKey(key)) return;
  const std::string text = prefs->GetString(key);
  std::shared_ptr<SavegameInfo> info = _Serializer ? _Serializer->Deserialize<SavegameInfo>(text) : nullptr;
  // A slot that reads as null would leave a hole in every walk of the index.
  const bool readable =
      info && std::none_of(info->Slots.begin(), info->Slots.end(), [](const auto& slot) { return !slot; });
  if (!readable) {
    LogError("SavegameManager: Unable to deserialize savegame info!!!!");
    // The text stays under its own key as well (until a new profile's first
    // save replaces it), but only the copy aside survives that.
    KeepUnreadableIndex(*prefs, text);
    return;
  }
  _SavegameInfo = std::move(*info);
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

bool SavegameManager::StoreSavegameInfo() {
  engine::Preferences* prefs = Preferences();
  const std::string text = _Serializer ? _Serializer->Serialize(_SavegameInfo) : std::string();
  if (!prefs || text.empty()) {
    LogError(std::string(kUnableToStoreInfo));
    return false;
  }
  prefs->SetString(std::string(_PreferenceKey), text);
  if (!prefs->Save()) {
    LogError(std::string(kUnableToStoreInfo));
    return false;
  }
  return true;
}

SavegameSlot* SavegameManager::FindSlot(std::int32_t slotId) const {
  for (const auto& slot : _SavegameInfo.Slots)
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
  std::vector<SlotInfo> slots;
  slots.reserve(_SavegameInfo.Slots.size());
  for (const auto& slot : _SavegameInfo.Slots) slots.push_back(ToSlotInfo(*slot, slot->Filename && !slot->Filename->empty()));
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
  std::int64_t id = 0;
  if (!_SavegameInfo.Slots.empty()) {
    std::int32_t largest = std::numeric_limits<std::int32_t>::min();
    for (const auto& slot : _SavegameInfo.Slots) largest = std::max(largest, slot->ID);
    id = std::int64_t{largest} + 1;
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
  _SavegameInfo.Slots.push_back(slot);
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
  if (SavegameSlot* slot = FindSlot(slotId)) {
    slot->PlayerName = name;
    slot->Filename = filename;
    slot->Level = level;
    slot->SavedAt = NowInSeconds();
  } else {
    LogError("SavegameManager: Slot unknown " + std::to_string(slotId));
  }
  return StoreSavegameInfo();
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
  const auto it = std::find_if(_SavegameInfo.Slots.begin(), _SavegameInfo.Slots.end(),
                               [slotId](const auto& slot) { return slot->ID == slotId; });
  if (it == _SavegameInfo.Slots.end()) {
    LogError(std::string(kSlotOutOfBounds));
    return false;
  }
  // A foreign name in the index is only reported (CheckedFileName); what goes
  // is the file this slot's saves write, whatever the index says.
  CheckedFileName(**it);
  const std::string fileName = SavegameFileName(slotId);
  if (_TextFileService && _TextFileService->Exists(fileName) && !_TextFileService->Delete(fileName)) {
    LogError("SavegameManager: Cannot delete savegame for " + fileName);
    return false;
  }
  _SavegameInfo.Slots.erase(it);
  return StoreSavegameInfo();
}
