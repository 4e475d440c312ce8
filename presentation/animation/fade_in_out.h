#pragma once
#include "engine/core/object.h"
#include "presentation/animation/easing.h"

namespace engine {
class CanvasGroup;
}

// Fades a canvas group in (alpha 0 to 1) or out (1 to 0). Nothing is written
// before the first step.
class FadeInOut : public Easing {
 public:
  FadeInOut(engine::CanvasGroup* target, float duration, bool fadeIn, EEasingTypes easing);

  bool UpdateAnimation(float deltaTime);
  // The alpha last written.
  float CurrentFade() const { return _CurrentFade; }

 private:
  engine::Handle<engine::CanvasGroup> _Target;
  float _Duration;
  float _CurrentTime = 0.f;
  float _CurrentFade;
  bool _FadeIn;
  EEasingTypes _EasingType;
  bool _FirstFrame = false;
};
