#pragma once
#include <cstdint>

// One row of a power-up table, indexed by the upgrade level.
struct UpgradeLevel {
  std::int32_t Cost = 0;   // gems to buy this level
  std::int32_t Value = 0;  // the power-up's effect at this level

  friend constexpr bool operator==(const UpgradeLevel&, const UpgradeLevel&) = default;
};
