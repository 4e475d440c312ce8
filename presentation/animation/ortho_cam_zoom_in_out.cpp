/*
 * Blends a camera's orthographic size from the size read at construction to _ZoomTo, by eased
 * progress.
 */
#include "presentation/animation/ortho_cam_zoom_in_out.h"

#include "engine/render/camera.h"

OrthoCamZoomInOut::OrthoCamZoomInOut(engine::Camera* target, float duration, float zoomTo, EEasingTypes easing)
    : _Target(target), _Duration(duration), _ZoomTo(zoomTo), _EasingType(easing) {
  if (target) {
    _OriginalZoom = target->OrthographicSize();
  } else {
    ReportMissingTarget("OrthoCamZoomInOut");
  }
}

bool OrthoCamZoomInOut::UpdateAnimation(float deltaTime) {
  const bool done = StepTime(_CurrentTime, _Duration, deltaTime, _FirstFrame);
  const float e = Ease(_CurrentTime, _Duration, _EasingType);
  // From size 5 to 3, an e of 0.5 writes 4. A camera that is gone is skipped, while the time still
  // runs on.
  if (auto* camera = _Target.Get()) camera->SetOrthographicSize(_OriginalZoom + e * (_ZoomTo - _OriginalZoom));
  _FirstFrame = true;
  return done;
}
