/*
 * Turns one toggle signal into an open or close animation of two objects. OnTogglePowerups flips
 * _Closed on each run, and OnUpdate reads it to tell a finished closing, which deactivates the
 * objects, from a finished opening, which leaves them on.
 */
#include "presentation/powerups/powerups_upgrade_popup_entity.h"

#include "engine/core/console.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "game_state/global_definitions.h"
#include "presentation/animation/ui_default_animation.h"

void PowerupsUpgradePopupEntity::OnEnabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(GlobalDefinitions::SIG_OPEN_POPUP_POWERUPS,
                              Callback::Bind(this, &PowerupsUpgradePopupEntity::OnTogglePowerups));
}

void PowerupsUpgradePopupEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(GlobalDefinitions::SIG_OPEN_POPUP_POWERUPS,
                                Callback::Bind(this, &PowerupsUpgradePopupEntity::OnTogglePowerups));
}

bool PowerupsUpgradePopupEntity::HasParts() {
  if (Blocker && Content) return true;
  if (!_ReportedMissing)
    engine::Console::Error("PowerupsUpgradePopupEntity: no blocker or content animation on " +
                           GetGameObject()->Name());
  _ReportedMissing = true;
  return false;
}

bool PowerupsUpgradePopupEntity::AnimationsDone() const { return Blocker->AllDone() && Content->AllDone(); }

void PowerupsUpgradePopupEntity::OnTogglePowerups() {
  if (!HasParts()) return;
  // The swap comes before the start, so even the first toggle, from the closing direction, plays
  // as an opening.
  Blocker->SwapDirections();
  Content->SwapDirections();
  Blocker->GetGameObject()->SetActive(true);
  Content->GetGameObject()->SetActive(true);
  Blocker->StartAnimations();
  Content->StartAnimations();
  _Closed = !_Closed;
}

void PowerupsUpgradePopupEntity::OnClosePowerups() {
  if (!HasParts()) return;
  if (Blocker->GetGameObject()->ActiveSelf() && AnimationsDone()) OnTogglePowerups();
}

void PowerupsUpgradePopupEntity::OnUpdate() {
  // The handles are tested here directly, not through HasParts, so a missing part is reported when
  // the screen is used and not by the first frame.
  if (!_Closed || !Blocker || !Content) return;
  if (Blocker->GetGameObject()->ActiveSelf() && AnimationsDone()) {
    Blocker->GetGameObject()->SetActive(false);
    Content->GetGameObject()->SetActive(false);
  }
}
