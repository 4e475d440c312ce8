/*
 * Holds two counters, both starting at 0; AppearanceChangeTrackerEntity raises each by at most one
 * per avatar editing visit.
 */
#pragma once
#include <cstdint>

#include "framework/record.h"

// Counts of avatar edits, at "Game.Player.PlayerStatistics.Avatar".
struct AvatarStatistics {
  std::int32_t JewelleryChanged = 0;
  std::int32_t AppearanceChanged = 0;
};
LUMORA_RECORD_NAMED(AvatarStatistics, "Lumora.Data.StatisticData.AvatarStatistics",
                    JewelleryChanged, AppearanceChanged)
