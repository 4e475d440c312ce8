/*
 * Brings two kinds of language request, the stored choice at enabling and a button press, onto one
 * path. Both put a code that Loca recognises into SelectedLoca and call SwitchLoca, which changes
 * the language, saves the code, refreshes the text objects and announces the change.
 */
#include "presentation/localisation/loca_switcher.h"

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "game_state/global_definitions.h"
#include "presentation/localisation/loca.h"

namespace {
void SetAllActive(const std::vector<engine::Handle<engine::GameObject>>& objects, bool active) {
  for (const auto& object : objects)
    if (auto* o = object.Get()) o->SetActive(active);
}

void DispatchLocaChanged() {
  if (auto* signals = CS::NSSvc()) signals->Dispatch(GlobalDefinitions::SIG_LOCA_CHANGED);
}
}  // namespace

void LocaSwitcher::OnEnabled() {
  auto& prefs = engine::StoredPreferences();
  // A stored code that is not one of ours (an old build, a hand-edited file)
  // counts as no choice.
  SelectedLoca = std::string(
      Loca::LanguageOrDefault(prefs.HasKey(PrefsKey) ? prefs.GetString(PrefsKey) : std::string()));
  SwitchLoca(true);
}

void LocaSwitcher::SetLoca(const std::string& languageCode) {
  if (!Loca::IsLanguage(languageCode)) {
    engine::Console::Error("LocaSwitcher: unknown language code \"" + languageCode + "\" on '" +
                           GetGameObject()->Name() + "'");
    return;
  }
  SelectedLoca = languageCode;
  SwitchLoca(false);
}

void LocaSwitcher::SwitchLoca(bool initial) {
  auto* loca = CS::Loca();
  if (!loca) {
    engine::Console::Error("LocaSwitcher: no localisation service");
    return;
  }
  // Pressing the button of the current language ends here, without a save, a refresh or a signal.
  if (SelectedLoca == loca->CurrentLanguage()) {
    if (initial) DispatchLocaChanged();
    return;
  }
  // Must come before the refresh and the signal: whatever is enabled again or listens reads the
  // current language at that moment.
  loca->SetLoca(SelectedLoca);
  auto& prefs = engine::StoredPreferences();
  prefs.SetString(PrefsKey, SelectedLoca);
  prefs.Save();
  // Labels and object changers refresh when they are enabled again.
  SetAllActive(TranslationFieldsNoWait, false);
  SetAllActive(TranslationFieldsNoWait, true);
  StartRoutine(LocaSwitcherCO());
  DispatchLocaChanged();
}

engine::Routine LocaSwitcher::LocaSwitcherCO() {
  // Kept off until the frame ends, so these objects come back later than the change signal sent by
  // SwitchLoca.
  SetAllActive(TranslationFields, false);
  co_await engine::EndOfFrame{};
  SetAllActive(TranslationFields, true);
}
