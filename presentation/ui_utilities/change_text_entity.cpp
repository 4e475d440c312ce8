/*
 * Translates the key once on creation, so a language switched later does not change the text
 * OnInteract writes into the label.
 */
#include "presentation/ui_utilities/change_text_entity.h"

#include "engine/core/console.h"
#include "engine/ui/label.h"
#include "framework/cs.h"

void ChangeTextEntity::OnCreated() { _txt = CS::TR(TRToSet); }

void ChangeTextEntity::OnInteract() {
  if (engine::Label* label = Label.Get()) {
    label->SetText(_txt);
  } else {
    engine::Console::Warning("ChangeTextEntity: no label on " + GetGameObject()->Name());
  }
}
