#pragma once
#include <string_view>

namespace scenes {

// The ride scene the game loads after choosing a course.
inline constexpr std::string_view kCourseScene = "Course";

// Until the track's sections arrive, the scene lays one straight ground and
// obstacles at a fixed spacing along it: where they stand, so tests and
// playthroughs can aim for them.
inline constexpr float kCourseObstacleFirstX = 24.f;
inline constexpr float kCourseObstacleSpacing = 24.f;
inline constexpr float kCourseTrackLength = 3000.f;
// A knee-high log standing on the ground (whose top is at y 0).
inline constexpr float kCourseObstacleWidth = 0.8f;
inline constexpr float kCourseObstacleHeight = 0.6f;

// Registers the ride scene "Course".
void RegisterCourseScene();

}  // namespace scenes
