#pragma once
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class Sprite;
}  // namespace engine
class UIDefaultAnimation;

// The sticker album's popup: opens on "STM.sticker.popup.open" with the name,
// description and id the album slot left in the scratch caches (taken out),
// shows the sticker's large picture, and closes on "STM.sticker.popup.close"
// (a scene button's signal).
class StickerPopupEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  engine::Handle<engine::Label> NameLabel;
  engine::Handle<engine::Label> DescriptionLabel;
  // The large picture.
  engine::Handle<engine::Image> Img;
  // The animation of the full-screen blocker behind the popup.
  engine::Handle<UIDefaultAnimation> BlockerAnim;
  engine::Handle<engine::GameObject> Content;

  void OnOpen();
  void OnClose();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // Clears the override sprite and unloads the picture, if one was loaded.
  void ReleaseSprite();

  // The picture loaded for the open popup, and its path for unloading.
  std::shared_ptr<engine::Sprite> _spr;
  std::string _sprPath;
};
