#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "presentation/animation/easing.h"

// The quarter turn shared by TurnHorInOut (about the vertical y axis) and
// TurnVerInOut (about the horizontal x axis): turning in goes from edge-on
// (90 degrees) to facing (0), turning out the other way. The angle is written
// in whole degrees, rounded to the nearest with halves to the even neighbour,
// and the two other angles are set to 0.
template <bool AboutY>
class QuarterTurn : public Easing {
 public:
  // True once an earlier call has reached the end; see Easing::StepTime.
  bool UpdateAnimation(float deltaTime) {
    const bool done = StepTime(_CurrentTime, _Duration, deltaTime, _FirstFrame);
    const float e = Ease(_CurrentTime, _Duration, _EasingType);
    // nearbyint rounds halves to even in the default rounding mode. Only
    // the far end can be passed by the curves; both ends are held so the
    // conversion to int is always defined.
    const float r = std::nearbyint((_RotateIn ? 1.f - e : e) * 90.f);
    _CurrentRotation = r > 0.f ? (r < 90.f ? static_cast<std::int32_t>(r) : 90) : 0;
    if (auto* object = _Target.Get()) {
      const float angle = static_cast<float>(_CurrentRotation);
      object->GetTransform().SetLocalEulerAngles(AboutY ? engine::Vector3{0.f, angle, 0.f}
                                                        : engine::Vector3{angle, 0.f, 0.f});
    }
    _FirstFrame = true;
    return done;
  }

  // The whole degrees last written (0 or 90 before the first step).
  std::int32_t CurrentRotation() const { return _CurrentRotation; }

 protected:
  QuarterTurn(engine::GameObject* target, float duration, bool rotateIn, EEasingTypes easing,
              std::string_view animation)
      : _Target(target),
        _Duration(duration),
        _CurrentRotation(rotateIn ? 0 : 90),
        _RotateIn(rotateIn),
        _EasingType(easing) {
    if (!target) ReportMissingTarget(animation);
  }

 private:
  engine::Handle<engine::GameObject> _Target;
  float _Duration;
  float _CurrentTime = 0.f;
  std::int32_t _CurrentRotation;
  bool _RotateIn;
  EEasingTypes _EasingType;
  bool _FirstFrame = false;
};
