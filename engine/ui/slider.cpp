/*
 * Maps a value in a range to anchors on the fill and handle, and pointer positions back to a
 * value. Value changes meet in Set, which constrains, stores, redraws and then notifies if asked.
 * A press either jumps to the pointer or, on the handle, only records a grab offset; later drags
 * go through FollowPointer, which subtracts that offset.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider_track.h"
#include "engine/ui/ui_pointer_math.h"

namespace engine {
float Slider::Constrained(float value) const {
  // The range may run backwards, but std::clamp needs its lower bound first.
  const float low = std::min(_minValue, _maxValue), high = std::max(_minValue, _maxValue);
  if (!std::isfinite(value)) value = low;
  value = std::clamp(value, low, high);
  return _wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
  const float constrained = Constrained(value);
  if (constrained == _value) return;
  _value = constrained;
  UpdateVisuals();
  if (notify) _onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
  if (_maxValue == _minValue) return 0.f;
  // Also holds for a backwards range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float normalized) {
  if (!std::isfinite(normalized)) return;
  SetValue(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.f, 1.f));
}

void Slider::SetMinValue(float value) {
  _minValue = value;
  Set(_value, false);
  // Set returns early when the value still fits, yet its place in the range has moved: 0.5 is
  // halfway in 0..1 but a quarter of the way in 0..2.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  _maxValue = value;
  Set(_value, false);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  Set(_value, false);
  UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
  _direction = direction;
  UpdateVisuals();
}

RectTransform* Slider::FillRect() const { return _fillRect.Get(); }
void Slider::SetFillRect(RectTransform* fill) {
  _fillRect = fill;
  UpdateVisuals();
}
RectTransform* Slider::HandleRect() const { return _handleRect.Get(); }
void Slider::SetHandleRect(RectTransform* handle) {
  _handleRect = handle;
  UpdateVisuals();
}

void Slider::OnEnabled() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  const bool reversed = IsReversed(_direction);
  const float n = NormalizedValue();
  const float at = reversed ? 1.f - n : n;
  // Reversed, the fill hangs from the far end: a normalized 0.25 puts the value at 0.75 and fills
  // 0.75 to 1.
  if (RectTransform* fill = _fillRect.Get())
    SetAnchorsAlong(*fill, _direction, reversed ? at : 0.f, reversed ? 1.f : at);
  if (RectTransform* handle = _handleRect.Get()) SetAnchorsAlong(*handle, _direction, at, at);
}

GameObject* Slider::Track() const {
  if (const RectTransform* handle = _handleRect.Get(); handle && handle->GetGameObject()->Parent())
    return handle->GetGameObject()->Parent();
  if (const RectTransform* fill = _fillRect.Get(); fill && fill->GetGameObject()->Parent())
    return fill->GetGameObject()->Parent();
  // Falling back to the slider's own object means there is always a track, which FollowPointer
  // dereferences unchecked.
  return GetGameObject();
}

void Slider::FollowPointer(Vector2 screen) {
  const std::optional<TrackPoint> point = PointOnTrack(*Track(), _direction, screen);
  if (!point || !(point->length > 0.f)) return;
  // With a track from -100, 200 long, and a grab offset of 5, a pointer at 55 gives (55 - 5 + 100)
  // / 200 = 0.75.
  const float t = std::clamp((point->at - _grabOffset - point->start) / point->length, 0.f, 1.f);
  SetNormalizedValue(IsReversed(_direction) ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsInteractable()) return;
  // Reset on each accepted press, so a press beside the handle lands exactly under the pointer.
  _grabOffset = 0.f;
  RectTransform* handle = _handleRect.Get();
  if (handle && handle->ContainsScreenPoint(eventData.position)) {
    GameObject* track = Track();
    const engine::Rect h = handle->LocalRect();
    const std::optional<Vector2> centre =
        UiLocalToUiLocal(*handle->GetGameObject(), *track, {h.x + h.width / 2.f, h.y + h.height / 2.f});
    std::optional<Vector2> pointer = ScreenToUiLocal(*track, eventData.position);
    if (centre && pointer) {
      Vector2 c = *centre;
      // Both points are in the track's space, the one FollowPointer measures in. If either
      // conversion fails the offset stays 0 and a drag centres the handle on the pointer.
      _grabOffset = AlongAxis(*pointer, _direction) - AlongAxis(c, _direction);
    }
    return;
  }
  FollowPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (IsInteractable()) FollowPointer(eventData.position);
}

}  // namespace engine
