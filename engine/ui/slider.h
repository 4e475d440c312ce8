#pragma once
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

// Which way a slider's or scroll bar's value grows on the screen.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between MinValue and MaxValue (0 and 1 by default), chosen by
// pressing and dragging along the slider.
//
// Notifying (settings screens rely on it): SetValue, SetNormalizedValue and
// the pointer tell the OnValueChanged listeners the new value whenever it
// differs from the old one after clamping to the range (and rounding, with
// WholeNumbers); setting the value it already has tells nobody.
// SetValueWithoutNotify changes the value (and the look) silently: a screen
// that shows a stored setting uses it, so that showing the setting does not
// write it back. Changing the range or WholeNumbers moves the value into it
// silently too.
//
// The look follows the value at once: FillRect (optional) is anchored from
// the slider's start to the value, HandleRect (optional) is anchored at the
// value, both along the direction's axis only (what they do across it is
// left to their own anchors). Sizes of the fill and the handle are theirs.
//
// The pointer: a press sets the value to the point under it, measured along
// the rectangle the handle moves in (the handle's parent; else the fill's
// parent; else the slider's own rectangle); a press on the handle itself
// keeps the handle where it is and only a drag moves it, by as much as the
// pointer moves. Drags (once past the event system's threshold) follow the
// pointer. Nothing happens while the slider is not interactable.
class Slider : public Selectable, public DragHandler {
 public:
  float Value() const { return _value; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // Where the value lies in the range, 0..1 (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  float MinValue() const { return _minValue; }
  void SetMinValue(float value);
  float MaxValue() const { return _maxValue; }
  void SetMaxValue(float value);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);
  SliderDirection Direction() const { return _direction; }
  void SetDirection(SliderDirection direction);

  RectTransform* FillRect() const;
  void SetFillRect(RectTransform* fill);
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
  // The object whose rectangle the pointer is measured along.
  GameObject* Track() const;
  void FollowPointer(Vector2 screen);

  float _value = 0.f;
  float _minValue = 0.f;
  float _maxValue = 1.f;
  bool _wholeNumbers = false;
  SliderDirection _direction = SliderDirection::LeftToRight;
  Handle<RectTransform> _fillRect;
  Handle<RectTransform> _handleRect;
  // Along the axis, how far from the handle's centre the press was (track
  // units), kept through a drag that began on the handle.
  float _grabOffset = 0.f;
  Event<float> _onValueChanged;
};

}  // namespace engine
