#pragma once
#include "engine/ui/image.h"
#include "presentation/animation/color_fade.h"

// Moves a UI image's colour (all four channels) from its colour at
// construction to a target colour; Reset runs it again from the present one.
class FadeColorInOut : public ColorFade<engine::Image> {
 public:
  FadeColorInOut(engine::Image* target, float duration, engine::Color targetColor, EEasingTypes easing)
      : ColorFade(target, duration, targetColor, easing, "FadeColorInOut") {}
};
