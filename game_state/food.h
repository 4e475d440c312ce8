#pragma once
#include <cstdint>

#include "framework/record.h"

// Counts of the five foods (quest objects FOOD_BLAUBEERE to FOOD_MEERESBLUETE):
// held at "Game.Player.Food", and the collected and fed totals in the statistics.
struct Food {
  std::int32_t Blaubeeren = 0;
  std::int32_t Pilze = 0;
  std::int32_t Kristallwasser = 0;
  std::int32_t Glanzbirne = 0;
  std::int32_t Meeresblueten = 0;
};
LUMORA_RECORD_NAMED(Food, "Lumora.Data.InventoryData.Food",
                    Blaubeeren, Pilze, Kristallwasser, Glanzbirne, Meeresblueten)
