#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "courses/course.h"

class ILogger;
class INamedDataPool;
class IIHierarchicalSignalService;
class ISerializer;
class SimpleIntCacheManager;

// The riding courses: the catalogue read from "Data/courses", the course
// chosen for the next ride, the player's record on it and the scoring of a
// finished ride into the ride-result keys and the per-course statistics
// string of the player record. It owns the ride's signal names and
// registers their namespaces when it is built, so they exist before any
// ride behaviour attaches.
//
// Statistics string ("Game.Player.PlayerStatistics.CourseStatistics"):
// entries joined by "|", each ten integers joined by ":": id, sums of
// distance, stars, gems and points, counted rides, record distance, then the
// last ride's stars, gems and points.
class CourseManager {
 public:
  // ---- Ride signals (namespaces registered by the constructor) ----
  static constexpr std::string_view SIG_RIDING_FINISHED = "riding.finished";
  static constexpr std::string_view SIG_RIDING_ABORTED = "ridin.aborted";
  static constexpr std::string_view SIG_PAUSE_RIDING = "riding.pause";
  static constexpr std::string_view SIG_RESUME_RIDING = "riding.resume";
  static constexpr std::string_view SIG_COLLECT_STAR = "riding.collect.star";
  static constexpr std::string_view SIG_COLLECT_COLLECTIBLE = "riding.collect.collectible";
  static constexpr std::string_view SIG_COLLECT_GEM = "riding.collect.gem";
  static constexpr std::string_view SIG_COLLECT_POWERUP_BOOST = "riding.collect.powerup.boost";
  static constexpr std::string_view SIG_COLLECT_POWERUP_GEM_MAGNET = "riding.collect.powerup.magnet.gem";
  static constexpr std::string_view SIG_COLLECT_POWERUP_STAR_MAGNET = "riding.collect.powerup.magnet.star";
  static constexpr std::string_view SIG_COLLECT_POWERUP_SPRING = "riding.collect.powerup.spring";
  static constexpr std::string_view SIG_COLLECT_POWERUP_ARROW = "riding.collect.powerup.arrow";
  static constexpr std::string_view SIG_COLLECT_POWERUP_LIVE = "riding.collect.powerup.live";
  static constexpr std::string_view SIG_COLLECT_POWERUP_HEAD_START = "riding.collect.powerup.head_start";
  static constexpr std::string_view SIG_STOP_MOVEMENT = "riding.stop";
  static constexpr std::string_view SIG_DECREASE_HEART = "riding.decrease.heart";
  static constexpr std::string_view SIG_POWERUP_HANDLING_FINISHED = "riding.poweruphandling.finished";
  static constexpr std::string_view SIG_MARK_INVULNERABLE = "riding.mark.invulnerable";
  static constexpr std::string_view SIG_MARK_VULNERABLE = "riding.mark.vulnerable";
  static constexpr std::string_view SIG_SHOW_RESULT = "riding.result.show";
  static constexpr std::string_view SIG_COURSE_PLAY_FLAP = "riding.audio.play.flap";
  // ---- Keys ----
  // Int cache: the creature's horizontal speed x 1000, floored, written every
  // physics step of the ride.
  static constexpr std::string_view SICM_CURRENT_SPEED = "riding.speed.current";
  static constexpr std::string_view NS_COURSES_RIDDEN_TOTAL = "Game.Player.PlayerStatistics.CoursesRiddenTotal";
  static constexpr std::string_view NS_COURSE_STATISTICS = "Game.Player.PlayerStatistics.CourseStatistics";
  // The course data file.
  static constexpr std::string_view COURSES_RESOURCE = "Data/courses";
  // What GetCurrentRecord answers without a current course.
  static constexpr std::int32_t NO_RECORD = 99999;

  // Keeps the collaborators (any may be null) and registers the 21 ride
  // namespaces. Loads no courses: the catalogue is empty until Reset.
  CourseManager(ILogger* logger, INamedDataPool* pool, IIHierarchicalSignalService* signals, ISerializer* serializer,
                SimpleIntCacheManager* intCache);

  // Reads "Data/courses" and chooses no course. A missing file changes
  // nothing; a text that is not a list of courses keeps the catalogue and
  // logs an error; a course whose values would break a ride is left out,
  // logged with its id.
  void Reset();
  // Reset's reading of the text, for the launch data check and tests. False
  // (catalogue kept, error logged) when the text is not a list of courses.
  bool LoadCourses(std::string_view text);

  // Chooses the first course with `id`. An id no course has is logged and
  // leaves no course chosen (id -1), never a half-chosen one.
  void SetCourse(std::int32_t id);
  std::int32_t CurrentCourseID() const { return _CurrentCourseID; }
  // None while no course is chosen.
  std::shared_ptr<Course> CurrentCourse() const { return _CurrentCourse; }
  // The catalogue in file order.
  const std::vector<std::shared_ptr<Course>>& Courses() const { return _Data; }
  // (ID, CourseNameTR) of every course, in catalogue order.
  std::vector<std::pair<std::int32_t, std::string>> GetCourseIDs() const;
  // The record to show for the current course: the stored record, at least
  // the course's MinDistance; NO_RECORD without a current course.
  std::int32_t GetCurrentRecord() const;
  // Scores the ride just finished on the current course, writes the seven
  // ride-result keys and the course's statistics entry, and chooses no
  // course. Without a current course nothing is scored or written.
  void SetResultAndDeactivateCourse(std::int32_t Distance, std::int32_t Stars, std::int32_t Objects);

  // Counted rides of the player, at NS_COURSES_RIDDEN_TOTAL.
  std::int32_t CoursesRiddenTotal() const;
  void SetCoursesRiddenTotal(std::int32_t value);

  void L(const std::string& msg) const;
  void LW(const std::string& msg) const;
  void LE(const std::string& msg) const;

  // Why `course` cannot be ridden; empty when it can.
  static std::string CheckCourse(const Course& course);

 private:
  ILogger* _Logger;
  INamedDataPool* _Pool;
  IIHierarchicalSignalService* _NSSvc;
  ISerializer* _Ser;
  SimpleIntCacheManager* _SICM;
  std::vector<std::shared_ptr<Course>> _Data;
  std::int32_t _CurrentCourseID = -1;
  std::shared_ptr<Course> _CurrentCourse;
};
