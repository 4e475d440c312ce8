/*
 * Copies an avatar and compares two avatars, part by part, through the helpers for a single item.
 * The full comparison includes the jewellery one, so a difference in a piece of jewellery makes
 * both true.
 */
#include "creatures/player_appearance.h"

std::shared_ptr<PlayerAppearance> PlayerAppearance::GetCopy() const {
  auto copy = std::make_shared<PlayerAppearance>();
  // A part added to the record also needs a line here and in a comparison, or edits to it go
  // unnoticed.
  copy->Koerper = CopyAppearanceItem(Koerper);
  copy->Gesicht = CopyAppearanceItem(Gesicht);
  copy->Augen = CopyAppearanceItem(Augen);
  copy->Haare = CopyAppearanceItem(Haare);
  copy->Fluegel = CopyAppearanceItem(Fluegel);
  copy->Kopfschmuck = CopyAppearanceItem(Kopfschmuck);
  copy->Halsschmuck = CopyAppearanceItem(Halsschmuck);
  copy->Knoechelschmuck = CopyAppearanceItem(Knoechelschmuck);
  copy->Kleid = CopyAppearanceItem(Kleid);
  return copy;
}

bool PlayerAppearance::DiffersFrom(const PlayerAppearance& pa) const {
  return AppearanceItemsDiffer(Koerper, pa.Koerper) || AppearanceItemsDiffer(Gesicht, pa.Gesicht) ||
         AppearanceItemsDiffer(Augen, pa.Augen) || AppearanceItemsDiffer(Haare, pa.Haare) ||
         AppearanceItemsDiffer(Fluegel, pa.Fluegel) || JewelleryDiffersFrom(pa) ||
         AppearanceItemsDiffer(Kleid, pa.Kleid);
}

bool PlayerAppearance::JewelleryDiffersFrom(const PlayerAppearance& pa) const {
  return AppearanceItemsDiffer(Kopfschmuck, pa.Kopfschmuck) || AppearanceItemsDiffer(Halsschmuck, pa.Halsschmuck) ||
         AppearanceItemsDiffer(Knoechelschmuck, pa.Knoechelschmuck);
}
