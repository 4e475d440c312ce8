#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// What the event system knows about the pointer (the first touch, or the
// mouse when nothing touches) while it is delivering a UI event. Positions
// are screen pixels with the origin at the lower-left, as input reports them.
struct PointerEventData {
  int pointerId = -1;     // -1 the mouse, otherwise the touch's finger id
  Vector2 position;       // this frame
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the current press began
  // The topmost UI object under the pointer (none over nothing): this
  // frame's in every event; between events, as of the last frame the pointer
  // moved or pressed.
  Handle<GameObject> pointerCurrentRaycast;
  // The object that took the press (pointer-down handler, else click
  // handler), the one that takes drags, and whether a drag is under way.
  Handle<GameObject> pointerPress;
  Handle<GameObject> pointerDrag;
  bool dragging = false;
  // Cleared when a drag on another object takes the press away.
  bool eligibleForClick = false;
};

}  // namespace engine
