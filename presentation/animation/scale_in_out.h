#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "presentation/animation/easing.h"

// Moves an object's local scale from its scale at construction to a target
// scale. Not clamped: a curve that overshoots 1 overshoots the scale too.
class ScaleInOut : public Easing {
 public:
  ScaleInOut(engine::GameObject* target, float duration, engine::Vector3 scaleTo, EEasingTypes easing);

  bool UpdateAnimation(float deltaTime);

 private:
  engine::Handle<engine::GameObject> _Target;
  float _Duration;
  float _CurrentTime = 0.f;
  engine::Vector3 _ScaleTo;
  engine::Vector3 _OriginalScale{1.f, 1.f, 1.f};
  bool _FirstFrame = false;
  EEasingTypes _EasingType;
};
