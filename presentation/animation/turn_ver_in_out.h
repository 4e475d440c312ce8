#pragma once
#include "presentation/animation/quarter_turn.h"

// Turns an object a quarter about its horizontal (x) axis: in from edge-on to
// facing, or out from facing to edge-on. Drawn as a vertical squash.
class TurnVerInOut : public QuarterTurn<false> {
 public:
  TurnVerInOut(engine::GameObject* target, float duration, bool rotateIn, EEasingTypes easing)
      : QuarterTurn(target, duration, rotateIn, easing, "TurnVerInOut") {}
};
