#pragma once
#include "engine/core/object.h"

class UIDefaultAnimation;

// The HUD's sign of the running power-up: a backdrop with the icon of the
// boost, arrow, star magnet or spring for as many seconds as the player's
// upgrade gives it, blinking over its last BlinkTime seconds, or the
// head-start icon until the controller reports the head start's end. The
// gem magnet and the extra heart have no icon.
class CoursePowerupIndicatorEntity : public engine::Behaviour {
 public:
  // ---- Scene references ----
  // The backdrop; its UIDefaultAnimation blinks.
  engine::Handle<engine::GameObject> BG;
  engine::Handle<engine::GameObject> Headstart;
  engine::Handle<engine::GameObject> Boost;
  engine::Handle<engine::GameObject> Dash;
  engine::Handle<engine::GameObject> Magnet;
  engine::Handle<engine::GameObject> Spring;
  // Seconds before the end at which the blinking starts.
  float BlinkTime = 1.f;

  // ---- Signal handlers ----
  void OnCollectBoost();
  void OnCollectArrow();
  void OnCollectStarMagnet();
  void OnCollectSpring();
  void OnCollectHeadStart();
  // "riding.poweruphandling.finished" while the head-start icon is shown.
  void OnHeadStartEnd();
  // The controller's power-up timers stand still while the ride is paused;
  // the icon's time with them, or it would run out before its power-up.
  void OnPause() { _Pause = true; }
  void OnResume() { _Pause = false; }

  // ---- Read by tests ----
  float Timer() const { return _Timer; }
  bool Blinking() const { return _BlinkAnim.Get() != nullptr; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  void Show(engine::Handle<engine::GameObject>& icon);
  void HideAll();
  static bool Shown(const engine::Handle<engine::GameObject>& object);
  void DetachHeadStartEnd();

  engine::Handle<UIDefaultAnimation> _BlinkAnim;
  float _Timer = 0.f;
  bool _Pause = false;
  bool _HeadStartEndAttached = false;
};
