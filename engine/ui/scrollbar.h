#pragma once
#include <optional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace engine {

class RectTransform;

// A scroll position from 0 to 1 shown as a handle that covers Size (0..1) of
// its track; with a scroll view, the position of the view over its content
// (0 the start, 1 the end: for a vertical bar going up, 1 is the top).
//
// Notifying follows the slider's rule: SetValue and the pointer tell the
// OnValueChanged listeners whenever the value changes (a scroll view moves
// its content then); SetValueWithoutNotify is silent (a scroll view uses it
// to show where it is). With NumberOfSteps above 1 the value snaps to that
// many evenly spaced positions.
//
// HandleRect (optional) is anchored over [v * (1 - Size), v * (1 - Size) +
// Size] of its parent along the direction's axis. Dragging the handle moves
// the value with the pointer; a press on the track beside the handle moves
// it one Size towards the press. Nothing happens while not interactable.
class Scrollbar : public Selectable, public DragHandler {
 public:
  float Value() const { return _value; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float Size() const { return _size; }
  void SetSize(float size);  // clamped to 0..1
  int NumberOfSteps() const { return _numberOfSteps; }
  void SetNumberOfSteps(int steps);
  SliderDirection Direction() const { return _direction; }
  void SetDirection(SliderDirection direction);
  RectTransform* HandleRect() const;
  void SetHandleRect(RectTransform* handle);

  Event<float>& OnValueChanged() { return _onValueChanged; }
  Event<float>::Id AddListener(std::function<void(float)> listener) {
    return _onValueChanged.Connect(std::move(listener));
  }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnabled() override;

 private:
  void Set(float value, bool notify);
  float Constrained(float value) const;
  void UpdateVisuals();
  // The handle's parent, the rectangle it slides in (none without a handle).
  GameObject* Track() const;
  // The pointer along the track's axis, in track units from its start
  // (flipped for reversed directions).
  std::optional<float> AlongTrack(Vector2 screen) const;

  float _value = 0.f;
  float _size = 0.2f;
  int _numberOfSteps = 0;
  SliderDirection _direction = SliderDirection::LeftToRight;
  Handle<RectTransform> _handleRect;
  bool _dragOnHandle = false;
  float _grabOffset = 0.f;  // pointer minus handle start, in track units
  Event<float> _onValueChanged;
};

}  // namespace engine
