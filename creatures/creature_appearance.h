#pragma once
#include <memory>

#include "creatures/appearance_item.h"
#include "framework/record.h"

// How a riding creature looks: eight parts. A new record has no parts; the
// roster creates all eight when it creates the creature.
struct CreatureAppearance {
  std::shared_ptr<AppearanceItem> Koerper;
  std::shared_ptr<AppearanceItem> Tattoo;
  std::shared_ptr<AppearanceItem> Schweif;
  std::shared_ptr<AppearanceItem> Maehne;
  std::shared_ptr<AppearanceItem> Horn;
  std::shared_ptr<AppearanceItem> Fluegel;
  std::shared_ptr<AppearanceItem> Kopfschmuck;
  std::shared_ptr<AppearanceItem> Fesselschmuck;

  // A baseline for the two comparisons below, taken before an edit.
  std::shared_ptr<CreatureAppearance> GetCopy() const;
  // Any of the eight parts differs from pa's in any value.
  bool DiffersFrom(const CreatureAppearance& pa) const;
  // Kopfschmuck or Fesselschmuck differs from pa's.
  bool JewelleryDiffersFrom(const CreatureAppearance& pa) const;
};
LUMORA_RECORD_NAMED(CreatureAppearance, "Lumora.Data.CreatureData.CreatureAppearance",
                    Koerper, Tattoo, Schweif, Maehne, Horn, Fluegel, Kopfschmuck, Fesselschmuck)
