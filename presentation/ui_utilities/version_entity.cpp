/*
 * Writes the version on each enabling; an object without a label is skipped silently.
 */
#include "presentation/ui_utilities/version_entity.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/ui/label.h"

void VersionEntity::OnEnabled() {
  if (engine::Label* label = GetComponent<engine::Label>()) label->SetText(engine::App().Version());
}
