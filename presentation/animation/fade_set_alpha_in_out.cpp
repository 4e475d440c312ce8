/*
 * Fades a target known only by its interface, checking before each write that it still exists
 * where that can be told.
 */
#include "presentation/animation/fade_set_alpha_in_out.h"

#include "presentation/animation/i_set_alpha.h"

FadeSetAlphaInOut::FadeSetAlphaInOut(ISetAlpha* target, float duration, bool fadeIn, EEasingTypes easing)
    : _Target(target), _Duration(duration), _CurrentFade(fadeIn ? 0.f : 1.f), _FadeIn(fadeIn), _EasingType(easing) {
  if (!_Target) ReportMissingTarget("FadeSetAlphaInOut");
  // The interface says nothing about lifetime, so the cast finds out whether a handle can watch
  // the target.
  if (auto* object = dynamic_cast<engine::Object*>(target)) {
    _TargetLife = object;
    _TargetIsObject = true;
  }
}

ISetAlpha* FadeSetAlphaInOut::LiveTarget() const {
  // The flag separates a destroyed object from a target that never was one.
  if (_TargetIsObject && !_TargetLife) return nullptr;
  return _Target;
}

bool FadeSetAlphaInOut::UpdateAnimation(float deltaTime) {
  const bool done = StepTime(_CurrentTime, _Duration, deltaTime, _FirstFrame);
  _CurrentFade = ClampedInOut(_FadeIn, Ease(_CurrentTime, _Duration, _EasingType));
  if (auto* target = LiveTarget()) target->SetAlpha(_CurrentFade);
  _FirstFrame = true;
  return done;
}
