#pragma once
#include <cstdint>

#include "framework/record.h"

// A riding creature's race (Creature.Race): land, air (Luft) or water (Wasser).
enum class ECreatureRace : std::int32_t {
  None = 0,
  Land = 1,
  Luft = 2,
  Wasser = 3,
};
LUMORA_ENUM_NAMED(ECreatureRace, "Lumora.Managers.ECreatureRace",
                  None, Land, Luft, Wasser)
