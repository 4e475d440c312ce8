/*
 * Overwrites the chosen axes of its own local position every frame.
 */
#include "presentation/ui_utilities/sync_local_position_entity.h"

#include "engine/core/console.h"

void SyncLocalPositionEntity::OnUpdate() {
  engine::GameObject* other = SyncWith.Get();
  if (!other) {
    if (!_Reported) engine::Console::Warning("SyncLocalPositionEntity: nothing to follow on " + GetGameObject()->Name());
    _Reported = true;
    return;
  }
  // Relative to the other object's own parent, so the two coincide on screen only under parents
  // placed alike.
  const engine::Vector3 target = other->GetTransform().LocalPosition();
  engine::Vector3 p = GetTransform().LocalPosition();
  if (X) p.x = target.x;
  if (Y) p.y = target.y;
  if (Z) p.z = target.z;
  GetTransform().SetLocalPosition(p);
}
