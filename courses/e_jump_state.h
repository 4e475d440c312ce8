#pragma once
#include <cstdint>

// The ride controller's jump state: a push while the button is held, then
// in the air; on land courses up to a second and (with the spring) a third
// jump. `landing` is never entered.
enum class EJumpState : std::int32_t {
  none = 0,
  jump = 1,
  jump_holding = 2,
  jump_in_air = 3,
  double_jump = 4,
  double_jump_holding = 5,
  double_jump_in_air = 6,
  triple_jump = 7,
  triple_jump_holding = 8,
  triple_jump_in_air = 9,
  landing = 10,
};
