#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "framework/date_time.h"

// What the profile screen is told about a profile; never stored. SavedAt is
// the local wall-clock reading of the last save.
struct SlotInfo {
  std::int32_t ID = 0;
  std::optional<std::string> Name;
  std::int32_t Level = 0;
  DateTime SavedAt;
  bool InUse = false;
};
