#pragma once
#include "engine/render/sprite_renderer.h"
#include "presentation/animation/color_fade.h"

// Moves a sprite renderer's colour (all four channels) from its colour at
// construction to a target colour; Reset runs it again from the present one.
class FadeSpriteInOut : public ColorFade<engine::SpriteRenderer> {
 public:
  FadeSpriteInOut(engine::SpriteRenderer* target, float duration, engine::Color targetColor, EEasingTypes easing)
      : ColorFade(target, duration, targetColor, easing, "FadeSpriteInOut") {}
};
