/*
 * Translates a key into the label's text each time the object is enabled. Whether
 * ReplacementEntries is empty decides the path: with entries, UpdateText runs at once and again on
 * each change signal of their pool keys; without, the text is set and no callback is attached. The
 * entries should stay the same while enabled, since unregisterCallbacks derives the signals to
 * detach from them.
 */
#include "presentation/localisation/label_localizer.h"

#include "engine/core/console.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "presentation/localisation/loca.h"

namespace {
// The pool's change signal of a key.
std::string DataSignal(const std::string& key) { return "data." + key; }
}  // namespace

void LabelLocalizer::OnCreated() {
  if (!label) label = GetComponent<engine::Label>();
}

void LabelLocalizer::OnEnabled() {
  if (!ReplacementEntries.empty()) {
    // The signals report only later changes, so the present values have to be shown first.
    UpdateText();
    registerCallbacks();
  } else if (auto* loca = CS::Loca()) {
    SetLabel(loca->TR(LocaKey));
  }
}

void LabelLocalizer::OnDisabled() {
  if (!ReplacementEntries.empty()) unregisterCallbacks();
}

void LabelLocalizer::UpdateText() {
  if (auto* loca = CS::Loca()) SetLabel(loca->TR_NDP(LocaKey, ReplacementEntries));
}

void LabelLocalizer::registerCallbacks() {
  auto* signals = CS::NSSvc();
  if (!signals) return;
  for (const LocaEntry& entry : ReplacementEntries)
    signals->RegisterCallback(DataSignal(entry.NDPNamespace), Callback::Bind(this, &LabelLocalizer::UpdateText));
}

void LabelLocalizer::unregisterCallbacks() {
  auto* signals = CS::NSSvc();
  if (!signals) return;
  for (const LocaEntry& entry : ReplacementEntries)
    signals->UnregisterCallback(DataSignal(entry.NDPNamespace), Callback::Bind(this, &LabelLocalizer::UpdateText));
}

void LabelLocalizer::SetLabel(const std::string& text) {
  // The label is looked up at each update, so one that has gone since is reported instead of used.
  if (auto* target = label.Get()) {
    target->SetText(text);
  } else {
    engine::Console::Error("LabelLocalizer: no label on '" + GetGameObject()->Name() + "' for " + LocaKey);
  }
}
