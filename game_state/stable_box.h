#pragma once
#include <memory>

#include "creatures/creature.h"
#include "framework/record.h"

// A bought stable box. An empty box holds no creature; the selected box's
// creature is the very object Player.CurrentCreature points to.
struct StableBox {
  std::shared_ptr<::Creature> Creature;
};
LUMORA_RECORD_NAMED(StableBox, "Lumora.Data.InventoryData.StableBox",
                    Creature)
