#pragma once
#include <cstdint>

// How a sticker is earned. The values are stored nowhere but are compared as
// numbers by callers, so they stay fixed.
enum class EStickerGroup : std::int32_t {
  NONE = 0,        // never earned; no catalogue row uses it
  FROM_START = 1,  // owned by every new player
  COURSE = 2,      // drawn by the course result screen after a ride
  TASKS = 3,       // a quest reward
  LEVEL = 4,       // paid by the player level table on a level-up
  LOCATION = 5,    // hidden in a location scene and found by tapping it
  BUY = 6,         // paid with the purchase of a good or a map place
};
