/*
 * Follows the language-change signal while enabled and turns on exactly one of two containers,
 * depending on whether the button's code is the current language.
 */
#include "presentation/localisation/loca_switcher_button_helper.h"

#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "game_state/global_definitions.h"
#include "presentation/localisation/loca.h"

void LocaSwitcherButtonHelper::OnEnabled() {
  if (auto* signals = CS::NSSvc())
    signals->RegisterCallback(GlobalDefinitions::SIG_LOCA_CHANGED,
                              Callback::Bind(this, &LocaSwitcherButtonHelper::OnLocaChanged));
}

void LocaSwitcherButtonHelper::OnDisabled() {
  // Has to name the same signal and method as OnEnabled, or the registration would outlast the
  // disabling.
  if (auto* signals = CS::NSSvc())
    signals->UnregisterCallback(GlobalDefinitions::SIG_LOCA_CHANGED,
                                Callback::Bind(this, &LocaSwitcherButtonHelper::OnLocaChanged));
}

void LocaSwitcherButtonHelper::OnLocaChanged() {
  auto* loca = CS::Loca();
  if (!loca) return;
  const bool selected = LocaKey == loca->CurrentLanguage();
  if (auto* o = ContainerActive.Get()) o->SetActive(selected);
  if (auto* o = ContainerInactive.Get()) o->SetActive(!selected);
}
