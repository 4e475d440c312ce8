#pragma once
#include <cstdint>

#include "framework/record.h"

// The state of a buyable item, held as a number in the goods-state records
// (AvatarItems, CreatureItems): None is neither owned nor for sale, CanBuy is
// for sale for gems.
enum class EGoodsState : std::int32_t {
  None = 0,
  CanBuy = 1,
  Owned = 2,
};
LUMORA_ENUM_NAMED(EGoodsState, "Lumora.Managers.EGoodsState",
                  None, CanBuy, Owned)
