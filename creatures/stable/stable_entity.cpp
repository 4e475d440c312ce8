/*
 * Sizes the strip from the number of owned boxes when enabled, and moves a requested box into view
 * with a coroutine that runs over many frames. ScrollTo leaves the callback, the panel and the
 * target x in members, stops any running routine and starts Scroll, which reads those members as
 * it advances. The scrolling flag is raised at the start of Scroll and falls after the last fade,
 * or on disable.
 */
#include "creatures/stable/stable_entity.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "framework/cs.h"
#include "game_state/inventory_manager.h"
#include "presentation/animation/fade_in_out.h"
#include "presentation/animation/slide_in_out.h"

void StableEntity::OnEnabled() {
  engine::GameObject* left = UpperLeftBounds.Get();
  engine::GameObject* right = LowerRightBounds.Get();
  if (!left || !right) {
    CS::LE("StableEntity: the bounds markers are not set on " + GetGameObject()->Name());
    return;
  }
  // Without an inventory manager the count is 0, which puts the right end three quarters of a step
  // past the left one.
  const int boxes = CS::IM() ? CS::IM()->GetNumberOfStableBoxes() : 0;
  engine::Vector3 p = right->GetTransform().LocalPosition();
  // With the left end at 0, a step of 10 and 3 boxes, the right end lands at 0 + 30 + 7.5 = 37.5.
  p.x = left->GetTransform().LocalPosition().x + static_cast<float>(BoundStepping * boxes) +
        static_cast<float>(BoundStepping) * 0.75f;
  right->GetTransform().SetLocalPosition(p);
}

void StableEntity::OnDisabled() { _Scrolling = false; }

float StableEntity::TargetX(int idx) const {
  const float left = UpperLeftBounds ? UpperLeftBounds->GetTransform().LocalPosition().x : 0.f;
  // Negated because the strip moves and the view stays: with left 0 and a step of 10, box 3 has
  // its middle at 20 + 5 = 25, so the strip goes to -25.
  return -(left + static_cast<float>(BoundStepping * (idx - 1)) + static_cast<float>(BoundStepping) * 0.5f);
}

void StableEntity::ScrollTo(int idx, engine::CanvasGroup* ui, std::function<void()> cb) {
  _CB = std::move(cb);
  _UI = engine::Handle<engine::CanvasGroup>(ui);
  _NewX = TargetX(idx);
  // Two routines must not move the strip at once. A callback the stopped scroll had not yet run
  // was overwritten above and is never called.
  StopAllRoutines();
  StartRoutine(Scroll());
}

engine::Routine StableEntity::Scroll() {
  _Scrolling = true;
  if (engine::CanvasGroup* ui = _UI.Get()) {
    FadeInOut fadeOut(ui, FADE_SECONDS, false, EEasingTypes::SinusoidalInOut);
    while (!fadeOut.UpdateAnimation(engine::Time::DeltaTime())) co_await engine::EndOfFrame{};
  }
  engine::Transform& strip = GetTransform();
  const engine::Vector3 from = strip.LocalPosition();
  const engine::Vector3 to{_NewX, from.y, from.z};
  SlideInOut slide(GetGameObject(), SLIDE_SECONDS, to, EEasingTypes::SinusoidalInOut, EEasingTypes::SinusoidalInOut);
  while (!slide.UpdateAnimation(engine::Time::DeltaTime())) co_await engine::EndOfFrame{};
  strip.SetLocalPosition(to);
  if (_CB) {
    // Cleared before the call: the callback may start the next scroll.
    std::function<void()> cb = std::move(_CB);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _CB = nullptr;
    cb();
  }
  // The handle is resolved again because frames have passed since the fade out and the callback
  // has run in between.
  if (engine::CanvasGroup* ui = _UI.Get()) {
    FadeInOut fadeIn(ui, FADE_SECONDS, true, EEasingTypes::SinusoidalInOut);
    while (!fadeIn.UpdateAnimation(engine::Time::DeltaTime())) co_await engine::EndOfFrame{};
  }
  _Scrolling = false;
}
