#pragma once
#include "engine/core/object.h"
#include "presentation/animation/easing.h"

class ISetAlpha;

// Fades any ISetAlpha target in (0 to 1) or out (1 to 0). Nothing is written
// before the first step.
class FadeSetAlphaInOut : public Easing {
 public:
  // When the target is also a scene object or behaviour, its destruction is
  // noticed and the fade stops writing to it.
  FadeSetAlphaInOut(ISetAlpha* target, float duration, bool fadeIn, EEasingTypes easing);

  bool UpdateAnimation(float deltaTime);
  // The alpha last written.
  float CurrentFade() const { return _CurrentFade; }

 private:
  ISetAlpha* LiveTarget() const;

  ISetAlpha* _Target;
  float _Duration;
  float _CurrentTime = 0.f;
  float _CurrentFade;
  bool _FadeIn;
  EEasingTypes _EasingType;
  bool _FirstFrame = false;
  // Set when _Target is an engine object: tells whether it still exists.
  engine::Handle<engine::Object> _TargetLife;
  bool _TargetIsObject = false;
};
