/*
 * Keeps the pressed flag from pointer events and turns it, with interactability, into a tint that
 * is worked out afresh in each late update, so state changes need not touch the graphic
 * themselves.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(*GetGameObject()); }

// Once a target has been set, even a null one, the object's own Graphic is no longer used.
Graphic* Selectable::TargetGraphic() const { return _targetSet ? _targetGraphic.Get() : GetComponent<Graphic>(); }

void Selectable::Select() {
  if (EventSystem* events = EventSystem::Current()) events->SetSelected(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  _pressed = true;
  Select();
}

void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

void Selectable::ApplyTint(Color tint) const {
  if (Graphic* g = TargetGraphic()) g->SetTintColor(tint);
}

void Selectable::OnDisabled() {
  _pressed = false;
  ApplyTint({1.f, 1.f, 1.f, 1.f});
}

void Selectable::OnLateUpdate() {
  if (_transition == SelectableTransition::None) {
    ApplyTint({1.f, 1.f, 1.f, 1.f});
    return;
  }
  // Disabled wins over pressed, because a held control can stop being interactable.
  ApplyTint(!IsInteractable() ? _colors.disabledColor : _pressed ? _colors.pressedColor : _colors.normalColor);
}

}  // namespace engine
