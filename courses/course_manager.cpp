/*
 * Turns the course data text into a checked catalogue, tracks one chosen course, and folds a
 * finished ride into the player's stored statistics. Reset or LoadCourses fills _Data, SetCourse
 * picks from it, and GetCurrentRecord and SetResultAndDeactivateCourse then work on that choice,
 * which scoring clears again. The id and the course pointer are set and cleared together. The
 * class keeps no copy of the statistics: their text is fetched from the data pool, split and
 * parsed when needed, and rebuilt when a ride is scored.
 */
#include "courses/course_manager.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "framework/i_named_data_pool.h"
#include "framework/i_serializer.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_int_cache_manager.h"
#include "game_state/global_definitions.h"
#include "quests/assignment_manager.h"

namespace {

using G = GlobalDefinitions;
using AM = AssignmentManager;

// Entries with any other number of fields are skipped by both the record lookup and the scoring.
constexpr std::size_t kEntryFields = 10;

// Pieces between the separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into text, so the string behind it must outlive them. "a||b" gives "a",
  // "" and "b", and an empty text gives one empty piece, not none.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The ordinary decimal parse: blanks around, an optional sign, digits, in
// the 32-bit range.
std::optional<std::int32_t> ParseInt(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // 2147483648 is let through here so that -2147483648 can still be read; the range check after
    // the sign rejects the positive one. Stopping at this point also keeps a long run of digits
    // from overflowing the 64-bit value.
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string JoinEntry(const std::array<std::int32_t, kEntryFields>& f) {
  std::string s;
  for (std::size_t i = 0; i < kEntryFields; ++i) {
    // No separator leads or trails, so Split gives back exactly kEntryFields pieces.
    if (i) s += ':';
    s += std::to_string(f[i]);
  }
  return s;
}

// floor(factor x value) in single precision, as the scoring is defined.
std::int32_t FloorProduct(float factor, std::int32_t value) {
  const float product = factor * static_cast<float>(value);
  // floor rounds towards minus infinity, where a plain cast would cut towards zero: 2.7 gives 2,
  // but -2.5 gives -3.
  return static_cast<std::int32_t>(std::floor(product));
}

bool NonNegative(float v) { return v >= 0.f; }  // false for NaN too

}  // namespace

CourseManager::CourseManager(ILogger* logger, INamedDataPool* pool, IIHierarchicalSignalService* signals,
                             ISerializer* serializer, SimpleIntCacheManager* intCache)
    : _Logger(logger), _Pool(pool), _NSSvc(signals), _Ser(serializer), _SICM(intCache) {
  if (!_NSSvc) return;
  for (std::string_view ns :
       {SIG_RIDING_ABORTED, SIG_RIDING_FINISHED, SIG_PAUSE_RIDING, SIG_RESUME_RIDING, SIG_COLLECT_STAR,
        SIG_COLLECT_GEM, SIG_COLLECT_COLLECTIBLE, SIG_DECREASE_HEART, SIG_STOP_MOVEMENT, SIG_COLLECT_POWERUP_BOOST,
        SIG_COLLECT_POWERUP_GEM_MAGNET, SIG_COLLECT_POWERUP_STAR_MAGNET, SIG_COLLECT_POWERUP_SPRING,
        SIG_COLLECT_POWERUP_ARROW, SIG_COLLECT_POWERUP_LIVE, SIG_COLLECT_POWERUP_HEAD_START,
        SIG_POWERUP_HANDLING_FINISHED, SIG_MARK_INVULNERABLE, SIG_MARK_VULNERABLE, SIG_SHOW_RESULT,
        SIG_COURSE_PLAY_FLAP})
    _NSSvc->RegisterNamespace(ns);
}

void CourseManager::Reset() {
  std::optional<std::string> text = engine::Assets().LoadText(COURSES_RESOURCE);
  if (!text) return;
  LoadCourses(*text);
}

bool CourseManager::LoadCourses(std::string_view text) {
  if (!_Ser) {
    LE("no serializer: the courses stay as they were");
    return false;
  }
  auto courses = _Ser->Deserialize<std::vector<std::shared_ptr<Course>>>(text);
  if (!courses) {
    // A broken file must not take away the courses a ride may already use.
    LE(std::string(COURSES_RESOURCE) + " is not a list of courses; the previous " + std::to_string(_Data.size()) +
       " courses stay");
    return false;
  }
  // Courses are gathered aside and moved into _Data only at the end, so a failed read leaves the
  // old catalogue whole. A list in which every course is refused still replaces it with an empty
  // one.
  std::vector<std::shared_ptr<Course>> accepted;
  accepted.reserve(courses->size());
  for (std::shared_ptr<Course>& course : *courses) {
    if (!course) {
      LE(std::string(COURSES_RESOURCE) + " holds an empty entry; it is left out");
      continue;
    }
    const std::string fault = CheckCourse(*course);
    if (!fault.empty()) {
      LE("Course " + std::to_string(course->ID) + " refused: " + fault);
      continue;
    }
    accepted.push_back(std::move(course));
  }
  _Data = std::move(accepted);
  // The old choice may be missing from the new catalogue, so SetCourse has to be called again
  // after a successful load. Anyone still holding the old course through CurrentCourse keeps it
  // alive by shared ownership.
  _CurrentCourseID = -1;
  _CurrentCourse = nullptr;
  return true;
}

// Returns the first fault it meets, so a course with several shows them one load at a time. The
// tests written as !(x > 0) also refuse NaN, for which x > 0 is false; x <= 0 would let it pass.
std::string CourseManager::CheckCourse(const Course& c) {
  // Only these kinds have a creature body to ride.
  if (c.Gameplay < 0 || c.Gameplay > 2) return "Gameplay must be 0 (land), 1 (air) or 2 (water)";
  // The jump push divides by the hold time.
  if (!(c.JumpButtonTimeMax > 0.f)) return "JumpButtonTimeMax must be above 0";
  // Without acceleration a ride that starts below its first stage never moves on.
  if (!(c.Acceleration > 0.f)) return "Acceleration must be above 0";
  // The top speed grows per interval of distance.
  if (c.MaxSpeedMultiplicationInterval <= 0) return "MaxSpeedMultiplicationInterval must be above 0";
  const std::pair<const char*, float> speeds[] = {
      {"StartSpeed", static_cast<float>(c.StartSpeed)},
      {"SlowSpeed", c.SlowSpeed},
      {"NormalSpeed", c.NormalSpeed},
      {"FastSpeed", c.FastSpeed},
      {"MaximumSpeed", c.MaximumSpeed},
      {"HitSpeed", c.HitSpeed},
      {"JumpSpeed", c.JumpSpeed},
      {"DashSpeed", c.DashSpeed},
      {"BoostSpeed", c.BoostSpeed},
      {"HeadStartSpeed", c.HeadStartSpeed},
      {"DistanceFactor", c.DistanceFactor},
      {"MaxSpeedMultiplicator", c.MaxSpeedMultiplicator},
      {"WaitTimeInSlow", c.WaitTimeInSlow},
      {"WaitTimeInNormal", c.WaitTimeInNormal},
      {"WaitTimeInFast", c.WaitTimeInFast},
      {"WaitTimeInHit", c.WaitTimeInHit},
      {"ContinousAccelerationInterval", c.ContinousAccelerationInterval},
  };
  for (const auto& [name, value] : speeds)
    if (!NonNegative(value)) return std::string(name) + " must not be negative";
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"ParallaxLayer03Prefabs", &c.ParallaxLayer03Prefabs},
      {"ParallaxLayer02Prefabs", &c.ParallaxLayer02Prefabs},
      {"ParallaxLayer01Prefabs", &c.ParallaxLayer01Prefabs},
      {"ParallaxLayer00Prefabs", &c.ParallaxLayer00Prefabs},
  };
  for (const auto& [name, list] : lists)
    if (list->empty()) return std::string(name) + " must name at least one section";
  return {};
}

