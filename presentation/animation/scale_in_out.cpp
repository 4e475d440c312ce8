/*
 * Blends an object's local scale, each axis separately but all by the same eased progress, between
 * the scale read at construction and the target.
 */
#include "presentation/animation/scale_in_out.h"

ScaleInOut::ScaleInOut(engine::GameObject* target, float duration, engine::Vector3 scaleTo, EEasingTypes easing)
    : _Target(target), _Duration(duration), _ScaleTo(scaleTo), _EasingType(easing) {
  if (target) {
    // Read only once, so a scale set by other code during the animation is overwritten at the next
    // step.
    _OriginalScale = target->GetTransform().LocalScale();
  } else {
    ReportMissingTarget("ScaleInOut");
  }
}

bool ScaleInOut::UpdateAnimation(float deltaTime) {
  const bool done = StepTime(_CurrentTime, _Duration, deltaTime, _FirstFrame);
  const float e = Ease(_CurrentTime, _Duration, _EasingType);
  if (auto* object = _Target.Get()) {
    object->GetTransform().SetLocalScale({_OriginalScale.x + (_ScaleTo.x - _OriginalScale.x) * e,
                                          _OriginalScale.y + (_ScaleTo.y - _OriginalScale.y) * e,
                                          _OriginalScale.z + (_ScaleTo.z - _OriginalScale.z) * e});
  }
  _FirstFrame = true;
  return done;
}
