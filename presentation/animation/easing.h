#pragma once
#include <string_view>

#include "presentation/animation/e_easing_types.h"

// The eased progress of the game's 24 curves, and the base of every animation
// value class. Owners step an animation by calling its UpdateAnimation(frame
// time) each frame until it returns true; there are no virtual operations, so
// owners hold the concrete animation type.
class Easing {
 public:
  // Nominally 0 at time 0 and 1 at time == duration, in single precision. The
  // progress is not clamped: times beyond the duration extrapolate the curve.
  // A duration that is not positive counts as already complete (the curve's
  // end value) rather than dividing by zero.
  float Ease(float time, float duration, EEasingTypes type) const;

 protected:
  // The stepping rule every animation shares: advance `currentTime`, clamp it
  // to `duration` and answer whether the animation has finished. A call only
  // reports completion when an earlier call had already run (`firstFrame`),
  // so the end value is always written once before the owner drops the object.
  static bool StepTime(float& currentTime, float duration, float deltaTime, bool firstFrame);
  // An animation built without a target steps as usual and writes nothing;
  // it says so once, when it is built.
  static void ReportMissingTarget(std::string_view animation);
  // The shared value of the in/out animations (alpha fades, wobble base) at
  // eased progress e: e going in, 1 - e going out, stopped at the far end.
  static float ClampedInOut(bool in, float e);
};
