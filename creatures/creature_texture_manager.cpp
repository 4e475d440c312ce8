/*
 * Names, writes, reads and caches the portraits of a profile's boxes. Every file access goes
 * through GetCreatureTextureFilename, which settles the slot first; its empty result means no
 * profile and stops a save. Reading fills the cache box by box, while saving and deleting touch
 * only the files. Reset must therefore run after a profile change, or the previous profile's
 * pictures would still be handed out.
 */
#include "creatures/creature_texture_manager.h"

#include <algorithm>
#include <vector>

#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "creatures/portrait_files.h"
#include "engine/core/rect.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/i_text_file_service.h"

namespace {
constexpr std::string_view kPrefix = "CreatureTextureManager - ";

// Bounds the index into _FullTextures, which has MAX_BOXES + 1 entries: 0 and 10 pass, -1 and 11
// do not.
bool ValidBox(std::int32_t box) { return box >= 0 && box <= CreatureTextureManager::MAX_BOXES; }
}  // namespace

CreatureTextureManager::CreatureTextureManager(INamedDataPool* pool, ITextFileService* files)
    : _Pool(pool), _Files(files) {}

std::optional<std::int32_t> CreatureTextureManager::_Slot() const { return portrait_files::CurrentSlot(_Pool); }

// Slot 0 is a real slot, so only negative values fall back to the loaded profile: 2 gives 2, -1
// gives the pool's slot or none.
std::optional<std::int32_t> CreatureTextureManager::Resolve(std::int32_t slot) const {
  if (slot >= 0) return slot;
  return _Slot();
}

// Slot 2 and box 3 give "2_3_creature.png". The box number is not range-checked here.
std::string CreatureTextureManager::GetCreatureTextureFilename(std::int32_t creatureBox, std::int32_t overrideSlot) {
  const std::optional<std::int32_t> s = Resolve(overrideSlot);
  if (!s) return "";
  return std::to_string(*s) + "_" + std::to_string(creatureBox) + "_creature.png";
}

void CreatureTextureManager::Reset() { _FullTextures = {}; }

bool CreatureTextureManager::SaveCreatureTexture(const std::shared_ptr<engine::RenderTexture>& target,
                                                 std::int32_t creatureBox) {
  return SaveRenderTextureTo(target, creatureBox, -1);
}

bool CreatureTextureManager::SaveRenderTextureTo(const std::shared_ptr<engine::RenderTexture>& target,
                                                 std::int32_t creatureBox, std::int32_t overrideSlot) {
  const std::string name = GetCreatureTextureFilename(creatureBox, overrideSlot);
  if (name.empty()) {
    CS::LE(std::string(kPrefix) + "no profile loaded; the portrait of box " + std::to_string(creatureBox) +
           " is not saved");
    return false;
  }
  if (!target || !_Files) {
    CS::LE(std::string(kPrefix) + "nothing to write to " + name);
    return false;
  }
  const std::shared_ptr<engine::Texture2D> texture =
      portrait_files::Capture(target, kPrefix, "portrait of box " + std::to_string(creatureBox));
  // A blank picture must not replace the creature's portrait.
  if (!texture) return false;
  // The portrait camera draws the creature over a clear background, whose
  // blending halves the alpha of its soft edges; doubling gives it back.
  std::vector<engine::Color> pixels = texture->GetPixels();
  // An alpha of 0.25 becomes 0.5; 0.7 would reach 1.4 and is held at 1. The colour channels stay
  // as read.
  for (engine::Color& c : pixels) c.a = std::min(1.f, c.a * 2.f);
  texture->SetPixels(pixels);
  texture->Apply();
  return portrait_files::Write(_Files, name, *texture, kPrefix);
}

std::shared_ptr<engine::Texture2D> CreatureTextureManager::GetCreatureTexture(std::int32_t creatureBox) {
  if (!ValidBox(creatureBox)) return nullptr;
  // Taken by reference, so the loaded picture lands in the cache itself.
  std::shared_ptr<engine::Texture2D>& entry = _FullTextures[static_cast<std::size_t>(creatureBox)];
  if (!entry) entry = LoadCreatureTexture(creatureBox, -1);
  return entry;
}

std::shared_ptr<engine::Texture2D> CreatureTextureManager::LoadCreatureTexture(std::int32_t creatureBox,
                                                                               std::int32_t overrideSlot) {
  return portrait_files::Read(_Files, GetCreatureTextureFilename(creatureBox, overrideSlot),
                              engine::FilterMode::Trilinear, kPrefix);
}

void CreatureTextureManager::CacheAllCreatureTextures() {
  for (std::int32_t box = 1; box <= MAX_BOXES; ++box) GetCreatureTexture(box);
}

void CreatureTextureManager::DeleteImagesForSlot(std::int32_t slotId) {
  // A negative slot must stop here: the filename would resolve it to the loaded profile and that
  // profile's portraits would be deleted.
  if (!_Files || slotId < 0) return;
  for (std::int32_t box = 1; box <= MAX_BOXES; ++box) {
    const std::string name = GetCreatureTextureFilename(box, slotId);
    if (_Files->Exists(name)) _Files->Delete(name);
  }
}

bool CreatureTextureManager::AreImagesForCreaturesGenerated() {
  // Without a pool no creature is known, so none can lack a portrait.
  if (!_Pool) return true;
  for (std::int32_t box = 1; box <= MAX_BOXES; ++box) {
    const std::string key = CreatureManager::CreatureKey(box);
    if (!_Pool->Exists(key) || !_Pool->Get<Creature>(key)) continue;
    const std::string name = GetCreatureTextureFilename(box, -1);
    // Without a slot the name is empty, so a held creature counts as lacking its portrait. The
    // first such box settles the answer.
    if (name.empty() || !_Files || !_Files->Exists(name)) return false;
  }
  return true;
}
