#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "presentation/animation/anim_point.h"
#include "presentation/animation/easing.h"

// Moves an object's local x and y from where it is at construction to a
// destination, each axis with its own curve (easingY none: y follows the x
// curve). The z is set on every step: 1.0 with a point destination, the
// destination's z with a vector one.
class SlideInOut : public Easing {
 public:
  SlideInOut(engine::GameObject* target, float duration, const AnimPoint& toPosition, EEasingTypes easing,
             EEasingTypes easingY);
  SlideInOut(engine::GameObject* target, float duration, engine::Vector3 toPosition, EEasingTypes easing,
             EEasingTypes easingY);

  bool UpdateAnimation(float deltaTime);

 private:
  engine::Handle<engine::GameObject> _Target;
  float _Duration;
  float _CurrentTime = 0.f;
  float _OriginalZ;
  AnimPoint _OriginalPos;
  AnimPoint _ToPosition;
  AnimPoint _Diff;
  EEasingTypes _EasingTypeX;
  EEasingTypes _EasingTypeY;
  bool _FirstFrame = false;
};
