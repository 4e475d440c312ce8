/*
 * Turns elapsed time into eased progress and holds the stepping and clamping rules the animation
 * classes share. In a step, a class advances its own time with StepTime, passes the result to Ease
 * and blends its start and end values by what comes back. No state is kept here: the time and the
 * first-frame flag belong to the caller.
 */
#include "presentation/animation/easing.h"

#include <cmath>
#include <string>

#include "engine/core/console.h"

namespace {
constexpr float kPi = 3.14159265358979323846f;

float Pow(float base, float exponent) { return std::pow(base, exponent); }
}  // namespace

float Easing::Ease(float time, float duration, EEasingTypes type) const {
  // The negated test also catches a NaN duration, which `duration <= 0` would let through.
  if (!(duration > 0.f)) {
    // A zero or negative duration (possible from scene settings) is a move that
    // is already over.
    time = 1.f;
    duration = 1.f;
  }
  const float x = time / duration;
  // Runs from 0 to 2 over the duration and is 1 at the midpoint, where the two halves of an in-out
  // curve meet.
  const float u = time / (duration * 0.5f);
  // The in-out curves take their first half while u < 1, and the second
  // otherwise (a NaN u included).
  const bool firstHalf = u < 1.f;

  switch (type) {
    case EEasingTypes::QuadraticIn:
      return x * x;
    case EEasingTypes::QuadraticOut:
      return -x * (x - 2.f);
    case EEasingTypes::QuadraticInOut:
      // At three quarters of the time u is 1.5, which gives -(0.5 * -1.5 - 1) / 2 = 0.875.
      return firstHalf ? u * u / 2.f : -((u - 1.f) * (u - 3.f) - 1.f) / 2.f;
    case EEasingTypes::CubicIn:
      return Pow(x, 3.f);
    case EEasingTypes::CubicOut:
      return Pow(x - 1.f, 3.f) + 1.f;
    case EEasingTypes::CubicInOut:
      return firstHalf ? Pow(u, 3.f) / 2.f : (Pow(u - 2.f, 3.f) + 2.f) / 2.f;
    case EEasingTypes::QuarticIn:
      return Pow(x, 4.f);
    case EEasingTypes::QuarticOut:
      return -(Pow(x - 1.f, 4.f) - 1.f);
    case EEasingTypes::QuarticInOut:
      return firstHalf ? Pow(u, 4.f) / 2.f : -(Pow(u - 2.f, 4.f) - 2.f) / 2.f;
    case EEasingTypes::QuinticIn:
      return Pow(x, 5.f);
    case EEasingTypes::QuinticOut:
      return Pow(x - 1.f, 5.f) + 1.f;
    case EEasingTypes::QuinticInOut:
      return firstHalf ? Pow(u, 5.f) / 2.f : (Pow(u - 2.f, 5.f) + 2.f) / 2.f;
    case EEasingTypes::SinusoidalIn:
      return 1.f - std::cos(x * kPi / 2.f);
    case EEasingTypes::SinusoidalOut:
      return std::sin(x * kPi / 2.f);
    case EEasingTypes::SinusoidalInOut:
      return -(std::cos(x * kPi) - 1.f) / 2.f;
    // The exponential curves have no special end cases: they start at 2^-10
    // and stop short of 1 by the same amount, and callers rely on that.
    case EEasingTypes::ExponentialIn:
      return Pow(2.f, 10.f * (x - 1.f));
    case EEasingTypes::ExponentialOut:
      return 1.f - Pow(2.f, -10.f * x);
    case EEasingTypes::ExponentialInOut:
      return firstHalf ? Pow(2.f, 10.f * (u - 1.f)) / 2.f : (2.f - Pow(2.f, -10.f * (u - 1.f))) / 2.f;
    case EEasingTypes::CircularIn:
      return -(std::sqrt(1.f - x * x) - 1.f);
    case EEasingTypes::CircularOut:
      return std::sqrt(1.f - (x - 1.f) * (x - 1.f));
    case EEasingTypes::CircularInOut:
      return firstHalf ? -(std::sqrt(1.f - u * u) - 1.f) / 2.f
                       : (std::sqrt(1.f - (u - 2.f) * (u - 2.f)) + 1.f) / 2.f;
    case EEasingTypes::LinearIn:
    case EEasingTypes::LinearOut:
    case EEasingTypes::LinearInOut:
    case EEasingTypes::none:
    default:
      return x;
  }
}

// Callers pass false on their first step and true afterwards. With duration 1 and a first step of
// 2, the time becomes 1 and the answer is false; the next call answers true.
bool Easing::StepTime(float& currentTime, float duration, float deltaTime, bool firstFrame) {
  currentTime += deltaTime;
  if (currentTime >= duration) {
    currentTime = duration;
    return firstFrame;
  }
  return false;
}

void Easing::ReportMissingTarget(std::string_view animation) {
  engine::Console::Warning(std::string(animation) + ": no target; the animation writes nothing");
}

// Only the far end is held: an e of 1.2 gives 1 going in and 0 going out.
float Easing::ClampedInOut(bool in, float e) {
  if (in) return e >= 1.f ? 1.f : e;
  return 1.f - e <= 0.f ? 0.f : 1.f - e;
}
