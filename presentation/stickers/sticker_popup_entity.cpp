/*
 * Opens and closes the album popup on two signals that it listens to while enabled. Opening takes
 * the sticker's texts and id out of the caches, fills the labels, loads the picture and then shows
 * blocker and content. The loaded picture and its path are held as a pair until closing, or the
 * next opening, releases them.
 */
#include "presentation/stickers/sticker_popup_entity.h"

#include "engine/render/art_resources.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/core/resources.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/sticker.h"
#include "game_state/sticker_manager.h"
#include "presentation/animation/ui_default_animation.h"

void StickerPopupEntity::OnEnabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->RegisterCallback(StickerManager::SIG_OPEN_STICKER_POPUP,
                              Callback::Bind(this, &StickerPopupEntity::OnOpen));
    signals->RegisterCallback(StickerManager::SIG_CLOSE_STICKER_POPUP,
                              Callback::Bind(this, &StickerPopupEntity::OnClose));
  }
}

void StickerPopupEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->UnregisterCallback(StickerManager::SIG_OPEN_STICKER_POPUP,
                                Callback::Bind(this, &StickerPopupEntity::OnOpen));
    signals->UnregisterCallback(StickerManager::SIG_CLOSE_STICKER_POPUP,
                                Callback::Bind(this, &StickerPopupEntity::OnClose));
  }
}

void StickerPopupEntity::OnOpen() {
  std::string name;
  std::string description;
  if (SimpleStringCacheManager* strings = CS::SSCM()) {
    // Removing the values makes them good for one opening: a second open signal without fresh
    // values shows empty texts, not those of the previous sticker.
    name = strings->Remove(std::string(StickerManager::SSCM_STICKERNAME)).value_or(std::string());
    description = strings->Remove(std::string(StickerManager::SSCM_STICKERDESCRIPTION)).value_or(std::string());
  }
  SimpleIntCacheManager* ints = CS::SICM();
  // Without an int cache the id is -1, which is then used for the path and the error message like
  // any other.
  const std::int32_t id = ints ? ints->Remove(std::string(StickerManager::SICM_STICKERID)) : -1;
  if (engine::Label* label = NameLabel.Get()) label->SetText(name);
  if (engine::Label* label = DescriptionLabel.Get()) label->SetText(description);

  // Opened again without closing: the previous picture goes first.
  ReleaseSprite();
  const std::string path = Sticker::ImagePath(id);
  // The sprite and path are set together and only on success. After a failed load both stay empty,
  // and the popup still opens with its texts.
  if (auto sprite = engine::LoadSprite(engine::Assets(), path)) {
    _spr = std::move(sprite);
    _sprPath = path;
    if (engine::Image* image = Img.Get()) image->SetOverrideSprite(_spr);
  } else {
    engine::Console::Error("Did not find sticker image for sticker with id " + std::to_string(id));
  }

  if (UIDefaultAnimation* blocker = BlockerAnim.Get()) {
    // The blocker's object is activated before its animations are started on it.
    blocker->GetGameObject()->SetActive(true);
    blocker->StartAnimations();
  }
  if (engine::GameObject* content = Content.Get()) content->SetActive(true);
}

// Hides blocker and content at once, with no closing animation, and then lets go of the picture.
void StickerPopupEntity::OnClose() {
  if (UIDefaultAnimation* blocker = BlockerAnim.Get()) blocker->GetGameObject()->SetActive(false);
  if (engine::GameObject* content = Content.Get()) content->SetActive(false);
  ReleaseSprite();
}

void StickerPopupEntity::ReleaseSprite() {
  // Makes the call harmless when nothing is loaded, as on a first opening or when closing twice.
  if (!_spr) return;
  // The image lets go of the sprite first, then the popup drops its own reference, and only then
  // is the art unloaded, so neither still refers to it by that time.
  if (engine::Image* image = Img.Get()) image->SetOverrideSprite(nullptr);
  _spr.reset();
  engine::UnloadArt(engine::Assets(), _sprPath);
  // Cleared last, because the unload above still needs the path.
  _sprPath.clear();
}
