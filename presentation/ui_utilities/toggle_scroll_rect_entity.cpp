/*
 * Switches the scroll view off on enabling and on again once the frame time counted down in
 * OnUpdate has used up the delay.
 */
#include "presentation/ui_utilities/toggle_scroll_rect_entity.h"

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/scroll_rect.h"

void ToggleScrollRectEntity::OnCreated() {
  _SR = GetComponent<engine::ScrollRect>();
  if (!_SR) engine::Console::Warning("ToggleScrollRectEntity: no scroll view on " + GetGameObject()->Name());
}

void ToggleScrollRectEntity::OnEnabled() {
  if (engine::ScrollRect* sr = _SR.Get()) sr->SetEnabled(false);
  _Counter = EnableScrollRectAfter;
}

void ToggleScrollRectEntity::OnDisabled() {
  if (engine::ScrollRect* sr = _SR.Get()) sr->SetEnabled(false);
  _Counter = std::numeric_limits<float>::max();
}

void ToggleScrollRectEntity::OnUpdate() {
  engine::ScrollRect* sr = _SR.Get();
  if (!sr) return;
  _Counter -= engine::Time::DeltaTime();
  // The counter keeps falling below zero, so a scroll view switched off elsewhere meanwhile is
  // switched on again at the next update.
  if (_Counter <= 0.f && !sr->Enabled()) sr->SetEnabled(true);
}
