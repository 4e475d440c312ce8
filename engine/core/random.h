#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The engine's one seedable source of uniform numbers.
//
// The raw numbers come from std::mt19937, whose output the standard fixes
// exactly; the conversions to floats and ranges are our own (not the
// library's distributions, which differ between implementations), so a seed
// gives the same results everywhere.
class Random {
 public:
  explicit Random(std::uint32_t seed = 5489) : _generator(seed) {}

  void Seed(std::uint32_t seed) { _generator.seed(seed); }

  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform between min and max, both ends included; the order of the two
  // does not matter, and the result never leaves them despite rounding.
  float Range(float min, float max);
  // Uniform in [min, maxExclusive), without modulo bias. When maxExclusive
  // <= min the range is empty and min is returned (nothing is drawn).
  int Range(int min, int maxExclusive);

 private:
  std::mt19937 _generator;
};

}  // namespace engine
