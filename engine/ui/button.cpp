/*
 * Turns a click into Invoke while active, enabled and interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
  if (IsActiveAndEnabled() && IsInteractable()) Invoke();
}

}  // namespace engine
