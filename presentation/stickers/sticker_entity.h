#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// An album slot: shows a sticker's picture once the loaded player has
// unlocked it, and opens the album popup for it when pressed. Also the root
// behaviour of the sticker templates "Prefabs/Sticker/" + internal id, which
// popups place to show a sticker.
class StickerEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  std::int32_t InternalStickerID = 0;
  // Shows the picture; its own sprite is the locked look.
  engine::Handle<engine::Image> StickerContainer;
  // The album picture, set as the container's override sprite when shown.
  std::shared_ptr<engine::Sprite> OverrideSprite;
  // Localisation keys of the name (also the voice-over clip's key) and the
  // description.
  std::string NameTR;
  std::string DescriptionTR;

  // Shows the picture whatever the unlock state (a popup showing the sticker).
  void ForceShowStickerThumb();
  // Bound to the slot's button: for an unlocked sticker hands name,
  // description and id to the album popup through the scratch caches, opens
  // it and speaks the name.
  void OnShowSticker();

 protected:
  void OnEnabled() override;

 private:
  bool IsUnlocked() const;
};
