#pragma once
#include "engine/core/object.h"

class UIDefaultAnimation;

// Shows and hides the power-up upgrade screen as a whole: a scene button
// (SignalButtonEntity) dispatches "Global.Popup.Open.Powerups", each of which
// toggles the screen, and the screen's close button calls OnClosePowerups.
// The blocker and the content panel carry UI animations set in the closing
// direction; each toggle reverses and restarts both, and once a closing pair
// has finished both objects are deactivated.
//
// Without its blocker or content (a misconfigured scene) it reports once and
// does nothing.
class PowerupsUpgradePopupEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  engine::Handle<UIDefaultAnimation> Blocker;
  engine::Handle<UIDefaultAnimation> Content;

  void OnTogglePowerups();
  // Ignored while the screen is closed or its animations still run.
  void OnClosePowerups();

  bool _Closed = true;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  bool HasParts();
  bool AnimationsDone() const;
  bool _ReportedMissing = false;
};
