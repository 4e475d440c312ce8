/*
 * Pins down how fed input events become the state that a frame sees. Feeding only queues an event;
 * beginning a frame applies the queue up to the point where a button or finger would change twice,
 * and leaves the rest for later frames, so quick taps are not lost. The tests alternate feeding
 * and beginning frames on an input object of their own, without an engine, and compare snapshots
 * taken by two small helpers.
 */
#include "engine/core/input.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/console.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

// The three flags are compared as one value, written in the order held, down, up: {true, true,
// false} is the frame of the press, {true, false, false} a later frame of holding.
struct ButtonFrame {
  bool held, down, up;
  friend bool operator==(const ButtonFrame&, const ButtonFrame&) = default;
};
ButtonFrame Button0(const Input& input) {
  return {input.GetMouseButton(0), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0)};
}
// Copies the touches in index order, so comparing the result checks their order as well as their
// contents.
std::vector<Touch> Touches(const Input& input) {
  std::vector<Touch> out;
  for (int i = 0; i < input.TouchCount(); ++i) out.push_back(input.GetTouch(i));
  return out;
}

TEST(InputTest, NothingChangesBeforeTheFrameBegins) {
  Input input;
  input.FeedMouseButton(0, true);
  input.FeedMousePosition({4, 5});
  input.FeedTouch(1, TouchPhase::Began, {1, 1});
  EXPECT_EQ(Button0(input), (ButtonFrame{false, false, false}));
  EXPECT_EQ(input.MousePosition(), (Vector2{0, 0}));
  EXPECT_EQ(input.TouchCount(), 0);
  input.BeginFrame();
  EXPECT_EQ(Button0(input), (ButtonFrame{true, true, false}));
  EXPECT_EQ(input.MousePosition(), (Vector2{4, 5}));
}

TEST(InputTest, ATapWithinOneFrameIsDownThenUp) {
  Input input;
  input.FeedMousePosition({10, 20});
  input.FeedMouseButton(0, true);
  input.FeedMousePosition({11, 21});
  input.FeedMouseButton(0, false);
  input.FeedMousePosition({30, 40});

  // Frame 0 takes the press and the move to (11, 21) but stops at the release, because button 0
  // has already changed in it. Frame 1 takes the release and the move to (30, 40). Frame 2 finds
  // the queue empty and keeps the position.
  const std::vector<ButtonFrame> expected = {
      {true, true, false}, {false, false, true}, {false, false, false}};
  const std::vector<Vector2> positions = {{11, 21}, {30, 40}, {30, 40}};
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    input.BeginFrame();
    EXPECT_EQ(Button0(input), expected[frame]) << "frame " << frame;
    EXPECT_EQ(input.MousePosition(), positions[frame]) << "frame " << frame;
  }
}

TEST(InputTest, HeldButtonIsDownOnlyOnItsFirstFrame) {
  Input input;
  input.FeedMouseButton(0, true);
  input.FeedMouseButton(0, true);  // a repeated press is no change
  input.FeedMouseButton(1, true);  // other buttons change in the same frame
  input.BeginFrame();
  EXPECT_EQ(Button0(input), (ButtonFrame{true, true, false}));
  // If the repeated press counted as a second change of button 0, it would end the frame there and
  // button 1 would not be down yet.
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  input.BeginFrame();
  EXPECT_EQ(Button0(input), (ButtonFrame{true, false, false}));
  input.FeedMouseButton(0, false);
  input.FeedMouseButton(0, false);
  input.BeginFrame();
  EXPECT_EQ(Button0(input), (ButtonFrame{false, false, true}));
  input.BeginFrame();
  EXPECT_EQ(Button0(input), (ButtonFrame{false, false, false}));

  // Indices outside the known buttons are ignored when fed and read as not pressed.
  input.FeedMouseButton(7, true);
  input.FeedMouseButton(-1, true);
  input.BeginFrame();
  EXPECT_FALSE(input.GetMouseButton(7));
  EXPECT_FALSE(input.GetMouseButtonDown(-1));
}

