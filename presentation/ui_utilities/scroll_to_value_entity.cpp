/*
 * Stores the value before passing it on, so the next enabling repeats the last one set.
 */
#include "presentation/ui_utilities/scroll_to_value_entity.h"

#include "engine/ui/scrollbar.h"

void ScrollToValueEntity::OnEnabled() { SetValue(Value); }

void ScrollToValueEntity::SetValue(float val) {
  Value = val;
  for (const auto& bar : ScrollBars)
    if (engine::Scrollbar* b = bar.Get()) b->SetValue(val);
}
