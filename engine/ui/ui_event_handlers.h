#pragma once
// The UI events the event system delivers. A behaviour that wants one also
// derives from its handler class, for instance
//   class Knob : public engine::Behaviour, public engine::DragHandler { ... };
// Only behaviours that are enabled on active objects receive events. Pointer
// events go to the first object, from the one hit upwards through its
// parents, that has a handler of the kind; every such handler on that object
// is called, in component order. Select and deselect go to the handlers on
// the selected object itself.
#include "engine/ui/pointer_event_data.h"

namespace engine {

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Press and release over the same click handler.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// The object drags go to is found through this handler; begin-drag and
// end-drag are sent to the same object.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};

class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