TEST(InputTest, TouchPhasesProgressFrameByFrame) {
  Input input;
  struct Step {
    std::vector<std::pair<TouchPhase, Vector2>> fed;  // finger 5
    std::vector<Touch> expected;
  };
  // The steps run on one input object, so each starts from the state the last one left. Two moves
  // in a frame merge into the last position. A move after Began updates the position but keeps the
  // phase. An ended or canceled touch is listed for one frame and then drops out.
  const std::vector<Step> steps = {
      {{{TouchPhase::Began, {1, 1}}}, {{5, TouchPhase::Began, {1, 1}}}},
      {{}, {{5, TouchPhase::Stationary, {1, 1}}}},
      {{{TouchPhase::Moved, {2, 2}}, {TouchPhase::Moved, {3, 3}}}, {{5, TouchPhase::Moved, {3, 3}}}},
      {{}, {{5, TouchPhase::Stationary, {3, 3}}}},
      {{{TouchPhase::Ended, {4, 4}}}, {{5, TouchPhase::Ended, {4, 4}}}},
      {{}, {}},
      // Began and Ended in one frame: each gets its frame.
      {{{TouchPhase::Began, {6, 6}}, {TouchPhase::Moved, {7, 7}}, {TouchPhase::Ended, {8, 8}}},
       {{5, TouchPhase::Began, {7, 7}}}},
      {{}, {{5, TouchPhase::Ended, {8, 8}}}},
      {{}, {}},
      {{{TouchPhase::Began, {1, 1}}}, {{5, TouchPhase::Began, {1, 1}}}},
      {{{TouchPhase::Canceled, {2, 2}}}, {{5, TouchPhase::Canceled, {2, 2}}}},
      {{{TouchPhase::Moved, {9, 9}}, {TouchPhase::Ended, {9, 9}}}, {}},  // a lifted finger is ignored
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& [phase, position] : steps[i].fed) input.FeedTouch(5, phase, position);
    input.BeginFrame();
    EXPECT_EQ(Touches(input), steps[i].expected) << "step " << i;
  }
}

TEST(InputTest, FingersAreListedInTheOrderTheyBegan) {
  Input input;
  input.FeedTouch(3, TouchPhase::Began, {1, 1});
  input.FeedTouch(1, TouchPhase::Began, {2, 2});
  input.BeginFrame();
  input.FeedTouch(3, TouchPhase::Ended, {1, 1});
  input.FeedTouch(1, TouchPhase::Moved, {5, 5});
  input.BeginFrame();
  // Finger 3 began first and keeps index 0 through its last frame, though its id is higher; after
  // that finger 1 moves up.
  EXPECT_EQ(Touches(input), (std::vector<Touch>{{3, TouchPhase::Ended, {1, 1}}, {1, TouchPhase::Moved, {5, 5}}}));
  input.BeginFrame();
  EXPECT_EQ(Touches(input), (std::vector<Touch>{{1, TouchPhase::Stationary, {5, 5}}}));
}

TEST(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsReported) {
  Input input;
  input.SetMultiTouchEnabled(false);
  input.FeedTouch(1, TouchPhase::Began, {1, 1});
  input.FeedTouch(2, TouchPhase::Began, {2, 2});
  input.BeginFrame();
  EXPECT_EQ(Touches(input), (std::vector<Touch>{{1, TouchPhase::Began, {1, 1}}}));

  // The second finger stays unseen, even after the first lifts.
  input.FeedTouch(1, TouchPhase::Ended, {1, 1});
  input.FeedTouch(2, TouchPhase::Moved, {3, 3});
  // The first frame reports finger 1 as ended and the second drops it, so a count of 0 then shows
  // that finger 2 did not take its place.
  input.BeginFrame();
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);

  // Switching it off while two fingers are down keeps the first.
  input.SetMultiTouchEnabled(true);
  input.FeedTouch(4, TouchPhase::Began, {4, 4});
  input.FeedTouch(6, TouchPhase::Began, {6, 6});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 2);
  input.SetMultiTouchEnabled(false);
  // The switch acts at once, without a new frame, and the finger kept is still in its Began phase.
  EXPECT_EQ(Touches(input), (std::vector<Touch>{{4, TouchPhase::Began, {4, 4}}}));
  input.FeedTouch(4, TouchPhase::Ended, {4, 4});
  input.BeginFrame();
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, AnOutOfRangeTouchIsReported) {
  // The console is shared between tests, so an older message could otherwise satisfy the check
  // below.
  engine::Console::Clear();
  Input input;
  // With no touches even index 0 is out of range: the result carries finger id -1 and an error is
  // logged.
  EXPECT_EQ(input.GetTouch(0).fingerId, -1);
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "Input: touch index 0"));
}

}  // namespace
