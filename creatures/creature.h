#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "creatures/creature_appearance.h"
#include "framework/record.h"

// One riding creature, held by a stable box. Race is an ECreatureRace value;
// RaceInitiallySelected is 1 once the creature editor has been closed once for
// it. A new record sets nothing; the roster fills every field when it creates
// a creature.
struct Creature {
  std::optional<std::string> Name;
  std::int32_t Race = 0;
  std::shared_ptr<CreatureAppearance> Appearance;
  std::int32_t RaceInitiallySelected = 0;
};
LUMORA_RECORD_NAMED(Creature, "Lumora.Data.CreatureData.Creature", Name, Race, Appearance, RaceInitiallySelected)
