#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class RenderTexture;
class Texture2D;
}  // namespace engine
class INamedDataPool;
class ITextFileService;

// The portrait of each creature of a profile, one PNG file per save slot and
// stable box in the data folder: "<slot>_<box>_creature.png". The stable's
// capture writes the current box's portrait whenever the creature editor is
// left; the other screens read it back, cached per box until the next
// profile change.
//
// A slot below 0 means the current profile's slot ("Game.Player.SavegameSlot");
// without a loaded profile there is none, and such calls read and write
// nothing (slot 0's files may well be another profile's). Files are written
// through the text file service: a temporary file renamed over the old one,
// never through a symbolic link, so a failed write (logged) keeps the old
// portrait whole. A missing file, or one that is not a readable picture,
// reads as none.
class CreatureTextureManager {
 public:
  static constexpr int MAX_BOXES = 10;

  // files: where the portraits live (the data folder's text file service).
  CreatureTextureManager(INamedDataPool* pool, ITextFileService* files);

  // After a profile was loaded or created: forgets every cached portrait.
  void Reset();

  // The render target as the current profile's portrait of the box.
  bool SaveCreatureTexture(const std::shared_ptr<engine::RenderTexture>& target, std::int32_t creatureBox);
  // Reads the whole target, doubles each alpha (capped at full) and writes
  // the PNG. False (logged) when nothing was written; the old file stays.
  // The cached portrait of the box is left as it was.
  bool SaveRenderTextureTo(const std::shared_ptr<engine::RenderTexture>& target, std::int32_t creatureBox,
                           std::int32_t overrideSlot);

  // The box's portrait of the current profile, read once and cached.
  std::shared_ptr<engine::Texture2D> GetCreatureTexture(std::int32_t creatureBox);
  // Freshly read: trilinear, clamped at its edges; none when missing or
  // unreadable.
  std::shared_ptr<engine::Texture2D> LoadCreatureTexture(std::int32_t creatureBox, std::int32_t overrideSlot);
  void CacheAllCreatureTextures();
  // Removes the slot's portraits of boxes 1 to 10 where present.
  void DeleteImagesForSlot(std::int32_t slotId);
  // False when a box 1 to 10 holds a creature without a portrait file of the
  // current profile.
  bool AreImagesForCreaturesGenerated();
  // "<slot>_<box>_creature.png"; "" without a slot.
  std::string GetCreatureTextureFilename(std::int32_t creatureBox, std::int32_t overrideSlot);

  // The current profile's slot; none while no profile is loaded.
  std::optional<std::int32_t> _Slot() const;

 private:
  std::optional<std::int32_t> Resolve(std::int32_t slot) const;

  INamedDataPool* _Pool;
  ITextFileService* _Files;
  // Indexed by box number; index 0 is never used. A checked-but-missing
  // portrait stays empty, so it is looked for again next time.
  std::array<std::shared_ptr<engine::Texture2D>, MAX_BOXES + 1> _FullTextures{};
};
