#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "course_ride_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "framework/callback.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/popups/popups_controller.h"

namespace test {

// The ride's screens driven as a child drives them: taps on the centres of
// named objects. Signals heard are written into one timeline, each with the
// game time it arrived at, so tests read what happened in which order.
class CourseScreenTest : public RideTest {
 protected:
  CourseScreenTest() = default;
  explicit CourseScreenTest(HeadlessHarness::Options options) : RideTest(std::move(options)) {}

  struct Heard {
    std::string signal;
    float time;
  };
  // Records every dispatch of `signals` from now on.
  void Record(std::initializer_list<std::string_view> signals) {
    for (std::string_view s : signals) {
      const std::string name(s);
      this->signals->RegisterCallback(
          s, Callback::Make(this, ++_keys, [this, name] { timeline.push_back({name, engine::Time::GameTime()}); }));
    }
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Heard& h : timeline) names.push_back(h.signal);
    return names;
  }
  const Heard* Find(std::string_view signal) const {
    for (const Heard& h : timeline)
      if (h.signal == signal) return &h;
    return nullptr;
  }
  int CountOf(std::string_view signal) const {
    int n = 0;
    for (const Heard& h : timeline) n += h.signal == signal ? 1 : 0;
    return n;
  }

  static bool ActiveInHierarchy(const engine::GameObject* o) {
    for (; o; o = o->Parent())
      if (!o->ActiveSelf()) return false;
    return true;
  }
  static engine::GameObject* Shown(std::string_view name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o && ActiveInHierarchy(o) ? o : nullptr;
  }
  static engine::Vector2 Centre(engine::GameObject* o) {
    const auto corners = o->GetComponent<engine::RectTransform>()->ScreenCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // Taps the shown object of that name (press in one frame, release in the
  // next); false when nothing of that name is shown.
  bool TapNamed(std::string_view name) {
    engine::GameObject* o = Shown(name);
    if (!o) return false;
    h.Tap(Centre(o));
    return true;
  }
  // Lets `seconds` of game time pass in frames of the harness.
  void Wait(float seconds) { h.Step(static_cast<int>(seconds / HeadlessHarness::kFrameTime + 0.5f)); }

  PopupsController* Popups() const {
    engine::GameObject* o = engine::GameObject::FindWithTag(IPopupQueue::TAG);
    return o ? o->GetComponent<PopupsController>() : nullptr;
  }
  // Taps the yes or no button of the open yes/no popup, once it is open.
  bool Answer(bool yes) { return AnswerPopup(yes ? "Yes" : "No"); }
  // Taps the button of that name of the open popup, once it is open.
  bool AnswerPopup(std::string_view name) {
    if (!StepUntil([this] { return Popups() && Popups()->GetState() == PopupsController::Open; }, 240)) return false;
    // Past the answer buttons' debounce.
    Wait(0.8f);
    engine::GameObject* popup = Popups()->OpenPopup();
    if (!popup) return false;
    std::function<engine::GameObject*(engine::GameObject*)> find = [&](engine::GameObject* o) -> engine::GameObject* {
      if (o->Name() == name && ActiveInHierarchy(o)) return o;
      for (std::size_t i = 0; i < o->ChildCount(); ++i)
        if (engine::GameObject* f = find(o->Child(i))) return f;
      return nullptr;
    };
    engine::GameObject* button = find(popup);
    if (!button) return false;
    h.Tap(Centre(button));
    return true;
  }
  std::string LevelName() const { return CS::SSCM()->Get(std::string(GlobalDefinitions::SSCM_LEVEL_NAME)).value_or(""); }

  std::vector<Heard> timeline;

 private:
  std::uintptr_t _keys = 0;
};

}  // namespace test
