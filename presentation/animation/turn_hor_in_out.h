#pragma once
#include "presentation/animation/quarter_turn.h"

// Turns an object a quarter about its vertical (y) axis: in from edge-on to
// facing, or out from facing to edge-on. Drawn as a horizontal squash.
class TurnHorInOut : public QuarterTurn<true> {
 public:
  TurnHorInOut(engine::GameObject* target, float duration, bool rotateIn, EEasingTypes easing)
      : QuarterTurn(target, duration, rotateIn, easing, "TurnHorInOut") {}
};
