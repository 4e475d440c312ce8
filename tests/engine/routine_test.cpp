/*
 * Runs coroutine routines on a component in a headless engine and checks on which frame they
 * resume and what ends them. Starting a routine runs it at once up to its first wait; after that
 * it advances only when the harness steps a frame. The parameterised cases write notes stamped
 * with the frame number and compare the log with an expected list. The remaining tests cover time
 * scale, stopping through the handle, the owner or the routine itself, nested routines, exceptions
 * and a refused start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "support/headless_harness.h"

using engine::Behaviour;
using engine::GameObject;
using engine::Routine;

namespace {

constexpr float kDt = 0.1f;

class Host : public Behaviour {
 public:
  std::vector<std::string> log;
  // An entry reads "first@0": the text, then the frame in which it was written.
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(engine::Time::FrameCount())); }

 protected:
  // Marks each late update in the same log, so the order of late update and end of frame can be
  // read from it.
  void OnLateUpdate() override { Note("late"); }
};

// Adds a level of nesting, as the caller awaits Once and Once awaits the body. The callable is
// taken by value so that it lives in this coroutine's frame while the body is suspended.
Routine Once(Host& host, std::function<Routine(Host&)> body) { co_await body(host); }

struct WaitCase {
  const char* name;
  std::function<Routine(Host&)> routine;
  std::vector<std::string> expected;  // frames counted from 0 = started between frames 0 and 1
};

// Googletest finds this by its name and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineTest : public ::testing::TestWithParam<WaitCase> {
 protected:
  test::HeadlessHarness h;
};

TEST_P(RoutineTest, ResumesOnTheExpectedFrame) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  host->StartRoutine(GetParam().routine(*host));
  h.Step(5, kDt);
  std::vector<std::string> steps;
  // Late marks are dropped, as they would appear in every list; only end_of_frame keeps them,
  // because there the order against them is the point.
  for (const auto& entry : host->log)
    if (entry.rfind("late", 0) != 0 || GetParam().name == std::string("end_of_frame")) steps.push_back(entry);
  EXPECT_EQ(steps, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineTest,
    ::testing::Values(
        WaitCase{"next_frame",
                 [](Host& h) -> Routine {
                   h.Note("first");
                   co_await engine::NextFrame{};
                   h.Note("second");
                   co_await engine::NextFrame{};
                   h.Note("third");
                 },
                 {"first@0", "second@1", "third@2"}},
        // After the frame's late update, and again one frame later.
        WaitCase{"end_of_frame",
                 [](Host& h) -> Routine {
                   // Started before frame 1, so it resumes after late@1. The second wait begins
                   // during the end of frame 1 and must hold until that of frame 2, not complete
                   // in the same pass.
                   co_await engine::EndOfFrame{};
                   h.Note("eof");
                   co_await engine::EndOfFrame{};
                   h.Note("eof");
                 },
                 {"late@1", "eof@1", "late@2", "eof@2", "late@3", "late@4", "late@5"}},
        WaitCase{"seconds",
                 [](Host& h) -> Routine {
                   co_await engine::WaitSeconds{0.3f};
                   h.Note("after");
                 },
                 {"after@3"}},
        WaitCase{"zero_seconds_still_waits_a_frame",
                 [](Host& h) -> Routine {
                   // The time is already up when the wait begins, yet the routine resumes in frame
                   // 1 and not within the starting call.
                   co_await engine::WaitSeconds{0.f};
                   h.Note("after");
                 },
                 {"after@1"}},
        WaitCase{"until",
                 [](Host& h) -> Routine {
                   // The condition is polled as frames pass and first holds in frame 4.
                   co_await engine::WaitUntil{[] { return engine::Time::FrameCount() >= 4; }};
                   h.Note("after");
                 },
                 {"after@4"}},
        WaitCase{"nested_routine",
                 [](Host& h) -> Routine {
                   h.Note("outer");
                   // Two waits bring the inner note to frame 2. The caller goes on in that same
                   // frame; finishing a nested routine costs no extra one.
                   co_await Once(h, [](Host& hh) -> Routine {
                     co_await engine::NextFrame{};
                     co_await engine::NextFrame{};
                     hh.Note("inner");
                   });
                   h.Note("outer-again");
                 },
                 {"outer@0", "inner@2", "outer-again@2"}},
        WaitCase{"nested_routine_done_in_first_step",
                 [](Host& h) -> Routine {
                   co_await Once(h, [](Host& hh) -> Routine {
                     hh.Note("inner");
                     // Without a co_ keyword the lambda would be a plain function that returns no
                     // Routine.
                     co_return;
                   });
                   h.Note("outer");
                 },
                 {"inner@0", "outer@0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineTimeScale, ScaledWaitsStopWithTimeRealtimeWaitsDoNot) {
  test::HeadlessHarness h;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  // The host is passed as a parameter, not captured: parameters are copied into the coroutine
  // frame, whereas captures live in the lambda object, which is gone at the end of this statement
  // while the routine is still suspended.
  host->StartRoutine([](Host& h) -> Routine {
    co_await engine::WaitSeconds{0.2f};
    h.Note("scaled");
  }(*host));
  host->StartRoutine([](Host& h) -> Routine {
    co_await engine::WaitSecondsRealtime{0.2f};
    h.Note("real");
  }(*host));
  // Frames 1 to 4 add nothing to scaled time, so the realtime wait ends at frame 2. The scaled one
  // collects its 0.2 seconds in frames 5 and 6.
  engine::Time::SetTimeScale(0.f);
  h.Step(4, kDt);
  engine::Time::SetTimeScale(1.f);
  h.Step(2, kDt);
  std::vector<std::string> notes;
  for (const auto& e : host->log)
    if (e.rfind("late", 0) != 0) notes.push_back(e);
  EXPECT_EQ(notes, (std::vector<std::string>{"real@2", "scaled@6"}));
}

TEST(RoutineLifetime, FirstStepIsSynchronousAndDisablingOwnerStopsIt) {
  test::HeadlessHarness h;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  int ticks = 0;
  auto handle = host->StartRoutine([](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await engine::NextFrame{};
    }
  }(ticks));
  EXPECT_EQ(ticks, 1) << "the first step runs before StartRoutine returns";
  // One tick from the start plus one for each of the two frames makes 3.
  h.Step(2);
  EXPECT_EQ(ticks, 3);
  host->SetEnabled(false);
  EXPECT_FALSE(handle.IsRunning());
  host->SetEnabled(true);
  h.Step(2);
  EXPECT_EQ(ticks, 3) << "a stopped routine does not come back";
}

TEST(RoutineLifetime, StopOneStopAllAndDestroyedOwner) {
  test::HeadlessHarness h;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  int a = 0, b = 0;
  // Counts after the wait, so starting adds nothing and each counter equals the frames its routine
  // lived through: 1 for a, stopped after the first step, and 2 for b.
  auto loop = [](int& n) -> Routine {
    for (;;) {
      co_await engine::NextFrame{};
      ++n;
    }
  };
  auto ha = host->StartRoutine(loop(a));
  auto hb = host->StartRoutine(loop(b));
  h.Step();
  host->StopRoutine(ha);
  h.Step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host->StopAllRoutines();
  EXPECT_FALSE(hb.IsRunning());

  // Reuses a, which stands at 1; it must still be 1 after the step, since the owner is destroyed
  // before the new routine can resume.
  auto hc = host->StartRoutine(loop(a));
  engine::Destroy(host->GetGameObject());
  EXPECT_FALSE(hc.IsRunning()) << "a destroyed owner's routines stop at once";
  h.Step();
  EXPECT_EQ(a, 1);
}

TEST(RoutineLifetime, RoutineMayStopItselfAndItsOwner) {
  test::HeadlessHarness h;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  bool after = false;
  host->StartRoutine([](Host& self, bool& afterFlag) -> Routine {
    co_await engine::NextFrame{};
    // The coroutine is executing here, so its frame cannot be destroyed yet. The code runs on to
    // the next co_await and must not be resumed from there.
    self.GetGameObject()->SetActive(false);  // stops this very routine
    co_await engine::NextFrame{};
    afterFlag = true;
  }(*host, after));
  h.Step(3);
  EXPECT_FALSE(after);
}

// The nested routine's first step runs inside the caller's co_await; when
// it stops the caller, the caller must not go on past that co_await.
TEST(RoutineLifetime, CallerStoppedInANestedFirstStepDoesNotGoOn) {
  struct Case {
    const char* what;
    void (*stop)(Host&);
    bool nestedWaits;  // the nested routine suspends after stopping, or ends
  };
  const Case cases[] = {
      {"owner disabled, nested ends", [](Host& h) { h.SetEnabled(false); }, false},
      {"owner disabled, nested waits", [](Host& h) { h.SetEnabled(false); }, true},
      {"object deactivated", [](Host& h) { h.GetGameObject()->SetActive(false); }, false},
      {"object destroyed", [](Host& h) { engine::Destroy(h.GetGameObject()); }, true},
      {"all routines stopped", [](Host& h) { h.StopAllRoutines(); }, false},
  };
  test::HeadlessHarness h;
  for (const Case& c : cases) {
    auto* host = GameObject::Create(c.what)->AddComponent<Host>();
    // Taken while the object is alive, as one case destroys it and host may not be used to reach
    // it afterwards.
    engine::Handle<GameObject> object(host->GetGameObject());
    bool after = false, nestedAfter = false;
    auto nested = [](Host& self, const Case& kase, bool& went) -> Routine {
      // Runs inside the StartRoutine call below, while the caller is held at its co_await.
      kase.stop(self);
      // If the nested routine ends here, its completion would normally resume the caller, which
      // has just been stopped. If it waits instead, it must not be resumed itself.
      if (kase.nestedWaits) {
        co_await engine::NextFrame{};
        went = true;
      }
    };
    // The nested lambda is passed by value so that it stays alive in the caller's frame.
    auto handle = host->StartRoutine([](Host& self, const Case& kase, bool& went, bool& nestedWent,
                                        decltype(nested) inner) -> Routine {
      co_await inner(self, kase, nestedWent);
      went = true;
    }(*host, c, after, nestedAfter, nested));
    EXPECT_FALSE(after) << c.what;
    EXPECT_FALSE(handle.IsRunning()) << c.what;
    // Checked before any step, so stopping has to remove both the caller and the nested routine at
    // once. The harness is shared by the cases, so a leftover would also spoil the next count.
    EXPECT_EQ(h.Engine().Routines().Count(), 0u) << c.what << ": nothing left waiting";
    h.Step(2);
    EXPECT_FALSE(after) << c.what;
    EXPECT_FALSE(nestedAfter) << c.what;
    engine::Destroy(object.Get());
    h.Step();
  }
}

TEST(RoutineLifetime, ExceptionEndsRoutineWithConsoleError) {
  test::HeadlessHarness h;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  auto handle = host->StartRoutine([]() -> Routine {
    co_await engine::NextFrame{};
    // Thrown during h.Step, not during the start. It must not escape from Step; its text goes to
    // the Console and the routine counts as finished.
    throw std::runtime_error("boom");
  }());
  h.Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "boom"));
}

TEST(RoutineLifetime, CannotStartOnInactiveBehaviour) {
  test::HeadlessHarness h;
  auto* go = GameObject::Create("Host");
  auto* host = go->AddComponent<Host>();
  go->SetActive(false);
  bool ran = false;
  // Calling the lambda creates the Routine before StartRoutine can refuse it. That ran stays false
  // shows that creating a routine executes none of its body.
  auto handle = host->StartRoutine([](bool& r) -> Routine {
    r = true;
    co_return;
  }(ran));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "not active"));
}

}  // namespace
