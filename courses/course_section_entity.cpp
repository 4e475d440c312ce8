/*
 * Reads where a section's left and right connectors lie along x in their parent's space, so that
 * neighbours can be joined.
 */
#include "courses/course_section_entity.h"

namespace {
float LocalX(const engine::Handle<engine::GameObject>& connector) {
  const engine::GameObject* o = connector.Get();
  return o ? o->GetTransform().LocalPosition().x : 0.f;
}
}  // namespace

float CourseSectionEntity::LeftConnectorX() const { return LocalX(LeftConnector); }
float CourseSectionEntity::RightConnectorX() const { return LocalX(RightConnector); }
