#pragma once
#include <cstdint>

// The curves of Easing::Ease. The numbers are stored in scene settings, so
// they stay fixed; any number outside 0..23 (none included) eases linearly.
enum class EEasingTypes : std::int32_t {
  LinearIn = 0,
  LinearOut = 1,
  LinearInOut = 2,
  QuadraticIn = 3,
  QuadraticOut = 4,
  QuadraticInOut = 5,
  CubicIn = 6,
  CubicOut = 7,
  CubicInOut = 8,
  QuarticIn = 9,
  QuarticOut = 10,
  QuarticInOut = 11,
  QuinticIn = 12,
  QuinticOut = 13,
  QuinticInOut = 14,
  SinusoidalIn = 15,
  SinusoidalOut = 16,
  SinusoidalInOut = 17,
  ExponentialIn = 18,
  ExponentialOut = 19,
  ExponentialInOut = 20,
  CircularIn = 21,
  CircularOut = 22,
  CircularInOut = 23,
  none = 24,
};
