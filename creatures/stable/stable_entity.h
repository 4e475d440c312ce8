#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
}

// The strip of stable boxes. It places its right end after the last owned
// box when enabled, and scrolls a box in front of the camera: the panel fades
// out, the strip slides, the callback runs, the panel fades in again.
class StableEntity : public engine::Behaviour {
 public:
  static constexpr float FADE_SECONDS = 0.25f;
  static constexpr float SLIDE_SECONDS = 0.5f;

  // ---- set in the scene ----
  // The strip's left end; box 1 starts there.
  engine::Handle<engine::GameObject> UpperLeftBounds;
  // The strip's right end, placed by this behaviour.
  engine::Handle<engine::GameObject> LowerRightBounds;
  // World units between neighbouring boxes.
  std::int32_t BoundStepping = 1;

  // Scrolls box idx (1 to 10) in front of the camera, fading `ui` out and in
  // around the slide; `cb` runs once when the slide has ended, before the
  // fade in. A scroll started while one runs replaces it.
  void ScrollTo(int idx, engine::CanvasGroup* ui, std::function<void()> cb);

  // The local x the strip takes to show box idx.
  float TargetX(int idx) const;
  bool IsScrolling() const { return _Scrolling; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine Scroll();

  float _NewX = 0.f;
  std::function<void()> _CB;
  engine::Handle<engine::CanvasGroup> _UI;
  bool _Scrolling = false;
};
