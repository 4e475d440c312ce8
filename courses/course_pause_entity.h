#pragma once
#include "engine/core/object.h"

class UIDefaultAnimation;
namespace engine {
class Label;
}

// The ride's pause popup. It opens on "riding.pause" (the ride and every
// ride behaviour freeze on the same signal). Resume closes it and counts
// down from 3 before "riding.resume" lets the ride go on; restart asks
// first, then discards the ride (unscored) and loads the ride scene again
// with the same course; end asks first, then finishes the ride as if the
// last heart were lost, so it is scored and the result screen follows.
class CoursePauseEntity : public engine::Behaviour {
 public:
  // Fades in when its object is switched on.
  engine::Handle<UIDefaultAnimation> Blocker;
  // The panel with the buttons; scales in when its object is switched on.
  engine::Handle<UIDefaultAnimation> Container;
  engine::Handle<engine::Label> Countdown;
  // The pause button: hidden for good once the ride is over.
  engine::Handle<engine::GameObject> PauseButton;

  // Seconds the countdown starts from once the popup has closed.
  static constexpr float COUNTDOWN_SECONDS = 3.49f;

  // ---- Scene-bound operations ----
  void OnResumeRiding();
  void OnRestartCourse();
  void OnMoveToMap();

  // ---- Signal handlers ----
  void OnPauseRiding();
  void OnRestartDeclined();
  void OnRestartConfirmed();
  void OnEndDeclined();
  void OnEndConfirmed();
  // "riding.finished" or "ridin.aborted": the ride is over for good.
  void OnRideOver();

  // ---- Read by tests ----
  bool ContinueRiding() const { return _ContinueRiding; }
  bool PopupClosing() const { return _PopupClosing; }
  float CountdownLeft() const { return _Countdown; }
  // The popup's panel is shown (open, opening or closing).
  bool IsOpen() const;
  // A pause now would freeze a ride that still runs: not over, and the
  // popup not open (the countdown may be running).
  bool CanPause() const { return !_Over && !IsOpen(); }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  void SetCountdownText(int value);
  void ShowCountdown(bool shown);
  void Ask(const char* titleKey, const char* textKey, void (CoursePauseEntity::*declined)(),
           void (CoursePauseEntity::*confirmed)());
  void Detach(void (CoursePauseEntity::*declined)(), void (CoursePauseEntity::*confirmed)());
  bool AnimationsDone() const;
  void SwapBoth();
  void StartBoth();
  void SetObjectsActive(bool active);

  bool _ContinueRiding = false;
  bool _PopupClosing = false;
  float _Countdown = 0.f;
  // The ride has ended or been discarded: the popup answers nothing more.
  bool _Over = false;
  int _ShownCountdown = -1;
  // The animations' directions are swapped (closing).
  bool _Swapped = false;
};
