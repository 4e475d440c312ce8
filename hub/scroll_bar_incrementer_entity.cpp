/*
 * Moves a scroll bar one step up or down and holds the result within 0..1, leaving a missing bar
 * alone.
 */
#include "hub/scroll_bar_incrementer_entity.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/scrollbar.h"
#include "framework/cs.h"

void ScrollBarIncrementerEntity::_Increment() {
  CS::LD("INCREMENT");
  engine::Scrollbar* bar = Target.Get();
  if (!bar || std::fabs(bar->Value() - 1.f) < 0.001f) return;
  // From 0.95 a Step of 0.1 stops at 1, not 1.05.
  bar->SetValue(std::clamp(bar->Value() + Step, 0.f, 1.f));
}

void ScrollBarIncrementerEntity::_Decrement() {
  CS::LD("DECREMENT");
  engine::Scrollbar* bar = Target.Get();
  if (!bar || std::fabs(bar->Value()) < 0.001f) return;
  bar->SetValue(std::clamp(bar->Value() - Step, 0.f, 1.f));
}