void CourseManager::SetCourse(std::int32_t id) {
  for (const std::shared_ptr<Course>& course : _Data) {
    if (course->ID == id) {
      _CurrentCourseID = id;
      _CurrentCourse = course;
      return;
    }
  }
  LE("SetCourse: Course with ID " + std::to_string(id) + " not found!");
  // The rest of the game reads the id as the chosen course's: no half choice.
  _CurrentCourseID = -1;
  _CurrentCourse = nullptr;
}

std::vector<std::pair<std::int32_t, std::string>> CourseManager::GetCourseIDs() const {
  std::vector<std::pair<std::int32_t, std::string>> ids;
  ids.reserve(_Data.size());
  for (const std::shared_ptr<Course>& course : _Data) ids.emplace_back(course->ID, course->CourseNameTR);
  return ids;
}

std::int32_t CourseManager::GetCurrentRecord() const {
  if (_CurrentCourseID < 0 || !_CurrentCourse) return NO_RECORD;
  const std::int32_t minDistance = _CurrentCourse->MinDistance;
  const std::string statistics = _Pool ? _Pool->Get<std::string>(NS_COURSE_STATISTICS) : std::string();
  if (statistics.empty()) return minDistance;
  for (std::string_view entry : Split(statistics, '|')) {
    const std::vector<std::string_view> fields = Split(entry, ':');
    if (fields.size() != kEntryFields) continue;
    // Only the id and the record have to be readable here; damage in another field does not hide a
    // record. In "7:900:12:3:450:2:600:5:1:200" field 0 is the id 7 and field 6 the record 600, so
    // a MinDistance of 500 gives 600 and one of 800 gives 800.
    const std::optional<std::int32_t> id = ParseInt(fields[0]);
    const std::optional<std::int32_t> record = ParseInt(fields[6]);
    if (id && record && *id == _CurrentCourseID) return std::max(*record, minDistance);
  }
  return minDistance;
}

