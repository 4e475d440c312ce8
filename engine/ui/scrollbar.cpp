/*
 * Turns presses and drags along a track into a value from 0 to 1 and places the handle to match.
 * Value changes pass through Set, which constrains the value, moves the handle and then notifies
 * if asked. OnPointerDown decides whether a drag may move the handle and records the grab offset
 * that OnDrag subtracts.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider_track.h"

namespace engine {
float Scrollbar::Constrained(float value) const {
  if (!std::isfinite(value)) value = 0.f;
  value = std::clamp(value, 0.f, 1.f);
  // With 5 steps the value snaps to quarters: 0.6 * 4 = 2.4 rounds to 2, giving 0.5. Requiring
  // more than one step keeps the divisor above zero.
  if (_numberOfSteps > 1) value = std::round(value * (_numberOfSteps - 1)) / (_numberOfSteps - 1);
  return value;
}

void Scrollbar::Set(float value, bool notify) {
  const float constrained = Constrained(value);
  // Compared after constraining, so a drag that stays within one step tells nobody.
  if (constrained == _value) return;
  _value = constrained;
  UpdateVisuals();
  if (notify) _onValueChanged.Invoke(_value);
}

void Scrollbar::SetSize(float size) {
  const float clamped = std::isfinite(size) ? std::clamp(size, 0.f, 1.f) : 0.f;
  if (clamped == _size) return;
  _size = clamped;
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  _numberOfSteps = std::max(0, steps);
  Set(_value, false);
}

void Scrollbar::SetDirection(SliderDirection direction) {
  _direction = direction;
  UpdateVisuals();
}

RectTransform* Scrollbar::HandleRect() const { return _handleRect.Get(); }
void Scrollbar::SetHandleRect(RectTransform* handle) {
  _handleRect = handle;
  UpdateVisuals();
}

void Scrollbar::OnEnabled() { UpdateVisuals(); }

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = _handleRect.Get();
  if (!handle) return;
  float start = _value * (1.f - _size);
  // At value 0.25 and size 0.2 the handle starts at 0.2; reversed, it starts at 1 - 0.2 - 0.2 =
  // 0.6.
  if (IsReversed(_direction)) start = 1.f - _size - start;
  SetAnchorsAlong(*handle, _direction, start, start + _size);
}

GameObject* Scrollbar::Track() const {
  const RectTransform* handle = _handleRect.Get();
  return handle ? handle->GetGameObject()->Parent() : nullptr;
}

std::optional<float> Scrollbar::AlongTrack(Vector2 screen) const {
  const GameObject* track = Track();
  const std::optional<TrackPoint> point = track ? PointOnTrack(*track, _direction, screen) : std::nullopt;
  if (!point) return std::nullopt;
  const float along = point->FromStart();
  return IsReversed(_direction) ? point->length - along : along;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  // Cleared before the interactable check, so a refused press cannot leave an earlier grab for
  // OnDrag.
  _dragOnHandle = false;
  if (!IsInteractable()) return;
  const RectTransform* handle = _handleRect.Get();
  const RectTransform* track = Track() ? Track()->GetComponent<RectTransform>() : nullptr;
  const std::optional<float> at = AlongTrack(eventData.position);
  if (!handle || !track || !at) return;
  const Vector2 trackSize = track->Size();
  const float length = IsHorizontal(_direction) ? trackSize.x : trackSize.y;
  const float handleStart = _value * (1.f - _size) * length;
  if (handle->ContainsScreenPoint(eventData.position)) {
    _dragOnHandle = true;
    // On a track 200 long with size 0.2 and value 0.5, the handle starts at 80, so a press at 95
    // stores 15. Dragging to 111 then gives (111 - 15) / 160 = 0.6.
    _grabOffset = *at - handleStart;
    return;
  }
  // Beside the handle: a page towards the press.
  SetValue(_value + (*at < handleStart ? -_size : _size));
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (!_dragOnHandle || !IsInteractable()) return;
  const RectTransform* track = Track() ? Track()->GetComponent<RectTransform>() : nullptr;
  const std::optional<float> at = AlongTrack(eventData.position);
  if (!track || !at) return;
  const Vector2 trackSize = track->Size();
  const float free = (IsHorizontal(_direction) ? trackSize.x : trackSize.y) * (1.f - _size);
  // A handle that fills the track leaves no room to move and would make the division below one by
  // zero.
  if (!(free > 0.f)) return;
  SetValue((*at - _grabOffset) / free);
}

}  // namespace engine
