/*
 * Checks that the UI event system does no hit tests and no heap allocation while a pointer rests,
 * yet notices when the UI under it changes. The fixture builds a canvas of images, two buttons and
 * a counting probe on top. Tests feed raw input and then step the harness, since fed input takes
 * hold when a frame runs. Results come back two ways: the probe's running count shows whether a
 * hit test took place, and the button listeners append their names to a shared list.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/allocation_counter.h"
#include "support/headless_harness.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::TouchPhase;
using engine::Vector2;

// Over everything and hit nowhere: counts the hit tests that reach it.
class HitProbe : public engine::Graphic {
 public:
  void PopulateMesh(engine::UiMesh&) override {}
  bool HitsLocalPoint(Vector2) const override {
    ++tests;
    // Refusing the hit lets the search go on to the buttons underneath, so the probe counts
    // without taking their clicks.
    return false;
  }
  mutable int tests = 0;
};

// A UI of many images, a panel under a canvas group and two buttons, with no
// renderer: the frame is the engine's loop and the event system alone.
class StillUiTest : public ::testing::Test {
 public:
  StillUiTest() {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = Element(canvas, "Panel", 0, 0, 1280, 720);
    panel->AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < 100; ++i)
      Element(panel, "Image " + std::to_string(i), (i % 10) * 120.f, (i / 10) * 70.f, 100, 60)
          ->AddComponent<Image>();
    // Left spans x 100 to 300 and y 100 to 200, so (150, 150) and (160, 150) both lie on it.
    _left = MakeButton(canvas, "Left", 100, 100);
    MakeButton(canvas, "Right", 400, 100);
    probe = Element(canvas, "Probe", 0, 0, 1280, 720)->AddComponent<HitProbe>();
  }

  static GameObject* Element(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // With anchors and pivot at the zero corner, the anchored position is where the element's own
    // corner lies and the size delta is its full size.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return o;
  }

  Button* MakeButton(GameObject* parent, const std::string& name, float x, float y) {
    GameObject* o = Element(parent, name, x, y, 200, 100);
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    // The name is captured by value because the parameter refers to a string that may be gone when
    // the click comes.
    button->AddListener([this, name] { clicks.push_back(name); });
    return button;
  }

  void Click(Vector2 at) {
    engine::Input& input = engine::CurrentInput();
    input.FeedMousePosition(at);
    input.FeedMouseButton(0, true);
    h.Step();
    input.FeedMouseButton(0, false);
    h.Step();
  }

  test::HeadlessHarness h;
  // A handle, so that it reads empty once a test has destroyed the button.
  engine::Handle<Button> _left;
  HitProbe* probe = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(StillUiTest, AStillPointerCostsNoAllocationAFrame) {
  struct Case {
    const char* what;
    std::function<void(engine::Input&)> rest;  // fed once, then nothing changes
  };
  const Case cases[] = {
      {"mouse resting over a button", [](engine::Input& in) { in.FeedMousePosition({150, 150}); }},
      {"mouse resting over the images", [](engine::Input& in) { in.FeedMousePosition({700, 600}); }},
      {"mouse button held on a button",
       [](engine::Input& in) {
         in.FeedMousePosition({150, 150});
         in.FeedMouseButton(0, true);
       }},
      {"finger held on a button", [](engine::Input& in) { in.FeedTouch(3, TouchPhase::Began, {150, 150}); }},
  };
  {
    static std::unique_ptr<int> kept;  // escapes, so the allocation is not left out
    // A control run: a counter that saw nothing would let the zero checks below pass.
    test::AllocationCounter counter;
    kept = std::make_unique<int>(1);
    ASSERT_GT(counter.Count(), 0u) << "the counter sees allocations";
  }
  for (const Case& c : cases) {
    c.rest(engine::CurrentInput());
    h.Step(3);  // the press (if any) and the buffers growing to size
    const int tests = probe->tests;
    std::size_t allocations = 0;
    {
      // The counter lives for these ten frames alone, so allocations made by the checks and their
      // messages stay out of the count.
      test::AllocationCounter counter;
      h.Step(10);
      allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u) << c.what;
    EXPECT_EQ(probe->tests, tests) << c.what << ": nothing is hit-tested";
    if (engine::CurrentInput().TouchCount() > 0) {
      engine::CurrentInput().FeedTouch(3, TouchPhase::Moved, {160, 150});
    } else {
      engine::CurrentInput().FeedMousePosition({160, 150});
    }
    h.Step();
    EXPECT_EQ(probe->tests, tests + 1) << c.what << ": a move is";
    // Both releases are fed whichever case ran; letting go of something that is not held changes
    // nothing.
    engine::CurrentInput().FeedMouseButton(0, false);
    engine::CurrentInput().FeedTouch(3, TouchPhase::Ended, {160, 150});
    h.Step(2);
  }
  // Two of the four cases press, one by mouse and one by finger. Moving 10 units while held stays
  // on the button, so each release is a click.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Left", "Left"})) << "the held presses still click when let go";
}

// The hit is kept while the pointer stands still; what changes under it in
// the meantime must still decide the next press.
TEST_F(StillUiTest, ThePressAfterTheUiChangedUnderAStillPointerSeesTheNewUi) {
  struct Case {
    const char* what;
    std::function<void(StillUiTest&)> change;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"a button made over it takes the press",
       [](StillUiTest& t) { t.MakeButton(t._left->GetGameObject()->Parent(), "New", 120, 120); }, {"New"}},
      {"the button under it destroyed: nothing is clicked",
       [](StillUiTest& t) { engine::Destroy(t._left->GetGameObject()); }, {}},
      {"the button under it hidden: nothing is clicked",
       [](StillUiTest& t) { t._left->GetGameObject()->SetActive(false); }, {}},
  };
  for (const Case& c : cases) {
    clicks.clear();
    engine::CurrentInput().FeedMousePosition({150, 150});
    h.Step(2);
    c.change(*this);
    h.Step(2);  // the pointer does not move
    // This feeds the position the pointer already has, so no movement can prompt a new hit test;
    // the change in the UI has to.
    Click({150, 150});
    EXPECT_EQ(clicks, c.clicks) << c.what;
    // Back to one Left button for the next case.
    if (GameObject* made = GameObject::Find("New")) engine::Destroy(made);
    // The handle is empty after the case that destroys the button, which then has to be built
    // anew; otherwise showing it again is enough.
    if (_left) {
      _left->GetGameObject()->SetActive(true);
    } else {
      _left = MakeButton(GameObject::Find("Canvas"), "Left", 100, 100);
    }
    h.Step();
  }
}

}  // namespace
