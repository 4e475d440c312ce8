#pragma once
#include <cstdint>

#include "framework/record.h"

// The material variant an appearance part is drawn with (AppearanceItem.MaterialConfig).
enum class EAppearanceMaterials : std::int32_t {
  None = 0,
  Default = 1,
  GradientHorizontal = 2,
  GradientVertical = 3,
  Rainbow = 4,
  RainbowTips = 5,
};
LUMORA_ENUM_NAMED(EAppearanceMaterials, "Lumora.Managers.EAppearanceMaterials",
                  None, Default, GradientHorizontal, GradientVertical, Rainbow, RainbowTips)
