/*
 * Checks the course manager through three stages of its work: filling the catalogue from JSON,
 * choosing a course, and scoring the finished ride. JSON enters directly through LoadCourses or as
 * an asset override followed by Reset, and SetCourse then picks from what was accepted.
 * SetResultAndDeactivateCourse writes the ride to the integer result keys, the statistics string
 * and the ridden total, then drops the choice, so a course must be chosen again before the next
 * ride can be scored. The manager and its stores live through a whole test, so later cases in a
 * table build on earlier ones unless the loop resets that state.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "courses/course_manager.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/i_serializer.h"
#include "quests/assignment_manager.h"
#include "support/files.h"
#include "course_test_fixture.h"

namespace {

using AM = AssignmentManager;
using test::CourseTest;

// Six entries split by '|', each an id followed by nine zeros. The stored record distance is 0
// here, so even a ride of 100 on course 102 beats it.
constexpr const char* kNewPlayerStatistics =
    "101:0:0:0:0:0:0:0:0:0|102:0:0:0:0:0:0:0:0:0|201:0:0:0:0:0:0:0:0:0|202:0:0:0:0:0:0:0:0:0|301:0:0:0:0:0:0:0:0:0|"
    "302:0:0:0:0:0:0:0:0:0";

// A course a ride accepts, with `extra` members added (or overriding, as a
// later member wins in the reader).
std::string CourseJson(int id, int minDistance, const std::string& extra = "") {
  // `extra` is pasted in just before the closing brace, so a non-empty value must bring its own
  // leading comma. PowerupCfg is left out on purpose: without it the loaded course has a null
  // config.
  return "{\"ID\": " + std::to_string(id) + ", \"MinDistance\": " + std::to_string(minDistance) +
         ", \"JumpButtonTimeMax\": 0.1, \"Acceleration\": 2, \"MaxSpeedMultiplicationInterval\": 1000,"
         " \"CourseNameTR\": \"lbl:course:" +
         std::to_string(id) +
         ":name\", \"ParallaxLayer03Prefabs\": [\"a\"], \"ParallaxLayer02Prefabs\": [\"b\"],"
         " \"ParallaxLayer01Prefabs\": [\"c\"], \"ParallaxLayer00Prefabs\": [\"d\"]" +
         extra + "}";
}

// Keeps catalogue order, so comparing the result with a list checks the order and duplicates as
// well as which courses are present.
std::vector<int> Ids(const CourseManager& cm) {
  std::vector<int> ids;
  for (const auto& c : cm.Courses()) ids.push_back(c->ID);
  return ids;
}

// ---- loading ----

TEST_F(CourseTest, TheShippedTableHasTheSixCoursesInOrderAndEveryOneCanBeRidden) {
  EXPECT_EQ(Ids(*cm), (std::vector<int>{101, 102, 201, 202, 301, 302}));
  auto* serializer = CS::JSONSvc();
  for (const char* language : {"de_DE", "en_US", "fr_FR"}) {
    auto text = engine::Assets().LoadText(std::string("Localisation/") + language);
    // Fatal, because the text is dereferenced on the next line; the same holds for the parsed
    // table below.
    ASSERT_TRUE(text) << language;
    auto table = serializer->Deserialize<std::map<std::string, std::string>>(*text);
    ASSERT_TRUE(table) << language;
    EXPECT_TRUE(table->contains("lbl:val:riding:distance:short")) << language;
    for (const auto& course : cm->Courses()) {
      EXPECT_TRUE(table->contains(course->CourseNameTR)) << language << " " << course->CourseNameTR;
      EXPECT_TRUE(table->contains(course->CourseNameToTR)) << language << " " << course->CourseNameToTR;
    }
  }
  for (const auto& course : cm->Courses()) {
    // An empty string from CheckCourse means the course is acceptable; otherwise it carries the
    // reason for the refusal.
    EXPECT_EQ(CourseManager::CheckCourse(*course), "") << course->ID;
    // The hundreds digit of the id fixes the gameplay kind: 101 gives 1 - 1 = 0 (land), 201 gives
    // 1 (air) and 302 gives 2 (water).
    EXPECT_EQ(course->Gameplay, course->ID / 100 - 1) << course->ID;
    ASSERT_NE(course->PowerupCfg, nullptr) << course->ID;
  }
  EXPECT_FALSE(Logged("refused"));
  EXPECT_EQ(cm->CurrentCourseID(), -1);
  EXPECT_EQ(cm->CurrentCourse(), nullptr);
}

TEST_F(CourseTest, AValidTextReplacesTheCatalogueInFileOrderAndChoosesNoCourse) {
  // A course is chosen first so that the checks below can show a successful load clearing the
  // choice, even though the new catalogue simply lacks id 101.
  cm->SetCourse(101);
  ASSERT_TRUE(cm->LoadCourses("[" + CourseJson(7, 10, ", \"PowerupCfg\": {\"MinSpeed\": 2.5}") + "," +
                              CourseJson(3, 10) + "]"));
  EXPECT_EQ(Ids(*cm), (std::vector<int>{7, 3}));
  EXPECT_FLOAT_EQ(cm->Courses()[0]->PowerupCfg->MinSpeed, 2.5f);
  EXPECT_EQ(cm->Courses()[1]->PowerupCfg, nullptr);
  EXPECT_EQ(cm->Courses()[0]->ParallaxLayer01Prefabs, std::vector<std::string>{"c"});
  EXPECT_EQ(cm->CurrentCourseID(), -1);
  EXPECT_EQ(cm->CurrentCourse(), nullptr);
  // The second half of each pair is the localisation key as it stands in the JSON, not a
  // translated name.
  EXPECT_EQ(cm->GetCourseIDs(),
            (std::vector<std::pair<std::int32_t, std::string>>{{7, "lbl:course:7:name"}, {3, "lbl:course:3:name"}}));
}

TEST_F(CourseTest, ATextThatIsNotAListOfCoursesKeepsThePreviousCatalogueAndLogs) {
  cm->SetCourse(201);
  // Four ways to fail: JSON cut short, no JSON at all, valid JSON that is an object instead of a
  // list, and a list whose elements are not objects.
  for (const char* text : {"[{\"ID\": 1,", "not json", "{\"ID\": 5}", "[1, 2]"}) {
    log.clear();
    engine::Assets().SetOverride(CourseManager::COURSES_RESOURCE, text);
    // Reset reads the overridden resource again. Since each text is rejected as a whole, the six
    // courses and the choice of 201 carry over from one round to the next.
    cm->Reset();
    EXPECT_EQ(Ids(*cm), (std::vector<int>{101, 102, 201, 202, 301, 302})) << text;
    EXPECT_TRUE(Logged("CourseManager - Data/courses is not a list of courses; the previous 6 courses stay")) << text;
    // The ride about to start keeps its course.
    EXPECT_EQ(cm->CurrentCourseID(), 201) << text;
  }
}

// `member` is JSON appended after a course's valid members, so it overrides the good value of the
// same name. `fault` is the text expected in the log after the course id.
struct BadValue {
  const char* member;
  const char* fault;
};

TEST_F(CourseTest, ACourseWithValuesThatWouldBreakARideIsRefusedByIdAndTheOthersStay) {
  // The NaN row needs care: NaN compares false with everything, so a plain "below 0" test would
  // let it through. The check has to demand "at least 0" and refuse whatever fails that, which is
  // why NaN gets the "must not be negative" message.
  const BadValue cases[] = {
      {"\"JumpButtonTimeMax\": 0", "JumpButtonTimeMax must be above 0"},
      {"\"JumpButtonTimeMax\": -0.5", "JumpButtonTimeMax must be above 0"},
      {"\"Acceleration\": 0", "Acceleration must be above 0"},
      {"\"MaxSpeedMultiplicationInterval\": 0", "MaxSpeedMultiplicationInterval must be above 0"},
      {"\"SlowSpeed\": -1", "SlowSpeed must not be negative"},
      {"\"StartSpeed\": -2", "StartSpeed must not be negative"},
      {"\"MaximumSpeed\": NaN", "MaximumSpeed must not be negative"},
      {"\"DistanceFactor\": -0.1", "DistanceFactor must not be negative"},
      {"\"WaitTimeInHit\": -1", "WaitTimeInHit must not be negative"},
      {"\"ParallaxLayer02Prefabs\": []", "ParallaxLayer02Prefabs must name at least one section"},
      {"\"ParallaxLayer00Prefabs\": null", "ParallaxLayer00Prefabs must name at least one section"},
      {"\"Gameplay\": 3", "Gameplay must be 0 (land), 1 (air) or 2 (water)"},
  };
  for (const BadValue& c : cases) {
    log.clear();
    // The bad course sits between two good ones, so the result shows that reading goes on after a
    // refusal. LoadCourses still returns true, because refusing one course does not fail the load.
    ASSERT_TRUE(cm->LoadCourses("[" + CourseJson(101, 10) + "," + CourseJson(555, 10, std::string(", ") + c.member) +
                                "," + CourseJson(102, 10) + "]"))
        << c.member;
    EXPECT_EQ(Ids(*cm), (std::vector<int>{101, 102})) << c.member;
    EXPECT_TRUE(Logged(std::string("CourseManager - Course 555 refused: ") + c.fault)) << c.member;
  }
}

class CourseTestWithoutData : public CourseTest {
 protected:
  // Options() runs before the base class is constructed, which is allowed because it is static and
  // touches no member of this object.
  CourseTestWithoutData() : CourseTest(Options()) {}
  static test::HeadlessHarness::Options Options() {
    test::HeadlessHarness::Options o;
    o.assetsDir = Empty().Path();
    return o;
  }
  // A function-local static, because the path is needed while the base is still being built and no
  // member of this class exists yet. The directory is created on first use and lasts until the
  // program ends.
  static test::TempDir& Empty() {
    static test::TempDir dir;
    return dir;
  }
};

TEST_F(CourseTestWithoutData, AMissingFileChangesNothing) {
  EXPECT_TRUE(cm->Courses().empty());
  ASSERT_TRUE(cm->LoadCourses("[" + CourseJson(101, 10) + "]"));
  cm->SetCourse(101);
  log.clear();
  // With no resource to read, Reset leaves both catalogue and choice alone and logs nothing,
  // unlike a resource that is present but malformed.
  cm->Reset();
  EXPECT_EQ(Ids(*cm), (std::vector<int>{101}));
  EXPECT_EQ(cm->CurrentCourseID(), 101);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(cm->GetCourseIDs().size() == 1);
}

// ---- choosing ----

TEST_F(CourseTest, SetCourseChoosesTheFirstCourseWithTheIdOrNoneAtAll) {
  // The two courses with id 101 differ in MinDistance (1 and 3), which is how the cases tell which
  // of them was picked.
  ASSERT_TRUE(cm->LoadCourses("[" + CourseJson(101, 1) + "," + CourseJson(102, 2) + "," + CourseJson(101, 3) + "]"));
  struct Case {
    int id;
    int expectedId;
    int expectedMinDistance;  // -1: no course
    bool error;
  };
  const Case cases[] = {
      {101, 101, 1, false},  // the first of two with the id
      {102, 102, 2, false},
      {999, -1, -1, true},  // never the id of no course, nor the course before
      {101, 101, 1, false},
      {-1, -1, -1, true},
  };
  // The cases run in order on one manager: 999 comes right after 102 was chosen, so it proves that
  // a failed choice clears the previous one.
  for (const Case& c : cases) {
    log.clear();
    cm->SetCourse(c.id);
    EXPECT_EQ(cm->CurrentCourseID(), c.expectedId) << c.id;
    if (c.expectedMinDistance < 0) {
      EXPECT_EQ(cm->CurrentCourse(), nullptr) << c.id;
      EXPECT_EQ(cm->GetCurrentRecord(), CourseManager::NO_RECORD) << c.id;
    } else {
      ASSERT_NE(cm->CurrentCourse(), nullptr) << c.id;
      EXPECT_EQ(cm->CurrentCourse()->MinDistance, c.expectedMinDistance) << c.id;
    }
    // Compared with the flag rather than just expected, so a successful choice must also leave the
    // message out of the log.
    EXPECT_EQ(Logged("CourseManager - SetCourse: Course with ID " + std::to_string(c.id) + " not found!"), c.error)
        << c.id;
  }
}

TEST_F(CourseTest, TheRecordShownIsTheStoredRecordButAtLeastTheMinimumDistance) {
  ASSERT_TRUE(cm->LoadCourses("[" + CourseJson(101, 500) + "]"));
  struct Case {
    const char* statistics;
    int record;
  };
  // The record is the seventh field of the course's own entry. A stored 200 is raised to the
  // minimum of 500, 1234 is shown as it is, and the 900 of course 102 has no effect on course 101.
  const Case cases[] = {
      {kNewPlayerStatistics, 500},
      {"101:0:0:0:0:0:1234:0:0:0", 1234},
      {"", 500},
      {"101:0:0:0:0:0:200:0:0:0", 500},
      {"101:1:2|101:0:0:0:0:0:x:0:0:0|101:0:0:0:0:0: 800 :0:0:0", 800},  // short and unreadable entries skipped
      {"102:0:0:0:0:0:900:0:0:0", 500},
  };
  for (const Case& c : cases) {
    SetStatistics(c.statistics);
    cm->SetCourse(101);
    EXPECT_EQ(cm->GetCurrentRecord(), c.record) << c.statistics;
  }
}

// ---- scoring ----

struct Ride {
  const char* before;  // nullptr: the string as the previous ride left it
  int course;
  int distance, stars, objects;
  // Expected keys.
  int points, gems, counted, record;
  // Fields in order: id, summed distance, stars, gems and points, number of counted rides, record
  // distance, then the stars, gems and points of the latest ride. In the second ride the distance
  // sum becomes 1234 + 300 = 1534, while the last three fields are replaced by 5:1:8.
  const char* after;
  // Kept apart from the statistics string: when a ride starts from an empty string, the total
  // still goes on from 2 to 3.
  int riddenTotal;
};

TEST_F(CourseTest, AFinishedRideIsScoredIntoTheResultKeysAndItsCoursesStatisticsEntry) {
  ASSERT_TRUE(cm->LoadCourses("[" + CourseJson(101, 500) + "," + CourseJson(102, 500) + "," + CourseJson(999, 50) + "]"));
  // Points are distance / 100 + stars + 10 per object, and gems are stars / 5, both rounded down:
  // 1234, 37 and 1 give 12 + 37 + 10 = 59 points and 7 gems. A ride that reaches MinDistance
  // counts. The record flag needs an earlier usable entry to beat, so courses without one report 0
  // although their distance is stored as the record.
  const Ride rides[] = {
      // A new player's first counted ride beats the stored record of 0.
      {kNewPlayerStatistics, 101, 1234, 37, 1, 59, 7, 1, 1,
       "101:1234:37:7:59:1:1234:37:7:59|102:0:0:0:0:0:0:0:0:0|201:0:0:0:0:0:0:0:0:0|202:0:0:0:0:0:0:0:0:0|"
       "301:0:0:0:0:0:0:0:0:0|302:0:0:0:0:0:0:0:0:0",
       1},
      // Too short to count, below the record: sums grow, the rest stays.
      {nullptr, 101, 300, 5, 0, 8, 1, 0, 0,
       "101:1534:42:8:67:1:1234:5:1:8|102:0:0:0:0:0:0:0:0:0|201:0:0:0:0:0:0:0:0:0|202:0:0:0:0:0:0:0:0:0|"
       "301:0:0:0:0:0:0:0:0:0|302:0:0:0:0:0:0:0:0:0",
       1},
      // Below the minimum but past the stored 0: a record without a count.
      {nullptr, 102, 100, 0, 0, 1, 0, 0, 1,
       "101:1534:42:8:67:1:1234:5:1:8|102:100:0:0:1:0:100:0:0:1|201:0:0:0:0:0:0:0:0:0|202:0:0:0:0:0:0:0:0:0|"
       "301:0:0:0:0:0:0:0:0:0|302:0:0:0:0:0:0:0:0:0",
       1},
      // A course without an entry: appended behind the others, and its
      // counted ride counts in the total.
      {nullptr, 999, 60, 10, 2, 30, 2, 1, 0,
       "101:1534:42:8:67:1:1234:5:1:8|102:100:0:0:1:0:100:0:0:1|201:0:0:0:0:0:0:0:0:0|202:0:0:0:0:0:0:0:0:0|"
       "301:0:0:0:0:0:0:0:0:0|302:0:0:0:0:0:0:0:0:0|999:60:10:2:30:1:60:10:2:30",
       2},
      // An empty string becomes that ride's entry alone.
      {"", 101, 600, 10, 0, 16, 2, 1, 0, "101:600:10:2:16:1:600:10:2:16", 3},
      // Damaged entries, ours or others', stay where they were.
      {"junk|101:1:2:3|102:5:5:5:5:1:50:1:1:1|101:10:1:0:1:1:700:1:0:1|102:x:0:0:0:0:0:0:0:0", 101, 701, 3, 0, 10, 0,
       1, 1, "junk|101:1:2:3|102:5:5:5:5:1:50:1:1:1|101:711:4:0:11:2:701:3:0:10|102:x:0:0:0:0:0:0:0:0", 4},
      // Surrounding blanks and a sign are read as the decimal parse reads them.
      {" 101 :+5:0:0:0:0:10:0:0:0", 101, 5, 0, 0, 0, 0, 0, 0, "101:10:0:0:0:0:10:0:0:0", 4},
  };
  for (const Ride& r : rides) {
    SCOPED_TRACE(std::to_string(r.course) + " " + std::to_string(r.distance));
    if (r.before) SetStatistics(r.before);
    // Clears the previous ride's result keys, so a key that this ride fails to write cannot pass
    // with an old value.
    ints->Reset();
    cm->SetCourse(r.course);
    cm->SetResultAndDeactivateCourse(r.distance, r.stars, r.objects);
    EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_ID)), r.course);
    EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_POINTS)), r.points);
    EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_STARS)), r.stars);
    EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_DISTANCE)), r.distance);
    EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_COUNTED)), r.counted);
    EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_RECORD)), r.record);
    EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_GEMS)), r.gems);
    EXPECT_EQ(Statistics(), r.after);
    EXPECT_EQ(cm->CoursesRiddenTotal(), r.riddenTotal);
    EXPECT_EQ(cm->CurrentCourseID(), -1);
    EXPECT_EQ(cm->CurrentCourse(), nullptr);
  }
}

TEST_F(CourseTest, ARideWithNoCourseChosenIsNotScoredAndCreditsNothing) {
  // An unknown id leaves no course chosen, which is the state under test. The keys are then reset,
  // and an unset key reads as -1.
  cm->SetCourse(424242);
  ints->Reset();
  cm->SetResultAndDeactivateCourse(5000, 50, 3);
  for (std::string_view key : {AM::SICM_COURSE_ID, AM::SICM_COURSE_POINTS, AM::SICM_COURSE_STARS,
                               AM::SICM_COURSE_DISTANCE, AM::SICM_COURSE_COUNTED, AM::SICM_COURSE_RECORD,
                               AM::SICM_COURSE_GEMS})
    EXPECT_EQ(ints->Get(std::string(key)), -1) << key;
  EXPECT_EQ(Statistics(), kNewPlayerStatistics);
  EXPECT_EQ(cm->CoursesRiddenTotal(), 0);
  EXPECT_TRUE(Logged("CourseManager - SetResultAndDeactivateCourse: no course chosen; the ride is not scored"));
}

TEST_F(CourseTest, WritingTheRiddenTotalAnnouncesTheChange) {
  Counter changed;
  // The signal name is the pool key with "data." in front. The listener must be in place before
  // the write, or the change would go unheard.
  Count("data." + std::string(CourseManager::NS_COURSES_RIDDEN_TOTAL), changed);
  cm->SetCoursesRiddenTotal(12);
  EXPECT_EQ(pool->Get<std::int32_t>(CourseManager::NS_COURSES_RIDDEN_TOTAL), 12);
  EXPECT_EQ(cm->CoursesRiddenTotal(), 12);
  EXPECT_EQ(changed.count, 1);
}

TEST_F(CourseTest, TheServiceRegistersTheRideSignalNamespacesBeforeAnyRide) {
  const char* names[] = {"ridin.aborted",
                         "riding.finished",
                         "riding.pause",
                         "riding.resume",
                         "riding.collect.star",
                         "riding.collect.gem",
                         "riding.collect.collectible",
                         "riding.decrease.heart",
                         "riding.stop",
                         "riding.collect.powerup.boost",
                         "riding.collect.powerup.magnet.gem",
                         "riding.collect.powerup.magnet.star",
                         "riding.collect.powerup.spring",
                         "riding.collect.powerup.arrow",
                         "riding.collect.powerup.live",
                         "riding.collect.powerup.head_start",
                         "riding.poweruphandling.finished",
                         "riding.mark.invulnerable",
                         "riding.mark.vulnerable",
                         "riding.result.show",
                         "riding.audio.play.flap"};
  for (const char* name : names) {
    Counter heard;
    Count(name, heard);
    signals->Dispatch(name);
    EXPECT_EQ(heard.count, 1) << name;
    // `heard` dies at the end of this round, so its callback has to be removed first; otherwise
    // the signal service would keep a pointer to a dead counter.
    signals->UnregisterCallback(name, Callback::Bind(&heard, &Counter::Hit));
  }
}

}  // namespace
