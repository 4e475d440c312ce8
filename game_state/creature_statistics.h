#pragma once
#include <cstdint>

#include "framework/record.h"

// Creature counters, at "Game.Player.PlayerStatistics.Creature": creatures
// created (Baught, so spelled in save files) and released, most and current
// held, pettings and feedings (in total and per food), different races in the
// stable, and creature edits.
struct CreatureStatistics {
  std::int32_t Baught = 0;
  std::int32_t Sold = 0;
  std::int32_t OwnedMax = 0;
  std::int32_t OwnedCurrent = 0;
  std::int32_t Pet = 0;
  std::int32_t FoodGiven = 0;
  std::int32_t WaterGiven = 0;
  std::int32_t Given_Blaubeeren = 0;
  std::int32_t Given_Pilze = 0;
  std::int32_t Given_Kristallwasser = 0;
  std::int32_t Given_Glanzbirne = 0;
  std::int32_t Given_Meeresblueten = 0;
  std::int32_t UnlockedTypes = 0;
  std::int32_t TypesInStables = 0;
  std::int32_t JewelleryChanged = 0;
  std::int32_t AppearanceChanged = 0;
};
LUMORA_RECORD_NAMED(CreatureStatistics, "Lumora.Data.StatisticData.CreatureStatistics",
                    Baught, Sold, OwnedMax, OwnedCurrent, Pet, FoodGiven, WaterGiven,
                    Given_Blaubeeren, Given_Pilze, Given_Kristallwasser, Given_Glanzbirne,
                    Given_Meeresblueten, UnlockedTypes, TypesInStables, JewelleryChanged,
                    AppearanceChanged)
