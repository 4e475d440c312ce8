#pragma once
#include "engine/core/object.h"
#include "presentation/animation/easing.h"

namespace engine {
class Camera;
}

// Moves a camera's orthographic size from its size at construction to a
// target size.
class OrthoCamZoomInOut : public Easing {
 public:
  OrthoCamZoomInOut(engine::Camera* target, float duration, float zoomTo, EEasingTypes easing);

  bool UpdateAnimation(float deltaTime);

 private:
  engine::Handle<engine::Camera> _Target;
  float _Duration;
  float _CurrentTime = 0.f;
  float _ZoomTo;
  float _OriginalZoom = 0.f;
  bool _FirstFrame = false;
  EEasingTypes _EasingType;
};
