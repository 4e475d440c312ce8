#include "courses/courses_install.h"

#include <memory>

#include "courses/course_manager.h"
#include "engine/core/layer_mask.h"
#include "framework/cs.h"

namespace {
// The layer of the track's ground, which the creature's ground check casts
// against.
constexpr int kGroundLayer = 8;
}  // namespace

void InstallCourses() {
  // After the player manager, before the sound service.
  CS::JoinServiceTable<CourseManager>(27, [] {
    return std::make_shared<CourseManager>(CS::LogSvc(), CS::NamedDataPoolSvc(), CS::NSSvc(), CS::JSONSvc(),
                                           CS::SICM());
  });
  // After the creature manager, before the quest service.
  CS::JoinResetList(7, [] {
    if (auto* cm = CS::CM()) cm->Reset();
  });
  if (engine::LayerMask::LayerToName(kGroundLayer).empty()) engine::LayerMask::SetLayerName(kGroundLayer, "Ground");
}
