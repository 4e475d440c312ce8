/*
 * Steps a scale animation frame by frame: an eased base size, the same for width and height, plus
 * a swing carried over from the previous call. UpdateAnimation advances the time, moves the swing,
 * writes the sum to the target's local scale and returns true once the time is up.
 */
#include "presentation/animation/wobble_in_out.h"

WobbleInOut::WobbleInOut(engine::GameObject* target, float duration, bool wobbleIn, EEasingTypes easing,
                         float wobbleX, float wobbleY, int wobbleCount)
    : _Target(target),
      _Duration(duration),
      _EasingType(easing),
      _WobbleX(wobbleX),
      _WobbleY(wobbleY),
      _WobbleCount(wobbleCount),
      _CurrentScale(wobbleIn ? AnimPoint::Zero() : AnimPoint::One()),
      _WobbleIn(wobbleIn) {
  if (!target) ReportMissingTarget("WobbleInOut");
}

bool WobbleInOut::UpdateAnimation(float deltaTime) {
  const bool done = StepTime(_CurrentTime, _Duration, deltaTime, _FirstFrame);
  const float e = Ease(_CurrentTime, _Duration, _EasingType);

  // The swing advances by the raw frame time, also on the clamped last frame.
  // A duration that is not positive is over in one frame: a whole swing.
  const float swings = 2.f * static_cast<float>(_WobbleCount);
  // One swing crosses two amplitudes, hence the factor 2. With 10 swings in 0.75 s, a 0.015 s
  // frame gives 0.015 / 0.75 * 20 = 0.4, so a _WobbleX of 0.05 moves x by 0.02.
  const float step = _Duration > 0.f ? deltaTime / _Duration * swings : swings;
  if (_WobbleDir) {
    _CurrentWobble.x -= _WobbleX * step;
    _CurrentWobble.y += _WobbleY * step;
    // Only x is tested; pinning both axes to opposite ends drops the overshoot and keeps them in
    // step.
    if (_CurrentWobble.x < -_WobbleX) {
      _CurrentWobble = AnimPoint(-_WobbleX, _WobbleY);
      _WobbleDir = false;
    }
  } else {
    _CurrentWobble.x += _WobbleX * step;
    _CurrentWobble.y -= _WobbleY * step;
    if (_CurrentWobble.x > _WobbleX) {
      _CurrentWobble = AnimPoint(_WobbleX, -_WobbleY);
      _WobbleDir = true;
    }
  }
  if (done) _CurrentWobble = AnimPoint::Zero();

  const float base = ClampedInOut(_WobbleIn, e);
  _CurrentScale = AnimPoint(base, base);

  // A lost target skips the write, yet the time still runs out and the caller still gets its true.
  if (auto* object = _Target.Get()) {
    object->GetTransform().SetLocalScale(
        {_CurrentScale.x + _CurrentWobble.x, _CurrentScale.y + _CurrentWobble.y, 1.f});
  }
  _FirstFrame = true;
  return done;
}
