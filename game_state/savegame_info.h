#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "framework/record.h"
#include "game_state/savegame_slot.h"

// The profile index, kept as one JSON text in the stored preferences. Slots
// are in the order the profiles were added. A stored index without a slot
// list ("{}", "Slots":null) reads as none and counts as unreadable; an index
// the game makes always holds a list, empty at first ("Slots":[]).
struct SavegameInfo {
  std::optional<std::vector<std::shared_ptr<SavegameSlot>>> Slots;
};
LUMORA_RECORD_NAMED(SavegameInfo, "Lumora.Data.Savegames.SavegameInfo",
                    Slots)
