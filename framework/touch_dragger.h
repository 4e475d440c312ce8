#pragma once
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

// Reports a one-finger (or mouse button 0) drag anywhere on the screen as
// world-space deltas through the main camera, in its frame update: a press
// starts (ScrollStarted), each moved frame after the first gives the
// movement since the previous one (Scroll), a release ends (ScrollEnded).
// It is not bound to a collider. Frames with the pointer over UI are
// ignored, except that a release always ends the drag (an ongoing one also
// hears ScrollEnded), so the next drag never starts with a jump from where
// the last one stopped.
class TouchDragger : public engine::Behaviour {
 public:
  engine::Event<> ScrollStarted;
  engine::Event<engine::Vector2> Scroll;
  engine::Event<> ScrollEnded;

  // A UI ray cast at the pointer hits anything.
  static bool IsPointerOverUIObject();

 protected:
  void OnUpdate() override;

 private:
  void DragStep(engine::Vector2 screen);
  void EndDrag(bool notify);

  engine::Vector3 _LastMousePos;
  bool _Toogle = false;  // a previous drag position exists
  bool _Pressed = false;  // a press off the UI began a drag that has not ended
};
