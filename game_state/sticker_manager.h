#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game_state/e_sticker_group.h"
#include "game_state/sticker.h"

class ILogger;
class INamedDataPool;
class ISerializer;
class IIHierarchicalSignalService;

// The sticker album of the loaded profile: the fixed catalogue of 151
// stickers, the goods some of them hand over, the unlocked list and the random
// draw of a locked sticker. All lasting state is in the player record, reached
// through the pool; the list here mirrors the stored string and is rebuilt by
// Reset after every profile load or creation. Main thread only.
//
// Callers that unlock a sticker for the player show the sticker-found popup
// themselves; the manager only changes state.
class StickerManager {
 public:
  // Pool keys of the loaded profile.
  // The unlocked internal ids, in unlock order, joined with ':'.
  static constexpr std::string_view NS_STATISTICS = "Game.Player.PlayerStatistics.StickerStatistics";
  // The internal id of the current location search sticker; -1 for none.
  static constexpr std::string_view NS_SEARCH_STICKER = "Game.Player.SearchSticker";
  // The play-time minute at which the search sticker was drawn.
  static constexpr std::string_view NS_STICKER_TIME = "Game.Player.TimeSinceLastSearchSticker";
  // Scratch-cache keys and signals of the album popup.
  static constexpr std::string_view SSCM_STICKERNAME = "STM.sticker.name";
  static constexpr std::string_view SSCM_STICKERDESCRIPTION = "STM.sticker.description";
  static constexpr std::string_view SICM_STICKERID = "STM.sticker.id";
  static constexpr std::string_view SIG_OPEN_STICKER_POPUP = "STM.sticker.popup.open";
  static constexpr std::string_view SIG_CLOSE_STICKER_POPUP = "STM.sticker.popup.close";

  // Uniform integer in [min, maxExclusive). The draw uses the engine's
  // generator unless one is injected.
  using RandomRange = std::function<std::int32_t(std::int32_t min, std::int32_t maxExclusive)>;

  // Builds the catalogue and the goods table and registers the album popup's
  // two signal names. The services are not owned; the serializer is kept but
  // unused.
  StickerManager(ILogger* logger, INamedDataPool* pool, ISerializer* serializer, IIHierarchicalSignalService* nsSvc);

  // Properties over the pool keys above.
  std::string StickerStatistics() const;
  void SetStickerStatistics(const std::string& value);
  std::int32_t CurrentSearchSticker() const;
  void SetCurrentSearchSticker(std::int32_t value);
  std::int32_t StickerTime() const;
  void SetStickerTime(std::int32_t value);

  // Rebuilds the unlocked list from the stored string: every ':'-part that is
  // a decimal 32-bit number, in order, repeats and unknown ids included.
  void Reset();

  int GetTotalNumberOfStickers() const;
  // Both the length of the unlocked list.
  int GetUnlockedNumberOfStickers() const;
  int GetUnlockCount() const;

  // Appends a catalogue id that is not yet unlocked and rewrites the stored
  // string; then sets the sticker's goods (if any) to owned, also when it was
  // already unlocked; then ends the location search (search sticker -1),
  // whatever the id. Does nothing while no profile is loaded.
  void Unlock(std::int32_t id);
  // By external id, ignoring ASCII case: the first catalogue key that matches.
  // An empty or unknown id changes nothing.
  void Unlock(std::string_view id);

  bool IsUnlocked(std::int32_t id) const;
  // Exact key, as GetSticker(string_view); false when not found.
  bool IsUnlocked(std::string_view id) const;

  // Exact, case-sensitive key; none for an empty or unknown id. The record
  // lives as long as the manager.
  const Sticker* GetSticker(std::string_view id) const;
  const Sticker* GetSticker(std::int32_t id) const;
  // -1 when GetSticker(id) finds nothing.
  std::int32_t GetInternalID(std::string_view id) const;

  // External id of a uniformly drawn locked sticker of the group whose group
  // condition holds (LEVEL: player level >= Data; LOCATION: Data minutes of
  // play since the last search-sticker draw); "" when there is none, and
  // always for NONE. Changes no state.
  std::string GetRandomAvailableSticker(EStickerGroup group) const;

  // Unlocks every catalogue row in catalogue order (developer panel).
  void DEBUG_UnlockStickers();

  // "StickerManager - " + msg as a warning or an error, when there is a logger.
  void LW(const std::string& msg) const;
  void LE(const std::string& msg) const;

  // Replaces the draw's generator; an empty one restores the engine's.
  void SetRandomRange(RandomRange randomRange);

 private:
  // The catalogue keyed by external id, enumerated in insertion order
  // (ascending internal id), with lookups by either id.
  class StickerMapping {
   public:
    void Add(Sticker sticker);
    const std::vector<Sticker>& Rows() const { return _Rows; }
    const Sticker* ByExternalID(std::string_view id) const;
    const Sticker* ByInternalID(std::int32_t id) const;

   private:
    std::vector<Sticker> _Rows;
    std::map<std::string, std::size_t, std::less<>> _ByExternalID;
    std::map<std::int32_t, std::size_t> _ByInternalID;
  };

  void BuildCatalogue();
  void BuildGoodsTable();
  bool ProfileLoaded() const;

  StickerMapping _StickerMapping;
  // Internal id -> the ':'-joined pool keys of the goods it hands over.
  std::map<std::int32_t, std::string> _StickerToNamespace;
  ILogger* _Logger;
  INamedDataPool* _Pool;
  IIHierarchicalSignalService* _NSSvc;
  ISerializer* _Serializer;
  // Unlocked internal ids in unlock order.
  std::vector<std::int32_t> _Data;
  // False until the first Reset: the list does not reflect the profile yet.
  bool _DataLoaded = false;
  RandomRange _RandomRange;
};
