/*
 * Follows one pointer from press to release and reports its movement in world units. OnUpdate
 * sorts the frame into start, move or end; DragStep turns positions into deltas, and EndDrag
 * resets the state both share.
 */
#include "framework/touch_dragger.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "framework/touch_input.h"

bool TouchDragger::IsPointerOverUIObject() { return TouchInput::IsPointerOverUIObject(); }

void TouchDragger::OnUpdate() {
  const engine::Input& input = engine::CurrentInput();
  const bool touching = input.TouchCount() > 0;
  const engine::Touch touch = touching ? input.GetTouch(0) : engine::Touch{};
  const bool released = touching ? (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
                                 : input.GetMouseButtonUp(0);
  if (!touching && !input.GetMouseButton(0) && !released) return;

  // _LastMousePos stays as it was while the pointer is over UI, so a drag that leaves the UI again
  // continues with the movement since its last step.
  if (TouchInput::PointerOverUI()) {
    if (released) EndDrag(_Pressed || _Toogle);
    return;
  }

  if (touching) {
    switch (touch.phase) {
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        EndDrag(true);
        break;
      case engine::TouchPhase::Began:
        _Pressed = true;
        ScrollStarted.Invoke();
        break;
      case engine::TouchPhase::Moved:
        DragStep(touch.position);
        break;
      case engine::TouchPhase::Stationary:
        break;
    }
    return;
  }

  if (input.GetMouseButtonDown(0) && ScrollStarted.HasListeners()) {
    _Pressed = true;
    ScrollStarted.Invoke();
  } else if (released) {
    EndDrag(ScrollEnded.HasListeners());
  } else if (input.GetMouseButton(0) && Scroll.HasListeners()) {
    _Pressed = true;
    DragStep(input.MousePosition());
  }
}

// If the first two steps are at (2, 1) and (5, 3), the first raises nothing and the second raises
// Scroll with (3, 2).
void TouchDragger::DragStep(engine::Vector2 screen) {
  const std::optional<engine::Vector3> world = TouchInput::ScreenToWorld(screen);
  if (!world) return;
  // The first step of a drag only records where it is.
  if (_Toogle)
    Scroll.Invoke({world->x - _LastMousePos.x, world->y - _LastMousePos.y});
  else
    _Toogle = true;
  _LastMousePos = *world;
}

// The flags are cleared before the event, so listeners already find the drag finished.
void TouchDragger::EndDrag(bool notify) {
  _Toogle = false;
  _Pressed = false;
  if (notify) ScrollEnded.Invoke();
}
