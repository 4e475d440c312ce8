#pragma once
#include <cstdint>
#include <memory>

#include "framework/record.h"

// One part of an avatar or creature appearance. The fields hold enumeration
// values as plain numbers (Asset an EAvatarStyle or ECreatureStyle value,
// MaterialConfig an EAppearanceMaterials value, the colours EColors values), so
// the save file and the data pool see numbers only.
struct AppearanceItem {
  std::int32_t Asset = 0;
  std::int32_t MaterialConfig = 0;
  std::int32_t Color1 = 0;
  std::int32_t Color2 = 0;
  std::int32_t Color3 = 0;

  std::shared_ptr<AppearanceItem> GetCopy() const;
};
LUMORA_RECORD_NAMED(AppearanceItem, "Lumora.Data.Generic.AppearanceItem",
                    Asset, MaterialConfig, Color1, Color2, Color3)

// True when the two parts differ in any of their five values. Loaded and created
// appearances always have every part; should one be missing anyway, two missing
// parts count as equal and a missing part differs from a present one, so a
// comparison never dereferences none.
bool AppearanceItemsDiffer(const std::shared_ptr<AppearanceItem>& a, const std::shared_ptr<AppearanceItem>& b);

// GetCopy of a part that may be missing: none stays none.
std::shared_ptr<AppearanceItem> CopyAppearanceItem(const std::shared_ptr<AppearanceItem>& item);
