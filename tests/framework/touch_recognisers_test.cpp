/*
 * Plays scripted pointer input, frame by frame, to the tap and drag recognisers and compares the
 * callbacks they fire as one line of text. Run feeds each scripted frame to the engine input and
 * then steps the scene, so a recogniser sees the input in the same frame. Callbacks append to the
 * shared `events` list, which tests clear between scripts. Many scripts run once as touch and once
 * as mouse, because both should give the same gestures apart from stated differences. Time passes
 * only through these steps, so all time limits are expressed as frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "framework/touch_click.h"
#include "framework/touch_dragger.h"
#include "framework/ui_dragger.h"
#include "support/ui_scene.h"

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// Screen 1280 x 720, main camera at the origin with half height 5: the
// screen centre is world (0, 0) and 72 pixels are one world unit.
constexpr float kPixelsPerUnit = 72.f;
// At this step 0.25 s is 5 frames and 1 s is 20. Changing it shifts every timing case below.
constexpr float kFrame = 0.05f;
const Vector2 kOnTarget{640, 360};
// Four units to the right of the centre, while the target box reaches just one unit from it.
const Vector2 kOffTarget{640 + 4 * kPixelsPerUnit, 360};

enum class Pointer { Touch, Mouse };

// One frame of input: what happens at its start, and where.
struct Frame {
  // Hold feeds no touch event and just lets a frame pass; the mouse gets its unchanged position
  // again.
  enum Kind { Press, Move, Hold, Release } kind;
  Vector2 at;
};

class RecogniserTest : public test::UiSceneTest {
 protected:
  // Half height 5 spreads 10 units over 720 pixels, which gives the 72 pixels per unit used for
  // all positions. The camera sits back at z = -10 so that objects at z = 0 lie in front of it.
  RecogniserTest() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag(std::string(engine::Camera::kMainCameraTag));
    camera->GetTransform().SetLocalPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>()->SetOrthographicSize(5.f);
  }

  // The tap target: a 2 x 2 box at the origin with a TouchClick whose
  // callbacks are written to `events`.
  TouchClick* Target(bool withHold) {
    GameObject* o = GameObject::Create("Target");
    o->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
    auto* click = o->AddComponent<TouchClick>();
    // Builds a callback that records a fixed name and ignores the position. The name is kept as a
    // bare pointer, which is fine for string literals as they live for the whole program.
    auto note = [this](const char* what) { return [this, what](Vector3) { events.push_back(what); }; };
    click->Down.Connect(note("Down"));
    click->Up.Connect(note("Up"));
    click->Click.Connect(note("Click"));
    click->LongClick.Connect(note("LongClick"));
    click->DoubleClick.Connect(note("DoubleClick"));
    // Hold fires repeatedly while the pointer stays down, so it is connected on request to keep
    // the other expected texts short.
    if (withHold) click->Hold.Connect(note("Hold"));
    return click;
  }

  // Input is fed before the step, and the mouse position before its button, so that a press lands
  // at its own place. With the extra step at the end, a script of n frames takes n + 1 steps.
  void Run(Pointer pointer, const std::vector<Frame>& frames) {
    engine::Input& input = engine::CurrentInput();
    for (const Frame& f : frames) {
      if (pointer == Pointer::Touch) {
        if (f.kind == Frame::Press) input.FeedTouch(0, TouchPhase::Began, f.at);
        if (f.kind == Frame::Move) input.FeedTouch(0, TouchPhase::Moved, f.at);
        if (f.kind == Frame::Release) input.FeedTouch(0, TouchPhase::Ended, f.at);
      } else {
        input.FeedMousePosition(f.at);
        if (f.kind == Frame::Press) input.FeedMouseButton(0, true);
        if (f.kind == Frame::Release) input.FeedMouseButton(0, false);
      }
      _harness.Step(1, kFrame);
    }
    _harness.Step(1, kFrame);  // lets an ended touch go
  }

  // `n` frames of the pointer held where it is.
  static std::vector<Frame> Held(int n, Vector2 at) { return std::vector<Frame>(n, Frame{Frame::Hold, at}); }
  static std::vector<Frame> Join(std::initializer_list<std::vector<Frame>> parts) {
    std::vector<Frame> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  // A single line checks order and number of callbacks at once and shows the whole sequence on
  // failure.
  static std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
  }

  std::vector<std::string> events;
};

// A release comes one frame after the last held one: 2 held frames make 0.15 s and a click, 9 make
// 0.5 s and neither kind, 19 make 1 s and a long click. The first Click is reported at once,
// without waiting for a second tap, and DoubleClick then takes the place of the second Click. In
// the late case the second press comes 0.4 s after the first.
TEST_F(RecogniserTest, TouchClickTapTable) {
  const Frame press{Frame::Press, kOnTarget};
  const Frame release{Frame::Release, kOnTarget};
  struct Case {
    const char* what;
    bool withHold;
    std::vector<Frame> frames;
    // Expected separately, since the slide case gives touch one more Up than the mouse.
    std::string touch, mouse;
  };
  const std::vector<Case> cases = {
      {"tap within 0.25 s", false, Join({{press}, Held(2, kOnTarget), {release}}), "Down Up Click", "Down Up Click"},
      {"second tap within 0.25 s of the first press",
       false,
       Join({{press, release, press}, Held(1, kOnTarget), {release}}),
       "Down Up Click Down Up DoubleClick",
       "Down Up Click Down Up DoubleClick"},
      {"held 0.5 s reports no click", false, Join({{press}, Held(9, kOnTarget), {release}}), "Down Up", "Down Up"},
      {"held 1 s is a long click", false, Join({{press}, Held(19, kOnTarget), {release}}), "Down Up LongClick",
       "Down Up LongClick"},
      {"second press too late starts anew",
       false,
       Join({{press, release}, Held(6, kOnTarget), {press}, Held(1, kOnTarget), {release}}),
       "Down Up Click Down Up Click",
       "Down Up Click Down Up Click"},
      // Outside, every frame feeds a release (the mouse press itself counts
      // for nothing); once on the object the press is fed and Hold follows.
      {"slide onto the object with a Hold listener",
       true,
       Join({{{Frame::Press, kOffTarget}},
             Held(1, kOffTarget),
             {{Frame::Move, kOnTarget}},
             Held(1, kOnTarget),
             {release}}),
       "Up Up Down Hold Hold Up Click",
       "Up Down Hold Hold Up Click"},
  };
  for (const Pointer pointer : {Pointer::Touch, Pointer::Mouse}) {
    for (const Case& c : cases) {
      TouchClick* click = Target(c.withHold);
      // Cleared before the idle second, so a callback fired while nothing is pressed would also
      // fail the case.
      events.clear();
      _harness.Step(20, kFrame);  // well apart from any earlier press
      Run(pointer, c.frames);
      EXPECT_EQ(Joined(events), pointer == Pointer::Touch ? c.touch : c.mouse)
          << c.what << (pointer == Pointer::Touch ? " (touch)" : " (mouse)");
      // The old target has to be gone before the next one is made in the same place, as both would
      // write to `events`.
      engine::Destroy(click->GetGameObject());
      _harness.Step(1, kFrame);
    }
  }
}

// Sliding off already ends the first press, so letting go outside adds nothing. The second press
// comes 11 frames, or 0.55 s, after the first, too late for a double tap. The button is still down
// at the end, so the extra step of Run brings the second Hold.
TEST_F(RecogniserTest, MousePressAfterSlidingOffReportsOneDown) {
  Target(true);
  Run(Pointer::Mouse, Join({{{Frame::Press, kOnTarget}},
                            {{Frame::Move, kOffTarget}},
                            {{Frame::Release, kOffTarget}},
                            Held(8, kOffTarget),
                            {{Frame::Press, kOnTarget}},
                            Held(1, kOnTarget)}));
  EXPECT_EQ(Joined(events), "Down Up Click Down Hold Hold") << "sliding off released; the new press is one press";
}

// The release comes 20 frames after the press, so the one Up is followed by a long click.
TEST_F(RecogniserTest, WithoutTargetCollidersAHeldMouseIsNoClick) {
  TouchClick* click = Target(false);
  click->TargetColliders = false;
  // Anywhere on the screen counts; holding must not turn into releases.
  Run(Pointer::Mouse, Join({{{Frame::Press, kOffTarget}}, Held(19, kOffTarget), {{Frame::Release, kOffTarget}}}));
  EXPECT_EQ(Joined(events), "Down Up LongClick");
}

TEST_F(RecogniserTest, PressOverUICountsAsOutsideTheObject) {
  Target(false);
  // Covers pixels 600 to 680 by 320 to 400, with kOnTarget at its centre. The pointer is over the
  // box, but the interface element in front decides.
  Solid(Root(), "Blocker", 600, 320, 80, 80, {1, 1, 1, 1});
  Run(Pointer::Touch, {{Frame::Press, kOnTarget}, {Frame::Release, kOnTarget}});
  EXPECT_EQ(Joined(events), "Up Up") << "both frames lie outside the object";
}

TEST_F(RecogniserTest, TouchClickOnA3DBoxAlongItsForwardAxis) {
  // The same recogniser has to work with a 3D collider. The box stands at x = 2, which is pixel
  // 640 + 144 = 784, and the click reports the world position, rounded here to absorb float error.
  GameObject* o = GameObject::Create("Card");
  o->GetTransform().SetLocalPosition({2, 0, 0});
  o->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.2f});
  auto* click = o->AddComponent<TouchClick>();
  click->Click.Connect([this](Vector3 p) {
    events.push_back("Click at " + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                     std::to_string(static_cast<int>(std::lround(p.y))));
  });
  const Vector2 onCard{640 + 2 * kPixelsPerUnit, 360};
  Run(Pointer::Touch, {{Frame::Press, onCard}, {Frame::Release, onCard}});
  EXPECT_EQ(Joined(events), "Click at 2,0");
}

class DraggerTest : public RecogniserTest {
 protected:
  // Two decimals hide small float errors in the world deltas.
  TouchDragger* Dragger() {
    auto* d = GameObject::Create("Scroller")->AddComponent<TouchDragger>();
    d->ScrollStarted.Connect([this] { events.push_back("Started"); });
    d->ScrollEnded.Connect([this] { events.push_back("Ended"); });
    d->Scroll.Connect([this](Vector2 delta) {
      char text[64];
      std::snprintf(text, sizeof text, "Scroll %.2f,%.2f", delta.x, delta.y);
      events.push_back(text);
    });
    return d;
  }
};

// From b to c the pointer moves 36 pixels each way, and 36 / 72 = 0.5 units. The 72 pixels from a
// to b are not reported, so the deltas add up to less than the pointer's path.
TEST_F(DraggerTest, DragGivesWorldDeltasAfterItsFirstStep) {
  Dragger();
  const Vector2 a{400, 300};
  const Vector2 b{400 + 72, 300};       // one unit right
  const Vector2 c{400 + 72 + 36, 264};  // half a unit right and down
  Run(Pointer::Touch, {{Frame::Press, a}, {Frame::Move, b}, {Frame::Hold, b}, {Frame::Move, c}, {Frame::Release, c}});
  EXPECT_EQ(Joined(events), "Started Scroll 0.50,-0.50 Ended") << "the first moved frame only records";

  events.clear();
  Run(Pointer::Mouse, {{Frame::Press, a}, {Frame::Move, b}, {Frame::Move, c}, {Frame::Release, c}});
  EXPECT_EQ(Joined(events), "Started Scroll 0.50,-0.50 Ended");
}

TEST_F(DraggerTest, ReleaseOverUIEndsTheDrag) {
  Dragger();
  // Fills the screen from x = 1000 to the right edge. The move onto it gives no Scroll, so the
  // first drag reports just 544 - 472 = 72 pixels, one unit.
  Solid(Root(), "Panel", 1000, 0, 280, 720, {1, 1, 1, 1});
  const Vector2 overPanel{1100, 300};
  for (const Pointer pointer : {Pointer::Touch, Pointer::Mouse}) {
    events.clear();
    Run(pointer, {{Frame::Press, {400, 300}},
                  {Frame::Move, {472, 300}},
                  {Frame::Move, {544, 300}},
                  {Frame::Move, overPanel},
                  {Frame::Release, overPanel}});
    // The next drag starts fresh: its first step records, no jump from the
    // last position of the one before.
    Run(pointer, {{Frame::Press, {100, 300}}, {Frame::Move, {172, 300}}, {Frame::Move, {244, 300}},
                  {Frame::Release, {244, 300}}});
    EXPECT_EQ(Joined(events), "Started Scroll 1.00,0.00 Ended Started Scroll 1.00,0.00 Ended")
        << (pointer == Pointer::Touch ? "touch" : "mouse");
  }
}

// Unlike TouchDragger, this one reports pointer positions in pixels rather than world deltas, and
// its first move counts already. The icon ends at x = 200, yet the move to 250 is still delivered,
// because the drag began on it. PointerUp comes before Ended.
TEST_F(RecogniserTest, UIDraggerForwardsTheElementsPointerEvents) {
  auto* dragger = Solid(Root(), "Icon", 100, 100, 100, 100, {1, 1, 1, 1})->GetGameObject()->AddComponent<UIDragger>();
  dragger->PointerDown.Connect([this] { events.push_back("PointerDown"); });
  dragger->PointerUp.Connect([this] { events.push_back("PointerUp"); });
  dragger->ScrollStarted.Connect([this] { events.push_back("Started"); });
  dragger->ScrollEnded.Connect([this] { events.push_back("Ended"); });
  dragger->Scroll.Connect([this](Vector2 at) {
    events.push_back("Scroll " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
  });
  Press({150, 150});
  MoveTo({190, 150});
  MoveTo({250, 160});
  Release({250, 160});
  EXPECT_EQ(Joined(events), "PointerDown Started Scroll 190,150 Scroll 250,160 PointerUp Ended");
}

}  // namespace
