/*
 * Spins and fills a radial image from a single routine that lives from enabling to disabling. Two
 * separate timers advance by the same frame time, and two free functions turn them into an angle
 * and a fill amount. The periods differ, 1 s for the turn and 1.2 s for the fill, so each timer
 * wraps on its own.
 */
#include "presentation/scene_changing/loading_circle_entity.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "presentation/animation/easing.h"

namespace {
constexpr float kFillPeriod = 1.2f;
constexpr float kTurnPeriod = 1.f;
constexpr float kFillHalf = kFillPeriod / 2.f;
constexpr float kFillMin = 0.1f;
constexpr float kFillRange = 0.25f;

// One clockwise turn per second.
float RotationAt(const Easing& easer, float turnTime) {
  return -360.f * easer.Ease(turnTime, kTurnPeriod, EEasingTypes::LinearInOut);
}

// Grows from 0.1 to 0.35 in the first half of the period, shrinks back in the second.
float FillAt(const Easing& easer, float fillTime) {
  // At 0.3 s the easing is halfway, giving 0.1 + 0.25 * 0.5 = 0.225. At 0.6 s the second branch
  // starts from 0.35, so the two halves meet without a jump.
  if (fillTime < kFillHalf) return kFillMin + kFillRange * easer.Ease(fillTime, kFillHalf, EEasingTypes::SinusoidalInOut);
  return kFillMin + kFillRange - kFillRange * easer.Ease(fillTime - kFillHalf, kFillHalf, EEasingTypes::SinusoidalInOut);
}
}  // namespace

LoadingCircleEntity::LoadingCircleEntity() = default;
LoadingCircleEntity::~LoadingCircleEntity() = default;

void LoadingCircleEntity::OnEnabled() {
  if (!_Rotator) _Rotator = GetComponent<engine::Image>();
  if (!_Easer) _Easer = std::make_unique<Easing>();
  _RotatorRoutine = StartRoutine(Rotate());
}

void LoadingCircleEntity::OnDisabled() { StopRoutine(_RotatorRoutine); }

engine::Routine LoadingCircleEntity::Rotate() {
  float fillTimer = 0.f;
  float turnTimer = 0.f;
  for (;;) {
    const float dt = engine::Time::DeltaTime();
    fillTimer += dt;
    turnTimer += dt;
    // Subtracting the period instead of zeroing keeps the overshoot: 1.21 becomes 0.01, and the
    // rhythm doesn't drift with the frame rate.
    if (fillTimer >= kFillPeriod) fillTimer -= kFillPeriod;
    if (turnTimer >= kTurnPeriod) turnTimer -= kTurnPeriod;
    if (engine::Image* rotator = _Rotator.Get()) {
      rotator->GetTransform().SetLocalRotationZ(RotationAt(*_Easer, turnTimer));
      rotator->SetFillAmount(FillAt(*_Easer, fillTimer));
    }
    co_await engine::EndOfFrame{};
  }
}
