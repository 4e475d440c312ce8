/*
 * Drives the pause popup of a running ride by tapping its buttons and stepping frames, then judges
 * it by the signals sent, the controller's state and the stored results. SetUp loads the course
 * and starts recording a chosen set of signals, so Names() gives their order and CountOf() their
 * number. OpenPause brings a test to the open popup, from which the ride is resumed, restarted or
 * ended. Restart and end first pass through a yes/no question that Answer() settles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course_screen_fixture.h"
#include "courses/course_pause_entity.h"
#include "framework/simple_int_cache_manager.h"
#include "quests/assignment_manager.h"

namespace {

using CM = CourseManager;
using G = GlobalDefinitions;
using AM = AssignmentManager;

// The pause popup of a ride of course 101, opened, resumed, restarted and
// ended only through taps.
class PauseTest : public test::CourseScreenTest {
 protected:
  // Recording starts after the course is loaded, so signals sent during loading stay out of the
  // expected lists. A signal missing from this list would not show up in Names() either.
  void SetUp() override {
    Load(101);
    pause = engine::GameObject::Find("CoursePause")->GetComponent<CoursePauseEntity>();
    ASSERT_NE(pause, nullptr);
    Record({CM::SIG_PAUSE_RIDING, CM::SIG_RESUME_RIDING, CM::SIG_RIDING_ABORTED, CM::SIG_RIDING_FINISHED,
            CM::SIG_SHOW_RESULT, G::SIG_OPEN_POPUP_YESNO, G::SIG_CHANGE_LEVEL});
    // Into the ride, past the first second's button debounce.
    Wait(1.f);
  }
  // Returns void because fatal assertions need that. It waits for both the visible button and the
  // popup's own open flag, since the tests rely on the two together.
  void OpenPause() {
    ASSERT_TRUE(TapNamed("Btn_Pause"));
    ASSERT_TRUE(StepUntil([this] { return Shown("Btn_Resume") && pause->IsOpen(); }));
    Wait(0.5f);  // the opening animations
  }
  bool CountdownShown() { return Shown("Countdown") != nullptr; }
  // Dereferences the label without a check, so CountdownShown() must be true before this is
  // called.
  std::string CountdownText() { return Shown("Countdown")->GetComponent<engine::Label>()->Text(); }

  CoursePauseEntity* pause = nullptr;
};

TEST_F(PauseTest, ResumeClosesThenCountsDownWhileTheRideStaysFrozen) {
  OpenPause();
  ASSERT_TRUE(controller->Paused());
  const float frozenAt = controller->CurrentDistance();

  ASSERT_TRUE(TapNamed("Btn_Resume"));
  // The closing runs, then the label counts 3, 2, 1, 0 with the ride frozen.
  ASSERT_TRUE(StepUntil([this] { return CountdownShown(); }));
  // Taken when the label first appears, so the length checked below covers the countdown alone and
  // not the closing animation before it.
  const float closedAt = engine::Time::GameTime();
  EXPECT_FALSE(pause->IsOpen());
  std::vector<std::string> shown;
  // The condition runs once per step and doubles as a sampler: it notes the label's text when it
  // changes, checks that the ride is still frozen, and ends the wait once the label is gone.
  ASSERT_TRUE(StepUntil([&] {
    if (!CountdownShown()) return true;
    if (shown.empty() || shown.back() != CountdownText()) shown.push_back(CountdownText());
    EXPECT_TRUE(controller->Paused());
    EXPECT_FLOAT_EQ(controller->CurrentDistance(), frozenAt);
    return false;
  }));
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  const auto* resumed = Find(CM::SIG_RESUME_RIDING);
  ASSERT_NE(resumed, nullptr);
  // The resume signal must come one countdown after the label appeared; two frames of slack cover
  // the stepping.
  EXPECT_NEAR(resumed->time - closedAt, CoursePauseEntity::COUNTDOWN_SECONDS, 2 * test::HeadlessHarness::kFrameTime);
  EXPECT_EQ(Names(), (std::vector<std::string>{"riding.pause", "riding.resume"}));
  Wait(0.5f);
  EXPECT_FALSE(controller->Paused());
  EXPECT_GT(controller->CurrentDistance(), frozenAt) << "the ride goes on";
}

TEST_F(PauseTest, PausingAgainDuringTheCountdownReopensAndCancelsIt) {
  OpenPause();
  ASSERT_TRUE(TapNamed("Btn_Resume"));
  ASSERT_TRUE(StepUntil([this] { return CountdownShown(); }));
  // Lets part of the countdown pass, so the second pause interrupts one that is already running.
  Wait(1.f);
  ASSERT_TRUE(TapNamed("Btn_Pause"));
  h.Step(2);
  EXPECT_FALSE(CountdownShown());
  EXPECT_TRUE(pause->IsOpen());
  // Gives a countdown that was merely hidden time to run out and send its resume signal, which the
  // next check would catch.
  Wait(5.f);
  EXPECT_EQ(CountOf(CM::SIG_RESUME_RIDING), 0);
  EXPECT_TRUE(controller->Paused());
  EXPECT_TRUE(Shown("Btn_Resume")) << "the popup is open again, not left invisible";
}

TEST_F(PauseTest, DeclinedQuestionsLeaveTheRidePausedWithThePopupOpen) {
  OpenPause();
  for (const char* button : {"Btn_Restart", "Btn_End"}) {
    ASSERT_TRUE(TapNamed(button));
    ASSERT_TRUE(Answer(false)) << button;
    Wait(1.f);
    EXPECT_TRUE(pause->IsOpen()) << button;
    EXPECT_TRUE(controller->Paused()) << button;
  }
  // One pause covers both questions, and neither an abort, a finish nor a level change follows a
  // "no".
  EXPECT_EQ(Names(), (std::vector<std::string>{"riding.pause", "Global.Popup.Open.YesNo", "Global.Popup.Open.YesNo"}));
}

TEST_F(PauseTest, RestartDiscardsTheRideUnscoredAndReloadsTheSameCourse) {
  const std::string statistics = Statistics();
  // Distance and stars are set so that scoring would leave a trace: 900 and 12 stars would make 9
  // + 12 = 21 points and 2 gems. The checks below expect neither.
  controller->SetCurrentDistance(900.f);
  controller->CollectedStars = 12.f;
  OpenPause();
  ASSERT_TRUE(TapNamed("Btn_Restart"));
  ASSERT_TRUE(Answer(true));
  Wait(3.f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"riding.pause", "Global.Popup.Open.YesNo", "ridin.aborted",
                                               "Global.ChangeLevel"}));
  EXPECT_EQ(LevelName(), "Course");
  // Scoring a ride drops the chosen course, so an id that is still 101 also shows that the ride
  // did not go through scoring.
  EXPECT_EQ(cm->CurrentCourseID(), 101) << "the same course is ridden again";
  EXPECT_EQ(Statistics(), statistics);
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_POINTS)), -1) << "no ride result was written";
  EXPECT_EQ(pool->Get<std::int32_t>(G::NS_GEMS), 0);
  EXPECT_FALSE(Shown("Btn_Pause")) << "a discarded ride cannot be paused again";
}

TEST_F(PauseTest, EndScoresTheRideOnceAndTheResultScreenFollows) {
  controller->SetCurrentDistance(1234.f);
  controller->CollectedStars = 37.f;
  OpenPause();
  ASSERT_TRUE(TapNamed("Btn_End"));
  ASSERT_TRUE(Answer(true));
  Wait(1.f);
  EXPECT_EQ(Names(), (std::vector<std::string>{"riding.pause", "Global.Popup.Open.YesNo", "riding.finished",
                                               "riding.result.show"}));
  EXPECT_FALSE(pause->IsOpen()) << "the popup closes while the result screen takes over";
  EXPECT_TRUE(Shown("MainContainer"));
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_DISTANCE)), 1234);
  // 37 stars plus 1234 / 100 = 12 for the distance, with no collectible in this ride.
  EXPECT_EQ(ints->Get(std::string(AM::SICM_COURSE_POINTS)), 37 + 12);
  // The pause button is gone: the finished ride cannot be paused.
  EXPECT_FALSE(Shown("Btn_Pause"));
  // Sends the pause signal directly, since there is no button left to tap, to show that the popup
  // itself ignores it after the finish. This comes after the Names() check because the signal is
  // recorded too.
  signals->Dispatch(CM::SIG_PAUSE_RIDING);
  h.Step(2);
  EXPECT_FALSE(pause->IsOpen());
}

}  // namespace
