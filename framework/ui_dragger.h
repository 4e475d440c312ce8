#pragma once
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event_handlers.h"

// Forwards the UI event system's pointer and drag events of the UI element
// it sits on. Scroll carries the pointer's absolute screen position in
// pixels, not a delta.
class UIDragger : public engine::Behaviour,
                  public engine::PointerDownHandler,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler,
                  public engine::PointerUpHandler {
 public:
  engine::Event<> ScrollStarted;
  engine::Event<engine::Vector2> Scroll;
  engine::Event<> ScrollEnded;
  engine::Event<> PointerDown;
  engine::Event<> PointerUp;

  // Called by the event system; each forwards to the callback of its name.
  void OnPointerDown(engine::PointerEventData& eventData) override { PointerDown.Invoke(); }
  void OnBeginDrag(engine::PointerEventData& eventData) override { ScrollStarted.Invoke(); }
  void OnDrag(engine::PointerEventData& eventData) override { Scroll.Invoke(eventData.position); }
  void OnEndDrag(engine::PointerEventData& eventData) override { ScrollEnded.Invoke(); }
  void OnPointerUp(engine::PointerEventData& eventData) override { PointerUp.Invoke(); }
};
