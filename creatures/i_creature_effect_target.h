#pragma once
#include "engine/core/math.h"

// The colour effect of a drawn creature, as the ride's body pulses it while
// the creature is invulnerable: the creature renderer implements it on its
// parts' materials. Lives here so the ride can drive it without knowing the
// renderer.
class ICreatureEffectTarget {
 public:
  virtual ~ICreatureEffectTarget() = default;
  // The colour the effect blends towards.
  virtual void SetEffectColor(engine::Color color) = 0;
  // How much of it shows: 0 none, 1 full colour.
  virtual void SetEffectValue(float value) = 0;
};
