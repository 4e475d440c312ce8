#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RenderTexture;
class Texture2D;
}  // namespace engine
class INamedDataPool;
class ITextFileService;

// The two avatar portraits of each profile, as PNG files in the data folder:
// "<slot>_full.png" (1152 x 1536) and "<slot>_thumb.png" (256 x 256). The
// profile screen lists the thumbnails and shows a chosen profile's full
// portrait, the dialogs show the current profile's full portrait, which is
// kept in memory.
//
// A slot below 0 means the current profile's slot ("Game.Player.SavegameSlot");
// without a loaded profile there is none, and such calls read nothing and
// write nothing.
//
// The cached full portrait remembers the slot it belongs to, so after a
// profile switch the new profile's portrait is shown, never the last one's.
// Files are written through the text file service: a temporary file renamed
// over the old one, never through a symbolic link; a failed write is logged
// and leaves the old file (and the cache) as they were. A file that cannot be
// decoded reads as none.
class AvatarTexManager {
 public:
  static constexpr std::string_view SUFFIX_FULL = "full";
  static constexpr std::string_view SUFFIX_THUMB = "thumb";
  static constexpr int FULL_WIDTH = 1152;
  static constexpr int FULL_HEIGHT = 1536;
  static constexpr int THUMB_SIZE = 256;

  // files: where the portraits live (the data folder's text file service).
  AvatarTexManager(INamedDataPool* ndp, ITextFileService* files);

  // After a profile was loaded or created: caches its full portrait (none
  // when it has no file).
  void Reset();
  void CacheFullTexture(std::int32_t slotId);

  // Capture of the avatar editor: the render target as the current
  // profile's full portrait / thumbnail.
  bool SaveAvatarTexture(const std::shared_ptr<engine::RenderTexture>& rt);
  bool SaveAvatarThumb(const std::shared_ptr<engine::RenderTexture>& rt);

  // Slot 0 or above: that slot's full portrait, freshly read (the cache is
  // neither used nor changed). Below 0: the current profile's, from the
  // cache when it holds that profile's picture, else read and cached.
  std::shared_ptr<engine::Texture2D> GetAvatarTexture(std::int32_t slotId);
  // The slot's thumbnail, freshly read; never cached.
  std::shared_ptr<engine::Texture2D> GetAvatarThumb(std::int32_t slotId);

  // Removes exactly the slot's two files where present; the cache stays.
  void DeleteImagesForSlot(std::int32_t slotId);
  // A new profile's portraits: the slot's files replaced by the two given
  // pictures; the full one becomes the cached portrait of that slot.
  void CopyDefaultImagesForSlot(std::int32_t slotId, std::shared_ptr<engine::Texture2D> full,
                                std::shared_ptr<engine::Texture2D> thumb);

  // Reads the whole render target and saves it; false (logged) when it
  // cannot be read or written, and then nothing changes.
  bool SaveRenderTextureTo(const std::shared_ptr<engine::RenderTexture>& rt, std::string_view suffix,
                           std::int32_t slot);
  // Writes tex as the slot's PNG of that suffix; a "full" picture becomes the
  // cached portrait of its slot. False (logged) when nothing was written.
  bool SaveTextureTo(const std::shared_ptr<engine::Texture2D>& tex, std::string_view suffix, std::int32_t slot);
  // The slot's picture of that suffix: bilinear, clamped at its edges; none
  // when the file is missing or cannot be decoded.
  std::shared_ptr<engine::Texture2D> LoadAvatarTexture(std::string_view suffix, std::int32_t slot);
  // The file's name in the data folder: slot in decimal, "_", suffix, ".png".
  // A slot below 0 names the current profile's file ("" without a profile).
  std::string GetAvatarTextureFilename(std::string_view suffix, std::int32_t slot);

  // The current profile's slot; none while no profile is loaded.
  std::optional<std::int32_t> _Slot() const;

 private:
  std::optional<std::int32_t> Resolve(std::int32_t slot) const;

  INamedDataPool* _Pool;
  ITextFileService* _Files;
  std::shared_ptr<engine::Texture2D> _FullTexture;
  std::optional<std::int32_t> _FullTextureSlot;
};
