#include "presentation/animation/shake_in_out.h"

#include <algorithm>
#include <cmath>

ShakeInOut::ShakeInOut(engine::GameObject* target, float duration, int count, float angle, EEasingTypes easing)
    : _Target(target),
      _Duration(duration),
      _Angle(angle),
      _Count(static_cast<float>(count)),
      _EasingType(easing) {
  for (int i = 1; i <= count; ++i) _Iterations.push_back(duration / _Count * static_cast<float>(i));
  if (target) {
    float z = std::fmod(target->GetTransform().LocalRotationZ(), 360.f);
    if (z < 0.f) z += 360.f;
    if (z >= 360.f) z = 0.f;  // a tiny negative angle rounds up to 360
    _OldZ = z;
  } else {
    ReportMissingTarget("ShakeInOut");
  }
}

bool ShakeInOut::UpdateAnimation(float deltaTime) {
  _CurrentTime += deltaTime;
  const bool done = StepTime(_TotalCurrentTime, _Duration, deltaTime, _FirstFrame);

  float offset = 0.f;
  // Without periods there is nothing to shake (and no period length to
  // divide by); the object keeps its angle.
  if (!_Iterations.empty()) {
    const int last = static_cast<int>(_Iterations.size()) - 1;
    int k = last;
    if (_Duration > 0.f) {
      const float period = std::floor(_TotalCurrentTime / _Duration * _Count);
      k = period <= 0.f ? 0 : (period >= static_cast<float>(last) ? last : static_cast<int>(period));
    }
    if (k != _Idx) {
      _Idx = k;
      _State = 0;
      _CurrentTime = 0.f;
    }
    const float p = _Iterations.front();
    // The last period ends with the whole move: its time stops at its length.
    if (_TotalCurrentTime >= _Duration) _CurrentTime = std::min(_CurrentTime, p);

    const float e = Ease(_CurrentTime, p, _EasingType);
    const float a = _Angle;
    if (_CurrentTime < p / 4.f) {
      offset = -4.f * a * e;
    } else if (_CurrentTime < p / 2.f) {
      offset = 4.f * a * (e - 0.25f) - a;
      if (_State == 0) _State = 1;
    } else if (_CurrentTime < p * 3.f / 4.f) {
      offset = 4.f * a * (e - 0.5f);
      if (_State == 1) _State = 2;
    } else {
      offset = a - 4.f * a * (e - 0.75f);
      if (_State == 2) _State = 3;
    }
  }
  if (done) offset = 0.f;

  if (auto* object = _Target.Get()) object->GetTransform().SetLocalRotationZ(_OldZ + offset);
  _FirstFrame = true;
  return done;
}