// Works out the ride's values, publishes them to the int cache, then merges them into the course's
// entry in the statistics text or appends a first entry. The cache is written before the profile
// is looked for, so the result keys are filled even when nothing can be stored.
void CourseManager::SetResultAndDeactivateCourse(std::int32_t Distance, std::int32_t Stars, std::int32_t Objects) {
  if (_CurrentCourseID < 0 || !_CurrentCourse) {
    // Nothing to score against: no keys a quest could take for a ride.
    LW("SetResultAndDeactivateCourse: no course chosen; the ride is not scored");
    return;
  }
  const std::int32_t id = _CurrentCourseID;
  const std::int32_t points = NamedDataPoolIntHelper::WrappingAdd(
      NamedDataPoolIntHelper::WrappingAdd(FloorProduct(G::POINTS_PER_STAR, Stars),
                                          FloorProduct(G::POINT_PER_METER_DISTANCE, Distance)),
      FloorProduct(G::POINTS_PER_OBJECT, Objects));
  const std::int32_t gems = FloorProduct(G::GEMS_PER_STAR, Stars);
  // A ride shorter than MinDistance still adds its distance, stars, gems and points; only the ride
  // counts leave it out.
  const std::int32_t counted = Distance >= _CurrentCourse->MinDistance ? 1 : 0;

  if (_SICM) {
    _SICM->AddSet(std::string(AM::SICM_COURSE_ID), id);
    _SICM->AddSet(std::string(AM::SICM_COURSE_POINTS), points);
    _SICM->AddSet(std::string(AM::SICM_COURSE_STARS), Stars);
    _SICM->AddSet(std::string(AM::SICM_COURSE_DISTANCE), Distance);
    _SICM->AddSet(std::string(AM::SICM_COURSE_COUNTED), counted);
    // Cleared first so that a flag from an earlier ride cannot linger. It turns to 1 below only
    // when a stored record is beaten, so a course's first entry leaves it at 0.
    _SICM->AddSet(std::string(AM::SICM_COURSE_RECORD), 0);
    _SICM->AddSet(std::string(AM::SICM_COURSE_GEMS), gems);
  }

  if (!_Pool || !_Pool->Exists(NS_COURSE_STATISTICS)) {
    LE("SetResultAndDeactivateCourse: no profile loaded; the statistics stay as they were");
  } else {
    const std::string statistics = _Pool->Get<std::string>(NS_COURSE_STATISTICS);
    const std::array<std::int32_t, kEntryFields> firstEntry = {id,     Distance, Stars, gems, points,
                                                              counted, Distance, Stars, gems, points};
    std::string result;
    bool found = false;
    if (!statistics.empty()) {
      std::vector<std::string_view> entries = Split(statistics, '|');
      for (std::string_view& entry : entries) {
        const std::vector<std::string_view> fields = Split(entry, ':');
        if (fields.size() != kEntryFields) continue;
        // Fields 0 to 6 feed the new entry; the last three are replaced without being read, so
        // damage there does not matter.
        std::array<std::optional<std::int32_t>, 7> v;
        bool parsed = true;
        // The parse stands left of && so that it runs for each field even after one has failed.
        for (std::size_t i = 0; i < v.size(); ++i) parsed = (v[i] = ParseInt(fields[i])).has_value() && parsed;
        // An entry with this id but an unreadable field is passed over; unless a later one can be
        // read, the ride goes into a fresh entry at the end.
        if (!parsed || *v[0] != id) continue;
        std::int32_t rides = *v[5];
        if (counted) {
          SetCoursesRiddenTotal(NamedDataPoolIntHelper::WrappingAdd(CoursesRiddenTotal(), 1));
          rides = NamedDataPoolIntHelper::WrappingAdd(rides, 1);
        }
        const std::int32_t record = *v[6];
        // Strictly greater: matching the record does not set the flag.
        if (record < Distance && _SICM) _SICM->AddSet(std::string(AM::SICM_COURSE_RECORD), 1);
        // For a counted ride of 700 with 10 stars, 2 gems and 300 points,
        // "7:900:12:3:450:2:600:5:1:200" becomes "7:1600:22:5:750:3:700:10:2:300".
        const std::array<std::int32_t, kEntryFields> updated = {
            id,
            NamedDataPoolIntHelper::WrappingAdd(*v[1], Distance),
            NamedDataPoolIntHelper::WrappingAdd(*v[2], Stars),
            NamedDataPoolIntHelper::WrappingAdd(*v[3], gems),
            NamedDataPoolIntHelper::WrappingAdd(*v[4], points),
            rides,
            std::max(record, Distance),
            Stars,
            gems,
            points};
        const std::string text = JoinEntry(updated);
        // Every other entry stays as it was, unreadable ones too: they may
        // be another course's damaged entry and are not ours to drop.
        for (std::string_view& other : entries) {
          if (&other != &entries.front()) result += '|';
          // Compares addresses, not text, so only this one entry is replaced even if another reads
          // the same. The views point into statistics and text, which both outlive this loop.
          result += &other == &entry ? std::string_view(text) : other;
        }
        found = true;
        break;
      }
    }
    if (!found) {
      // A course's first entry: a counted ride counts in the total as well.
      if (counted) SetCoursesRiddenTotal(NamedDataPoolIntHelper::WrappingAdd(CoursesRiddenTotal(), 1));
      result = statistics.empty() ? JoinEntry(firstEntry) : statistics + "|" + JoinEntry(firstEntry);
    }
    _Pool->Set<std::string>(result, NS_COURSE_STATISTICS);
    L("Course statistics: " + result);
  }

  // Cleared last, since the id and MinDistance were needed above; a second call for the same ride
  // now stops at the guard.
  _CurrentCourseID = -1;
  _CurrentCourse = nullptr;
}

std::int32_t CourseManager::CoursesRiddenTotal() const {
  return _Pool ? _Pool->Get<std::int32_t>(NS_COURSES_RIDDEN_TOTAL) : 0;
}

void CourseManager::SetCoursesRiddenTotal(std::int32_t value) {
  if (_Pool) _Pool->Set<std::int32_t>(value, NS_COURSES_RIDDEN_TOTAL);
}

void CourseManager::L(const std::string& msg) const {
  if (_Logger) _Logger->LogDebug("CourseManager - " + msg);
}
void CourseManager::LW(const std::string& msg) const {
  if (_Logger) _Logger->LogWarning("CourseManager - " + msg);
}
void CourseManager::LE(const std::string& msg) const {
  if (_Logger) _Logger->LogError("CourseManager - " + msg);
}
