/*
 * Moves an object's local x and y by adding an eased share of a fixed difference to the position
 * read at construction. Both constructors end up in the same setup, and each step writes x, y and
 * z together.
 */
#include "presentation/animation/slide_in_out.h"

SlideInOut::SlideInOut(engine::GameObject* target, float duration, const AnimPoint& toPosition, EEasingTypes easing,
                       EEasingTypes easingY)
    : _Target(target),
      _Duration(duration),
      _OriginalZ(1.f),
      _ToPosition(toPosition),
      _EasingTypeX(easing),
      _EasingTypeY(easingY) {
  if (target) {
    const engine::Vector3 p = target->GetTransform().LocalPosition();
    _OriginalPos = AnimPoint(p.x, p.y);
  } else {
    ReportMissingTarget("SlideInOut");
  }
  _Diff = AnimPoint(_ToPosition.x - _OriginalPos.x, _ToPosition.y - _OriginalPos.y);
}

// The point constructor runs first and sets _OriginalZ to 1; the body then replaces it with the
// destination's z.
SlideInOut::SlideInOut(engine::GameObject* target, float duration, engine::Vector3 toPosition, EEasingTypes easing,
                       EEasingTypes easingY)
    : SlideInOut(target, duration, AnimPoint(toPosition.x, toPosition.y), easing, easingY) {
  _OriginalZ = toPosition.z;
}

bool SlideInOut::UpdateAnimation(float deltaTime) {
  const bool done = StepTime(_CurrentTime, _Duration, deltaTime, _FirstFrame);
  const float ex = Ease(_CurrentTime, _Duration, _EasingTypeX);
  // Ease would treat none as linear, so it has to be caught here for y to share the x progress.
  const float ey = _EasingTypeY == EEasingTypes::none ? ex : Ease(_CurrentTime, _Duration, _EasingTypeY);
  if (auto* object = _Target.Get()) {
    object->GetTransform().SetLocalPosition(
        {_OriginalPos.x + ex * _Diff.x, _OriginalPos.y + ey * _Diff.y, _OriginalZ});
  }
  _FirstFrame = true;
  return done;
}
