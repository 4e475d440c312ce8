#pragma once
#include <cstdint>

// One row of the player level table: what reaching `Level` costs and pays.
struct PlayerLevel {
  std::int32_t Level = 0;       // the level this row leads to; -1 for the closing row
  std::int32_t Cost = 0;        // points needed to reach it
  std::int32_t Gems = 0;        // gems paid on reaching it
  std::int32_t StickerID = -1;  // internal id of the sticker paid on reaching it; -1 none

  friend constexpr bool operator==(const PlayerLevel&, const PlayerLevel&) = default;
};
