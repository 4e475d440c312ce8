#pragma once
#include <cstdint>
#include <memory>

#include "creatures/appearance_item.h"
#include "framework/record.h"

// The avatar, at "Game.Player.Appearance": nine parts, then InitiallyConfigured
// (1 once the avatar editor has been closed once). A new record has no parts;
// the new-player defaults create all nine.
struct PlayerAppearance {
  std::shared_ptr<AppearanceItem> Koerper;
  std::shared_ptr<AppearanceItem> Gesicht;
  std::shared_ptr<AppearanceItem> Augen;
  std::shared_ptr<AppearanceItem> Haare;
  std::shared_ptr<AppearanceItem> Fluegel;
  std::shared_ptr<AppearanceItem> Kopfschmuck;
  std::shared_ptr<AppearanceItem> Halsschmuck;
  std::shared_ptr<AppearanceItem> Knoechelschmuck;
  std::shared_ptr<AppearanceItem> Kleid;
  std::int32_t InitiallyConfigured = 0;

  // A baseline for the two comparisons below, taken before an edit: every part
  // copied, InitiallyConfigured left 0 because no comparison reads it.
  std::shared_ptr<PlayerAppearance> GetCopy() const;
  // Any of the nine parts differs from pa's in any value.
  bool DiffersFrom(const PlayerAppearance& pa) const;
  // Kopfschmuck, Halsschmuck or Knoechelschmuck differs from pa's.
  bool JewelleryDiffersFrom(const PlayerAppearance& pa) const;
};
LUMORA_RECORD_NAMED(PlayerAppearance, "Lumora.Data.PlayerData.PlayerAppearance",
                    Koerper, Gesicht, Augen, Haare, Fluegel, Kopfschmuck, Halsschmuck, Knoechelschmuck,
                    Kleid, InitiallyConfigured)
