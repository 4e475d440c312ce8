#pragma once
#include <algorithm>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "presentation/animation/easing.h"

// The colour fade shared by FadeColorInOut (UI image) and FadeSpriteInOut
// (sprite renderer): all four channels move from the target's colour at
// construction (or at Reset) to a target colour. `Target` is any behaviour
// with GetColor / SetColor.
template <class Target>
class ColorFade : public Easing {
 public:
  // True once an earlier call has reached the end; see Easing::StepTime.
  bool UpdateAnimation(float deltaTime) {
    const bool done = StepTime(_CurrentTime, _Duration, deltaTime, _FirstFrame);
    // Overshooting curves would push the colour past its target; it stops there.
    const float e = std::min(Ease(_CurrentTime, _Duration, _EasingType), 1.f);
    if (Target* target = _Target.Get()) {
      target->SetColor({_OriginalColor.r + _ColorDiff.r * e, _OriginalColor.g + _ColorDiff.g * e,
                        _OriginalColor.b + _ColorDiff.b * e, _OriginalColor.a + _ColorDiff.a * e});
    }
    _FirstFrame = true;
    return done;
  }

  // Runs the same fade again from the target's present colour.
  void Reset() {
    _CurrentTime = 0.f;
    CaptureOriginal();
    _FirstFrame = false;
  }

 protected:
  ColorFade(Target* target, float duration, engine::Color targetColor, EEasingTypes easing,
            std::string_view animation)
      : _Target(target), _Duration(duration), _TargetColor(targetColor), _EasingType(easing) {
    if (!_Target) ReportMissingTarget(animation);
    CaptureOriginal();
  }

 private:
  void CaptureOriginal() {
    if (Target* target = _Target.Get()) _OriginalColor = target->GetColor();
    _ColorDiff = {_TargetColor.r - _OriginalColor.r, _TargetColor.g - _OriginalColor.g,
                  _TargetColor.b - _OriginalColor.b, _TargetColor.a - _OriginalColor.a};
  }

  engine::Handle<Target> _Target;
  float _Duration;
  float _CurrentTime = 0.f;
  engine::Color _TargetColor;
  engine::Color _OriginalColor;
  engine::Color _ColorDiff;
  EEasingTypes _EasingType;
  bool _FirstFrame = false;
};
