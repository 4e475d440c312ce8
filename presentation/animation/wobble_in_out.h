#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "presentation/animation/anim_point.h"
#include "presentation/animation/easing.h"

// Grows an object from nothing to full size (wobbling in) or shrinks it away
// (wobbling out) while its width and height swing in opposite senses, about
// wobbleCount swings over the duration. It ends without wobble.
class WobbleInOut : public Easing {
 public:
  WobbleInOut(engine::GameObject* target, float duration, bool wobbleIn, EEasingTypes easing, float wobbleX,
              float wobbleY, int wobbleCount);

  bool UpdateAnimation(float deltaTime);

 private:
  engine::Handle<engine::GameObject> _Target;
  float _Duration;
  float _CurrentTime = 0.f;
  EEasingTypes _EasingType;
  float _WobbleX;
  float _WobbleY;
  std::int32_t _WobbleCount;
  AnimPoint _CurrentWobble = AnimPoint::Zero();
  bool _WobbleDir = false;
  AnimPoint _CurrentScale;
  bool _WobbleIn;
  bool _FirstFrame = false;
};
