/*
 * Steps a canvas group's alpha along an easing curve until the end value has been written.
 */
#include "presentation/animation/fade_in_out.h"

#include "engine/ui/canvas_group.h"

// _CurrentFade begins at the starting alpha, so CurrentFade() has a value although the group
// itself is still untouched.
FadeInOut::FadeInOut(engine::CanvasGroup* target, float duration, bool fadeIn, EEasingTypes easing)
    : _Target(target), _Duration(duration), _CurrentFade(fadeIn ? 0.f : 1.f), _FadeIn(fadeIn), _EasingType(easing) {
  if (!target) ReportMissingTarget("FadeInOut");
}

bool FadeInOut::UpdateAnimation(float deltaTime) {
  const bool done = StepTime(_CurrentTime, _Duration, deltaTime, _FirstFrame);
  _CurrentFade = ClampedInOut(_FadeIn, Ease(_CurrentTime, _Duration, _EasingType));
  if (auto* group = _Target.Get()) group->SetAlpha(_CurrentFade);
  _FirstFrame = true;
  return done;
}
