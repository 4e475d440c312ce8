#pragma once
#include <cstdint>

class IRandom {
 public:
  virtual ~IRandom() = default;
  // Uniform with min <= result < max; min when the range is empty
  // (max <= min).
  virtual std::int32_t RandRange(std::int32_t min, std::int32_t max) = 0;
};
