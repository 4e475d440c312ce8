/*
 * Shows an album picture according to the unlock state and passes a pressed sticker on to the
 * popup. The slot and the popup share no pointers: name, description and id travel through the
 * string and int caches, followed by a signal.
 */
#include "presentation/stickers/sticker_entity.h"

#include "engine/core/console.h"
#include "engine/ui/image.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/sticker_manager.h"
#include "presentation/audio/sound_manager.h"

void StickerEntity::OnEnabled() {
  if (!StickerContainer) {
    engine::Console::Error("StickerEntity: no sticker container on " + GetGameObject()->Name());
    return;
  }
  // The state is read only on enabling, so a sticker unlocked while the slot is showing appears at
  // the next enable or through ForceShowStickerThumb.
  if (IsUnlocked()) StickerContainer->SetOverrideSprite(OverrideSprite);
}

void StickerEntity::ForceShowStickerThumb() {
  if (engine::Image* container = StickerContainer.Get()) container->SetOverrideSprite(OverrideSprite);
}

void StickerEntity::OnShowSticker() {
  if (!IsUnlocked()) return;
  if (SimpleStringCacheManager* strings = CS::SSCM()) {
    strings->AddSet(std::string(StickerManager::SSCM_STICKERNAME), CS::TR(NameTR));
    strings->AddSet(std::string(StickerManager::SSCM_STICKERDESCRIPTION), CS::TR(DescriptionTR));
  }
  if (SimpleIntCacheManager* ints = CS::SICM())
    ints->AddSet(std::string(StickerManager::SICM_STICKERID), InternalStickerID);
  // Must follow the cache writes, because the popup takes the values out when it handles this
  // signal.
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(StickerManager::SIG_OPEN_STICKER_POPUP);

  if (SoundManager* sound = CS::SM()) {
    // A dialog already playing is cut off only when this sticker has a clip of its own.
    if (auto clip = sound->GetLocalizedSound(NameTR)) {
      sound->StopDialog();
      sound->PlayDialog(clip, false);
    }
  }
}

bool StickerEntity::IsUnlocked() const {
  // Without a sticker manager the sticker counts as locked.
  StickerManager* stickers = CS::STM();
  return stickers && stickers->IsUnlocked(InternalStickerID);
}
