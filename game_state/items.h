#pragma once
#include <cstdint>

#include "framework/record.h"

// Counts of the twelve collectable items: held at "Game.Player.Items", and the
// collected and used totals in the statistics. Each field is named like the
// quest object it counts.
struct Items {
  std::int32_t Blaubeermuffins = 0;
  std::int32_t Drachenkristall = 0;
  std::int32_t Glitzergarn = 0;
  std::int32_t Sternenstaub = 0;
  std::int32_t RegenbogenDiamant = 0;
  std::int32_t Zauberbuch = 0;
  std::int32_t Haarspange = 0;
  std::int32_t Drachenei = 0;
  std::int32_t Himmelsstein = 0;
  std::int32_t Zauberspiegel = 0;
  std::int32_t Elster = 0;
  std::int32_t Wunderblume = 0;
};
LUMORA_RECORD_NAMED(Items, "Lumora.Data.InventoryData.Items",
                    Blaubeermuffins, Drachenkristall, Glitzergarn, Sternenstaub, RegenbogenDiamant,
                    Zauberbuch, Haarspange, Drachenei, Himmelsstein, Zauberspiegel, Elster,
                    Wunderblume)
