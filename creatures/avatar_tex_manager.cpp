/*
 * Saves, loads and caches portrait pictures by profile slot. Saving goes from a render target
 * through a capture to SaveTextureTo, which writes the file and then, for a full picture, replaces
 * the cache. Loading builds the file name from slot and suffix and reads it. The cached picture
 * and its slot are set together, and a request for the current profile uses the cache only when
 * the slots agree.
 */
#include "creatures/avatar_tex_manager.h"

#include <utility>
#include <vector>

#include "creatures/portrait_files.h"
#include "engine/core/rect.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/i_text_file_service.h"

namespace {
constexpr std::string_view kPrefix = "AvatarTexManager - ";
}  // namespace

AvatarTexManager::AvatarTexManager(INamedDataPool* ndp, ITextFileService* files) : _Pool(ndp), _Files(files) {}

std::optional<std::int32_t> AvatarTexManager::_Slot() const { return portrait_files::CurrentSlot(_Pool); }

// Resolve(3) is 3 even with no profile loaded; Resolve(-1) is the current profile's slot, or none.
std::optional<std::int32_t> AvatarTexManager::Resolve(std::int32_t slot) const {
  if (slot >= 0) return slot;
  return _Slot();
}

// Slot 2 with the suffix thumb gives 2_thumb.png.
std::string AvatarTexManager::GetAvatarTextureFilename(std::string_view suffix, std::int32_t slot) {
  const std::optional<std::int32_t> s = Resolve(slot);
  if (!s) return "";
  return std::to_string(*s) + "_" + std::string(suffix) + ".png";
}

void AvatarTexManager::Reset() {
  const std::optional<std::int32_t> slot = _Slot();
  // With no profile the cache is dropped, so the last profile's picture is not kept in memory.
  if (!slot) {
    _FullTexture.reset();
    _FullTextureSlot.reset();
    return;
  }
  CacheFullTexture(*slot);
}

void AvatarTexManager::CacheFullTexture(std::int32_t slotId) {
  // The slot is remembered even when its file yields no picture.
  _FullTextureSlot = Resolve(slotId);
  _FullTexture = _FullTextureSlot ? LoadAvatarTexture(SUFFIX_FULL, *_FullTextureSlot) : nullptr;
}

bool AvatarTexManager::SaveAvatarTexture(const std::shared_ptr<engine::RenderTexture>& rt) {
  return SaveRenderTextureTo(rt, SUFFIX_FULL, -1);
}

bool AvatarTexManager::SaveAvatarThumb(const std::shared_ptr<engine::RenderTexture>& rt) {
  return SaveRenderTextureTo(rt, SUFFIX_THUMB, -1);
}

std::shared_ptr<engine::Texture2D> AvatarTexManager::GetAvatarTexture(std::int32_t slotId) {
  if (slotId >= 0) return LoadAvatarTexture(SUFFIX_FULL, slotId);
  const std::optional<std::int32_t> current = _Slot();
  if (!current) return nullptr;
  // A null picture never counts as a hit, so a profile without a portrait file is looked up again
  // on each call.
  if (_FullTexture && _FullTextureSlot == current) return _FullTexture;
  CacheFullTexture(*current);
  return _FullTexture;
}

std::shared_ptr<engine::Texture2D> AvatarTexManager::GetAvatarThumb(std::int32_t slotId) {
  return LoadAvatarTexture(SUFFIX_THUMB, slotId);
}

void AvatarTexManager::DeleteImagesForSlot(std::int32_t slotId) {
  if (!_Files) return;
  for (std::string_view suffix : {SUFFIX_FULL, SUFFIX_THUMB}) {
    const std::string name = GetAvatarTextureFilename(suffix, slotId);
    if (!name.empty() && _Files->Exists(name)) _Files->Delete(name);
  }
}

void AvatarTexManager::CopyDefaultImagesForSlot(std::int32_t slotId, std::shared_ptr<engine::Texture2D> full,
                                                std::shared_ptr<engine::Texture2D> thumb) {
  // The old files go first, so if a new picture is missing or cannot be written, the slot ends up
  // without that file and does not keep the previous one.
  DeleteImagesForSlot(slotId);
  SaveTextureTo(full, SUFFIX_FULL, slotId);
  SaveTextureTo(thumb, SUFFIX_THUMB, slotId);
}

bool AvatarTexManager::SaveRenderTextureTo(const std::shared_ptr<engine::RenderTexture>& rt, std::string_view suffix,
                                           std::int32_t slot) {
  const std::shared_ptr<engine::Texture2D> texture =
      portrait_files::Capture(rt, kPrefix, std::string(suffix) + " portrait");
  // A failed capture ends here, before the file or the cache is touched.
  return texture && SaveTextureTo(texture, suffix, slot);
}

bool AvatarTexManager::SaveTextureTo(const std::shared_ptr<engine::Texture2D>& tex, std::string_view suffix,
                                     std::int32_t slot) {
  // Resolved once, so the file name and the cache entry below refer to the same slot.
  const std::optional<std::int32_t> s = Resolve(slot);
  if (!s) {
    CS::LE(std::string(kPrefix) + "no profile loaded; the " + std::string(suffix) + " portrait is not saved");
    return false;
  }
  const std::string name = GetAvatarTextureFilename(suffix, *s);
  if (!tex || !_Files) {
    CS::LE(std::string(kPrefix) + "nothing to write to " + name);
    return false;
  }
  if (!portrait_files::Write(_Files, name, *tex, kPrefix)) return false;
  // Reached only after a successful write. The slot need not be the current one: saving for slot 5
  // while 2 is current makes the cache belong to 5, and the next request for the current profile
  // sees the mismatch and reads slot 2 from its file.
  if (suffix == SUFFIX_FULL) {
    _FullTexture = tex;
    _FullTextureSlot = s;
  }
  return true;
}

std::shared_ptr<engine::Texture2D> AvatarTexManager::LoadAvatarTexture(std::string_view suffix, std::int32_t slot) {
  return portrait_files::Read(_Files, GetAvatarTextureFilename(suffix, slot), engine::FilterMode::Bilinear, kPrefix);
}
