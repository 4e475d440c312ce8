#pragma once
#include <cstdint>

// The kind of a track section, for the rule of which section may follow
// which; the ride compares groups only for equality.
enum class ECourseSectionGroupType : std::int32_t {
  NONE = 0,
  GROUND = 1,
  STAIRS_UP = 2,
  PLATFORMS = 3,
  STAIRS_DOWN = 4,
  PLATFORM_STAIRS_UP = 5,
  UPPER_LEVEL = 6,
  PLATFORM_STAIRS_DOWN = 7,
};
