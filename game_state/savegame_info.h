#pragma once
#include <memory>
#include <vector>

#include "framework/record.h"
#include "game_state/savegame_slot.h"

// The profile index, kept as one JSON text in the stored preferences. Slots
// are in the order the profiles were added.
struct SavegameInfo {
  std::vector<std::shared_ptr<SavegameSlot>> Slots;
};
LUMORA_RECORD_NAMED(SavegameInfo, "Lumora.Data.Savegames.SavegameInfo",
                    Slots)
