#pragma once
#include <string_view>

namespace scenes {

// The ride scene the game loads after choosing a course.
inline constexpr std::string_view kCourseScene = "Course";

// Registers the ride scene "Course".
void RegisterCourseScene();

}  // namespace scenes
