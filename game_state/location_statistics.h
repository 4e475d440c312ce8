#pragma once
#include <cstdint>

#include "framework/record.h"

// One map place or riding course. Unlocked is the place state: 0 locked,
// 1 buyable, 2 open.
struct LocationStatistics {
  std::int32_t Unlocked = 0;
  std::int32_t Visited = 0;
  std::int32_t CurrentRecord = 0;
};
LUMORA_RECORD_NAMED(LocationStatistics, "Lumora.Data.StatisticData.LocationStatistics",
                    Unlocked, Visited, CurrentRecord)
