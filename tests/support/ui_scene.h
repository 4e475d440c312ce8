#pragma once
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/core/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "support/headless_harness.h"

namespace test {

inline std::string Describe(engine::Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Equal within the rounding of 8-bit pixels after blending.
inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected) {
  const float tolerance = 2.5f / 255.f;
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Describe(actual) << ", expected " << Describe(expected);
}

// A 1280 x 720 software screen, an event system and an overlay canvas at
// scale 1: canvas units are screen pixels.
class UiSceneTest : public ::testing::Test {
 protected:
  UiSceneTest() : _harness(Options()) {
    _events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    _canvas = MakeCanvas("Canvas");
  }

  static HeadlessHarness::Options Options() {
    HeadlessHarness::Options options;
    options.renderer = true;
    return options;
  }

  static engine::Canvas* MakeCanvas(const std::string& name) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->AddComponent<engine::RectTransform>();
    return o->AddComponent<engine::Canvas>();
  }

  engine::GameObject* Root() { return _canvas->GetGameObject(); }

  // A UI object whose lower-left corner sits at (x, y) of its parent's
  // rectangle, w x h in size.
  static engine::GameObject* Element(engine::GameObject* parent, const std::string& name, float x, float y, float w,
                                     float h) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return o;
  }

  static engine::Image* Solid(engine::GameObject* parent, const std::string& name, float x, float y, float w, float h,
                              engine::Color color) {
    auto* image = Element(parent, name, x, y, w, h)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
  }

  // None (transparent black) if the screen cannot be read.
  engine::Color Pixel(int x, int y) {
    auto frame = _harness.Renderer()->ReadScreen();
    return frame ? frame->GetPixel(x, y) : engine::Color{};
  }

  // Mouse only (no touch), one frame per call.
  void Press(engine::Vector2 p) {
    engine::CurrentInput().FeedMousePosition(p);
    engine::CurrentInput().FeedMouseButton(0, true);
    _harness.Step();
  }
  void MoveTo(engine::Vector2 p) {
    engine::CurrentInput().FeedMousePosition(p);
    _harness.Step();
  }
  void Release(engine::Vector2 p) {
    engine::CurrentInput().FeedMousePosition(p);
    engine::CurrentInput().FeedMouseButton(0, false);
    _harness.Step();
  }

  HeadlessHarness _harness;
  engine::EventSystem* _events = nullptr;
  engine::Canvas* _canvas = nullptr;
};

}  // namespace test
