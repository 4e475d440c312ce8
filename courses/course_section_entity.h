#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "courses/e_course_section_group_type.h"
#include "engine/core/object.h"

// The descriptor on the root of every track section template: where the
// section joins its neighbours and when the track builder may choose it.
// A distance or speed bound of 0 or less is no bound.
class CourseSectionEntity : public engine::Behaviour {
 public:
  // For the authors only; the ride never reads it.
  std::string ID;
  // Children of the section: the joining points on its left and right edge.
  engine::Handle<engine::GameObject> LeftConnector;
  engine::Handle<engine::GameObject> RightConnector;
  // Relative weight among the eligible candidates.
  float Chance = 1.f;
  std::int32_t MinimumDistance = 0;
  std::int32_t MaximumDistance = 0;
  float MinimumSpeed = -1.f;
  float MaximumSpeed = -1.f;
  // Name prefixes separated by ":"; the previous section's object name must
  // begin with one of them (ignoring case). Empty: any predecessor.
  std::string PreviousPrefab;
  ECourseSectionGroupType Group = ECourseSectionGroupType::NONE;
  // The previous section's group must be one of these. Empty: any group.
  std::vector<ECourseSectionGroupType> PreviousGroups;

  // Local x of a connector; 0 when the template has none.
  float LeftConnectorX() const;
  float RightConnectorX() const;
};
