#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "presentation/animation/easing.h"

// Shakes an object about its z axis: `count` back-and-forth turns of
// amplitude `angle` degrees, one per period of duration / count, each going
// 0, -angle, 0, +angle, 0 in quarters with a linear curve. The last step puts
// the z angle back where it was at construction. A count of 0 or less shakes
// nothing but still runs its duration.
class ShakeInOut : public Easing {
 public:
  ShakeInOut(engine::GameObject* target, float duration, int count, float angle, EEasingTypes easing);

  bool UpdateAnimation(float deltaTime);

 private:
  engine::Handle<engine::GameObject> _Target;
  float _Duration;
  float _CurrentTime = 0.f;  // within the current period
  float _TotalCurrentTime = 0.f;
  float _Angle;
  float _Count;
  // The end time of each period.
  std::vector<float> _Iterations;
  bool _FirstFrame = false;
  EEasingTypes _EasingType;
  float _OldZ = 0.f;
  std::int32_t _State = 0;  // last quarter of the period entered, 0..3
  std::int32_t _Idx = 0;    // current period
};
