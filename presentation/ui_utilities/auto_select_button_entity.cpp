/*
 * Looks up the button afresh on each enabling and selects it; an object without a button only gets
 * a warning in the console.
 */
#include "presentation/ui_utilities/auto_select_button_entity.h"

#include "engine/core/console.h"
#include "engine/ui/button.h"

engine::Button* AutoSelectButtonEntity::_BTN() const { return GetComponent<engine::Button>(); }

void AutoSelectButtonEntity::OnEnabled() {
  engine::Button* button = _BTN();
  if (!button) {
    engine::Console::Warning("AutoSelectButtonEntity: no button on " + GetGameObject()->Name());
    return;
  }
  button->Select();
}
