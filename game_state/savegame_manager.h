#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_state/savegame_info.h"
#include "game_state/slot_info.h"

class ICompressor;
class IDateTime;
class ILogger;
class ISerializer;
class ITextFileService;
struct Player;
namespace engine {
class Preferences;
}

// The device's profiles: their index (one JSON text in the stored preferences
// under "Lumora.Savegame") and one JSON save file per profile in the data
// folder, "lumora_save_" + slot id + ".sav". The index is read once, by the
// constructor, and stored after every successful save and every delete.
//
// Every failure is logged as an error and leaves the index in memory as it
// was; nothing is thrown. Save and Delete answer whether they succeeded.
//
// What keeps a profile from being lost:
// - a save replaces the file atomically (written under a temporary name, then
//   renamed over the old one), so an interrupted save leaves the previous one;
// - a slot's file is always the name built from its id: a file name read
//   back from the index that is not that name is refused and never opened or
//   deleted;
// - an index text that cannot be read is copied aside under
//   "Lumora.Savegame.Unreadable" before anything can overwrite it, and a new
//   slot never gets an id whose save file already exists;
// - the files are the truth the index is settled against at start-up, so a
//   run killed at any step of a delete or of a new profile's first save
//   shows the profiles as they were before or after it: a delete first
//   renames the file to "lumora_save_" + id + ".sav.deleted" (never listed),
//   then stores the index, then removes that file; a listed slot left with
//   only that file has its deletion finished, and a save file the index does
//   not list (a first save whose index never got stored, a lost index) is
//   listed again from its own record;
// - when the index cannot be stored, the call answers false and nothing
//   changes in memory, the stored preferences' copy included.
class SavegameManager {
 public:
  static constexpr std::string_view _PreferenceKey = "Lumora.Savegame";
  static constexpr std::string_view _SavegamePrefix = "lumora_save_";
  static constexpr std::string_view _SavegamePostfix = ".sav";
  // Appended to a save file's name while its slot is being deleted.
  static constexpr std::string_view _DeletedPostfix = ".deleted";
  // Where an unreadable index text is kept; a second, different one goes to
  // this key + ".2", and so on.
  static constexpr std::string_view _UnreadableIndexKey = "Lumora.Savegame.Unreadable";
  static constexpr std::string_view NEW_PLAYER_NAME = "Neuer Spieler";

  // The stored preferences are those of the running engine.
  SavegameManager(ISerializer* ser, ICompressor* com, ITextFileService* tex, IDateTime* dat, ILogger* log);

  // One entry per profile, in the order they were added.
  std::vector<SlotInfo> GetSlots() const;
  // Appends a new profile slot; the index is stored with the profile's first save.
  SlotInfo Add();
  // Writes the record as the slot's save file and updates the slot. False
  // (logged) when nothing was saved or the index could not be stored.
  bool Save(const std::shared_ptr<Player>& currentPlayer, std::int32_t slotId);
  // The slot's record, or none (logged).
  std::shared_ptr<Player> Load(std::int32_t slotId);
  // Deletes the slot's save file and the slot. False (logged) when the slot
  // is unknown, its file stays, or the index could not be stored.
  bool Delete(std::int32_t slotId);
  std::optional<SlotInfo> GetSlotForID(std::int32_t slotId) const;

  // The save file name of a slot id: "lumora_save_" + id + ".sav".
  static std::string SavegameFileName(std::int32_t slotId);

 protected:
  // Sets the slot's name, file, level and save time, then stores the index
  // (also when no slot has the id). False when the index could not be stored.
  bool UpdateSavegameInfo(std::int32_t slotId, const std::optional<std::string>& name, std::int32_t level,
                          const std::string& filename);

 private:
  void LoadSavegameInfo();
  // The id whose save file name is exactly `fileName`; none for any other name.
  static std::optional<std::int32_t> SlotIdOfFileName(std::string_view fileName);
  void KeepUnreadableIndex(engine::Preferences& prefs, const std::string& text);
  // Keeps the first slot of each id; the later ones are logged and dropped.
  void DropDuplicateSlots();
  // Settles what a killed run left among `files` (the folder's listing).
  void FinishDeletions(const std::vector<std::string>& files);
  void ListUnlistedSavegames(const std::vector<std::string>& files);
  // Stores `info` as the index; on failure the stored preferences keep the
  // previous text in memory as well.
  bool StoreSavegameInfo(const SavegameInfo& info);
  SavegameSlot* FindSlot(std::int32_t slotId) const;
  // The slot's stored file name when it is the one its id gives; otherwise
  // none, logged (a name that is empty is not logged: the slot has no file).
  std::optional<std::string> CheckedFileName(const SavegameSlot& slot);
  std::int32_t NewSlotId() const;
  std::uint32_t NowInSeconds() const;
  SlotInfo ToSlotInfo(const SavegameSlot& slot, bool inUse) const;
  void LogError(const std::string& msg) const;
  void LogWarning(const std::string& msg) const;
  // Those of the running engine; none (logged) without one.
  engine::Preferences* Preferences() const;

  ISerializer* _Serializer;
  ITextFileService* _TextFileService;
  ICompressor* _Compressor;  // kept for the record; no operation compresses
  IDateTime* _DateTime;
  ILogger* _Logger;
  SavegameInfo _SavegameInfo;
};
