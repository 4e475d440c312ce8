#pragma once
#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class LocationStickerController;

// One hiding place of a location sticker: a scene object with a sprite
// renderer, a 2D collider and a TouchClick. Its controller shows it with the
// sticker's picture; a tap on it (not one meant for a selected button of the
// UI above) collects the sticker, and the object disappears at once.
class LocationStickerEntity : public engine::Behaviour {
 public:
  // Set in the scene: the internal id of the sticker shown here.
  std::int32_t InternalID = 0;
  engine::Handle<LocationStickerController> _Controller;

  // Remembers the controller and shows the picture "Art/Stickers/" + id.
  void SetControllerAndLoadImage(LocationStickerController* controller);
  // TouchClick's click.
  void Collect(engine::Vector3 position);
  // Hides the hiding place.
  void TriggerCollectAnimation();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Event<engine::Vector3>::Id _ClickListener = 0;
  bool _Reported = false;
};
