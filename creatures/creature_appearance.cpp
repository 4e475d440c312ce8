/*
 * Copies and compares the eight parts of a creature's look by handing each one to the shared item
 * helpers. An editor can take GetCopy before an edit and later ask DiffersFrom or
 * JewelleryDiffersFrom what changed. The full comparison ends in the jewellery one, so a jewellery
 * change counts in both answers.
 */
#include "creatures/creature_appearance.h"

std::shared_ptr<CreatureAppearance> CreatureAppearance::GetCopy() const {
  auto copy = std::make_shared<CreatureAppearance>();
  copy->Koerper = CopyAppearanceItem(Koerper);
  copy->Tattoo = CopyAppearanceItem(Tattoo);
  copy->Schweif = CopyAppearanceItem(Schweif);
  copy->Maehne = CopyAppearanceItem(Maehne);
  copy->Horn = CopyAppearanceItem(Horn);
  copy->Fluegel = CopyAppearanceItem(Fluegel);
  copy->Kopfschmuck = CopyAppearanceItem(Kopfschmuck);
  copy->Fesselschmuck = CopyAppearanceItem(Fesselschmuck);
  return copy;
}

bool CreatureAppearance::DiffersFrom(const CreatureAppearance& pa) const {
  return AppearanceItemsDiffer(Koerper, pa.Koerper) || AppearanceItemsDiffer(Tattoo, pa.Tattoo) ||
         AppearanceItemsDiffer(Schweif, pa.Schweif) || AppearanceItemsDiffer(Maehne, pa.Maehne) ||
         AppearanceItemsDiffer(Horn, pa.Horn) || AppearanceItemsDiffer(Fluegel, pa.Fluegel) ||
         JewelleryDiffersFrom(pa);
}

bool CreatureAppearance::JewelleryDiffersFrom(const CreatureAppearance& pa) const {
  return AppearanceItemsDiffer(Kopfschmuck, pa.Kopfschmuck) || AppearanceItemsDiffer(Fesselschmuck, pa.Fesselschmuck);
}
