#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "framework/record.h"

// One profile's entry in the profile index. SavedAt is the local wall-clock
// time of the last save, in seconds since 1970-01-01 00:00.
struct SavegameSlot {
  std::int32_t ID = 0;
  std::optional<std::string> PlayerName;
  std::int32_t Level = 0;
  std::optional<std::string> Filename;
  std::uint32_t SavedAt = 0;
};
LUMORA_RECORD_NAMED(SavegameSlot, "Lumora.Data.Savegames.SavegameSlot",
                    ID, PlayerName, Level, Filename, SavedAt)
