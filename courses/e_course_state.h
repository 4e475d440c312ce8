#pragma once
#include <cstdint>

// The ride controller's speed state: the three speed stages with their
// climbs, the endless growth after them, an obstacle hit, the two power-up
// speeds with their slow-downs, and the end.
enum class ECourseState : std::int32_t {
  none = 0,
  accelerate_to_slow = 1,
  slow = 2,
  accelerate_to_normal = 3,
  normal = 4,
  accelerate_to_fast = 5,
  fast = 6,
  periodical_acceleration = 7,
  object_hit = 8,
  headstart = 9,
  headstart_over = 10,
  boost = 11,
  boost_over = 12,
  game_over = 13,
};
