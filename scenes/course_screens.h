#pragma once
#include <string_view>

namespace scenes {

// The screen before a ride ("StartCourse"): the map's riding spots choose
// the course and change to it; its start button changes to the ride scene.
inline constexpr std::string_view kPreRideScene = "StartCourse";
// The ride's pause popup with its pause button, and its result screen: the
// ride scene instantiates both once.
inline constexpr std::string_view kCoursePauseTemplate = "Prefabs/Courses/PausePopup";
inline constexpr std::string_view kCourseResultTemplate = "Prefabs/Courses/ResultScreen";
// Above the ride's own canvases, below the popups.
inline constexpr int kCoursePauseSortingOrder = 60;
inline constexpr int kCourseResultSortingOrder = 70;

// Registers the pre-ride scene, the two ride templates and the reward
// templates ("Prefabs/Courses/Rewards/CourseReward_" + a course sticker's
// external id or a food's reward name).
void RegisterCourseScreens();

}  // namespace scenes
