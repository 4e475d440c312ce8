/*
 * Turns a tap on a scene object into a collected sticker. Enabling connects to the TouchClick on
 * the same object and disabling disconnects again. The controller must have introduced itself
 * through SetControllerAndLoadImage before a tap can count; Collect then reports the id to it and
 * hides the object.
 */
#include "presentation/stickers/location_sticker_entity.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/render/art_resources.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "framework/touch_click.h"
#include "framework/touch_input.h"
#include "game_state/sticker.h"
#include "presentation/stickers/location_sticker_controller.h"

void LocationStickerEntity::OnEnabled() {
  TouchClick* click = GetComponent<TouchClick>();
  if (!click) {
    // Reported once per entity, however often it is enabled again.
    if (!_Reported) engine::Console::Error("LocationStickerEntity: no TouchClick on " + GetGameObject()->Name());
    _Reported = true;
    return;
  }
  // The listener captures a handle instead of a raw pointer and tests it before use, so a click
  // arriving after the entity is gone does nothing.
  _ClickListener = click->Click.Connect([self = engine::Handle<LocationStickerEntity>(this)](engine::Vector3 at) {
    if (self) self->Collect(at);
  });
}

void LocationStickerEntity::OnDisabled() {
  // An id of 0 means no listener is connected, as after an enable without a TouchClick.
  if (_ClickListener == 0) return;
  if (TouchClick* click = GetComponent<TouchClick>()) click->Click.Disconnect(_ClickListener);
  _ClickListener = 0;
}

void LocationStickerEntity::SetControllerAndLoadImage(LocationStickerController* controller) {
  // Stored before the renderer is looked up, so the sticker can still be collected when its
  // picture can't be shown.
  _Controller = controller;
  engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer) {
    engine::Console::Error("LocationStickerEntity: no sprite renderer on " + GetGameObject()->Name());
    return;
  }
  renderer->SetSprite(engine::LoadSpriteOrPlaceholder(engine::Assets(), Sticker::ImagePath(InternalID)));
}

void LocationStickerEntity::Collect(engine::Vector3 position) {
  // A tap meant for a selected button of the UI above.
  if (TouchInput::PointerOverUI()) {
    engine::EventSystem* events = engine::EventSystem::Current();
    engine::GameObject* selected = events ? events->CurrentSelected() : nullptr;
    // The tap is dropped only if the selected object is another one and has a Button. Over other
    // UI, or with nothing selected, it still collects.
    if (selected && selected != GetGameObject() && selected->GetComponent<engine::Button>()) return;
  }
  LocationStickerController* controller = _Controller.Get();
  if (!controller) {
    engine::Console::Error("LocationStickerEntity: sticker " + std::to_string(InternalID) + " has no controller");
    return;
  }
  controller->HasCollected(InternalID);
  // Reached only once the controller has taken the sticker; without a controller the hiding place
  // stays visible.
  TriggerCollectAnimation();
}

void LocationStickerEntity::TriggerCollectAnimation() { GetGameObject()->SetActive(false); }
