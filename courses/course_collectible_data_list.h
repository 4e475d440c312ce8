#pragma once
#include <vector>

#include "engine/core/object.h"

// One variant of a pickup group: its relative weight and the scene objects
// it shows. Each object is a pickup, holds one among its children, or is
// decoration.
struct CourseCollectibleDataList {
  float Probability = 1.f;
  std::vector<engine::Handle<engine::GameObject>> List;
};
