#include "presentation/ui_utilities/rotator_entity.h"

#include <cmath>

#include "engine/core/engine.h"

void RotatorEntity::OnUpdate() {
  engine::Transform& t = GetTransform();
  const float dt = engine::Time::DeltaTime();
  // Kept within a turn, so a long-running spin keeps its precision.
  auto turn = [dt](float angle, float speed) { return std::fmod(angle + speed * dt, 360.f); };
  t.SetLocalEulerAngles({turn(t.LocalRotationX(), AnglesPerSecond.x), turn(t.LocalRotationY(), AnglesPerSecond.y),
                         turn(t.LocalRotationZ(), AnglesPerSecond.z)});
}
