#pragma once
#include <string_view>

// The quest service. For now it holds the int-cache keys under which a
// finished ride leaves its result: the course service writes them after
// every scored ride, the result screen reads them and the quest service
// takes them at its next quest update.
class AssignmentManager {
 public:
  static constexpr std::string_view SICM_COURSE_ID = "assignment.courseid";
  static constexpr std::string_view SICM_COURSE_POINTS = "assignment.course.points";
  static constexpr std::string_view SICM_COURSE_STARS = "assignment.course.stars";
  static constexpr std::string_view SICM_COURSE_DISTANCE = "assignment.course.distance";
  static constexpr std::string_view SICM_COURSE_COUNTED = "assignment.course.counted";
  static constexpr std::string_view SICM_COURSE_RECORD = "assignment.course.record";
  static constexpr std::string_view SICM_COURSE_GEMS = "assignment.course.gems";
};
