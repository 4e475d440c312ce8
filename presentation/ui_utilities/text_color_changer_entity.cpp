/*
 * Checks the index before looking up the label, so an unset list or a bad index returns without a
 * warning, while a missing label is reported.
 */
#include "presentation/ui_utilities/text_color_changer_entity.h"

#include "engine/core/console.h"
#include "engine/ui/label.h"

engine::Label* TextColorChangerEntity::_TX() const { return GetComponent<engine::Label>(); }

void TextColorChangerEntity::SetColor(int idx) {
  if (!Colors || idx < 0 || idx >= static_cast<int>(Colors->size())) return;
  engine::Label* label = _TX();
  if (!label) {
    engine::Console::Warning("TextColorChangerEntity: no label on " + GetGameObject()->Name());
    return;
  }
  label->SetColor((*Colors)[static_cast<std::size_t>(idx)]);
}
