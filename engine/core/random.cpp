#include "engine/core/random.h"

#include <algorithm>

namespace engine {

float Random::Value() {
  // Double division is exact IEEE arithmetic, so the result is the same
  // everywhere; the largest draw maps to exactly 1.
  return static_cast<float>(static_cast<double>(_generator()) / 4294967295.0);
}

float Random::Range(float min, float max) {
  const float low = std::min(min, max);
  const float high = std::max(min, max);
  double t = static_cast<double>(_generator()) / 4294967295.0;
  double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  float result = static_cast<float>(value);
  if (!(low <= high)) return min;  // a NaN bound: nothing sensible to clamp to
  return std::clamp(result, low, high);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Fits: the widest span, INT_MIN..INT_MAX, is below 2^32.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Reject the top draws that would make some results more likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
  std::uint64_t draw = 0;
  do {
    draw = _generator();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
