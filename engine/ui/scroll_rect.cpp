/*
 * Moves a content rectangle behind a viewport in response to drags, scrollbars, code and its own
 * momentum. Both are measured as bounds in the viewport's local space; OffsetToEdges tells how far
 * a shift would leave the edges, and MoveContent carries the shift out through the anchored
 * position. During a drag OnDrag places the content and OnLateUpdate only measures its speed;
 * afterwards OnLateUpdate applies inertia and the return to the edges. ReportMove then brings the
 * bars up to date and notifies listeners.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_pointer_math.h"

namespace engine {
namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag that would pull the content `overStretch` past its edge
// moves it: less and less the further it is pulled, never more than the
// view's size.
float Rubber(float overStretch, float viewSize) {
  if (!(viewSize > 0.f)) return 0.f;
  // For a view of 200 and a pull of 100 this gives (1 - 1 / 1.275) * 200, about 43.
  return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * (overStretch < 0.f ? -1.f : 1.f);
}

// A critically damped approach of `current` to `target` over about
// `smoothTime` seconds, carrying `velocity` between calls; it does not
// overshoot.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps a smoothing time of 0 from dividing by zero.
  smoothTime = std::max(1e-4f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  // A cheap approximation of e to the power -x: for x = 1 it gives 1 / 2.715, about 0.368.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step has passed the target or there was no distance to cover; either way the
  // motion ends exactly on the target.
  if ((target - current > 0.f) == (output > target)) {
    output = target;
    velocity = 0.f;
  }
  return output;
}
}  // namespace

RectTransform* ScrollRect::Content() const { return _content.Get(); }
void ScrollRect::SetContent(RectTransform* content) {
  _content = content;
  // Drops samples of the old content, so the jump to the new one is not measured as drag speed and
  // its first report only records the place.
  _hasPrevious = false;
  _hasReported = false;
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* viewport = _viewport.Get()) return viewport;
  return GetComponent<RectTransform>();
}
void ScrollRect::SetViewport(RectTransform* viewport) { _viewport = viewport; }

Scrollbar* ScrollRect::HorizontalScrollbar() const { return _horizontalBar.Get(); }
void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
  // Both bars are disconnected, since ConnectBars attaches both again and the unchanged one would
  // otherwise get a second listener.
  DisconnectBars();
  _horizontalBar = bar;
  if (IsActiveAndEnabled()) ConnectBars();
}
Scrollbar* ScrollRect::VerticalScrollbar() const { return _verticalBar.Get(); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  DisconnectBars();
  _verticalBar = bar;
  if (IsActiveAndEnabled()) ConnectBars();
}

void ScrollRect::ConnectBars() {
  if (Scrollbar* bar = _horizontalBar.Get()) {
    // The listener captures this component, so OnDisabled has to take it off again.
    _horizontalListener = bar->OnValueChanged().Connect([this](float v) { SetHorizontalNormalizedPosition(v); });
    _connectedHorizontal = bar;
  }
  if (Scrollbar* bar = _verticalBar.Get()) {
    _verticalListener = bar->OnValueChanged().Connect([this](float v) { SetVerticalNormalizedPosition(v); });
    _connectedVertical = bar;
  }
}

void ScrollRect::DisconnectBars() {
  if (Scrollbar* bar = _connectedHorizontal.Get()) bar->OnValueChanged().Disconnect(_horizontalListener);
  if (Scrollbar* bar = _connectedVertical.Get()) bar->OnValueChanged().Disconnect(_verticalListener);
  _connectedHorizontal.Reset();
  _connectedVertical.Reset();
}

void ScrollRect::OnEnabled() {
  ConnectBars();
  _hasPrevious = false;
}

void ScrollRect::OnDisabled() {
  DisconnectBars();
  _dragging = false;
  _velocity = {};
}

bool ScrollRect::ViewBounds(Bounds& out) const {
  const RectTransform* viewport = Viewport();
  if (!viewport) return false;
  const engine::Rect r = viewport->LocalRect();
  out = {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
  return true;
}

bool ScrollRect::ContentBounds(Bounds& out) const {
  const RectTransform* content = _content.Get();
  const RectTransform* viewport = Viewport();
  if (!content || !viewport) return false;
  const engine::Rect r = content->LocalRect();
  // All four corners are converted because content that is scaled or turned relative to the
  // viewport needs its bounding box there.
  const Vector2 corners[] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
  bool first = true;
  for (const Vector2& c : corners) {
    const std::optional<Vector2> p = UiLocalToUiLocal(*content->GetGameObject(), *viewport->GetGameObject(), c);
    if (!p) return false;
    if (first) out = {*p, *p};
    out.min = {std::min(out.min.x, p->x), std::min(out.min.y, p->y)};
    out.max = {std::max(out.max.x, p->x), std::max(out.max.y, p->y)};
    first = false;
  }
  return true;
}

// Returns the correction to add to `delta` so that the content meets the view's edges again, 0 on
// an axis that fits or does not scroll. With the view at 0 to 100 and content at 0 to 300, a delta
// of 20 gives -20.
Vector2 ScrollRect::OffsetToEdges(Vector2 delta) const {
  Bounds view, content;
  Vector2 offset;
  if (!ViewBounds(view) || !ContentBounds(content)) return offset;
  const Vector2 pivot = _content.Get()->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? _horizontal : _vertical)) continue;
    float low = At(content.min, axis) + At(delta, axis), high = At(content.max, axis) + At(delta, axis);
    const float viewLow = At(view.min, axis), viewHigh = At(view.max, axis);
    // Smaller content keeps within the view, placed by its pivot.
    const float excess = (viewHigh - viewLow) - (high - low);
    // Widens the range to the view's size around the pivot. Content at 30 to 90 with pivot 1 in a
    // view of 0 to 100 counts as -10 to 90, so the offset is 10 and its top meets the view's top.
    if (excess > 0.f) {
      low -= excess * At(pivot, axis);
      high += excess * (1.f - At(pivot, axis));
    }
    if (low > viewLow)
      At(offset, axis) = viewLow - low;
    else if (high < viewHigh)
      At(offset, axis) = viewHigh - high;
  }
  return offset;
}

void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* content = _content.Get();
  const RectTransform* viewport = Viewport();
  if (!content || !viewport || (delta.x == 0.f && delta.y == 0.f)) return;
  Vector2 moved = delta;
  if (const GameObject* parent = content->GetGameObject()->Parent(); parent && parent != viewport->GetGameObject()) {
    // `delta` is in viewport space but the anchored position is in the parent's. Converting two
    // points and subtracting them cancels the translation and keeps scale and turn.
    const std::optional<Vector2> from = UiLocalToUiLocal(*viewport->GetGameObject(), *parent, {0.f, 0.f});
    const std::optional<Vector2> to = UiLocalToUiLocal(*viewport->GetGameObject(), *parent, delta);
    if (!from || !to) return;
    moved = *to - *from;
  }
  content->SetAnchoredPosition(content->AnchoredPosition() + moved);
}

Vector2 ScrollRect::NormalizedPosition() const {
  Bounds view, content;
  Vector2 position;
  if (!ViewBounds(view) || !ContentBounds(content)) return position;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = (At(content.max, axis) - At(content.min, axis)) - (At(view.max, axis) - At(view.min, axis));
    // 0 shows the low end (left or bottom), 1 the high end. For a view of 0 to 100 and content of
    // -50 to 250, 200 units are hidden and the position is 50 / 200 = 0.25. An axis with nothing
    // hidden stays at 0.
    if (hidden > 0.f) At(position, axis) = (At(view.min, axis) - At(content.min, axis)) / hidden;
  }
  return position;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  // Each axis reports its own move, so a listener may be called once with only x changed and again
  // after y.
  SetAxisPosition(0, position.x);
  SetAxisPosition(1, position.y);
}

void ScrollRect::SetAxisPosition(int axis, float value) {
  Bounds view, content;
  if (!std::isfinite(value) || !ViewBounds(view) || !ContentBounds(content)) return;
  const float hidden = (At(content.max, axis) - At(content.min, axis)) - (At(view.max, axis) - At(view.min, axis));
  if (!(hidden > 0.f)) return;
  Vector2 delta;
  // Solves NormalizedPosition for the content's low edge: 0.25 of 200 hidden units puts it 50
  // below the view's.
  At(delta, axis) = At(view.min, axis) - value * hidden - At(content.min, axis);
  MoveContent(delta);
  // Otherwise leftover speed would carry the content away from the place just set.
  At(_velocity, axis) = 0.f;
  ReportMove();
}

void ScrollRect::OnPointerDown(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  const RectTransform* viewport = Viewport();
  Bounds content;
  if (!viewport || !ContentBounds(content)) return;
  const std::optional<Vector2> pointer = ScreenToUiLocal(*viewport->GetGameObject(), eventData.position);
  if (!pointer) return;
  // The drag is measured from these two starting points, so OnDrag does not build up errors from
  // event to event.
  _pointerStart = *pointer;
  _contentStart = content.min;
  _velocity = {};
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  const RectTransform* viewport = Viewport();
  Bounds content, view;
  if (!_dragging || !viewport || !ContentBounds(content) || !ViewBounds(view)) return;
  const std::optional<Vector2> pointer = ScreenToUiLocal(*viewport->GetGameObject(), eventData.position);
  if (!pointer) return;
  // The wanted place less the present one: a start at -50, a pointer moved by 30 and content now
  // at -40 leave 20 to go.
  Vector2 delta = _contentStart + (*pointer - _pointerStart) - content.min;
  if (!_horizontal) delta.x = 0.f;
  if (!_vertical) delta.y = 0.f;
  if (_movementType != ScrollMovementType::Unrestricted) {
    const Vector2 offset = OffsetToEdges(delta);
    for (int axis = 0; axis < 2; ++axis) {
      const float o = At(offset, axis);
      if (o == 0.f) continue;
      if (_movementType == ScrollMovementType::Clamped)
        At(delta, axis) += o;
      else
        At(delta, axis) += o - Rubber(o, At(view.max, axis) - At(view.min, axis));
    }
  }
  MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnLateUpdate() {
  Bounds content;
  if (!ContentBounds(content)) return;
  const float dt = Engine::Instance().UnscaledDeltaTime();
  const Vector2 offset = _movementType == ScrollMovementType::Unrestricted ? Vector2{} : OffsetToEdges({});
  const bool outside = offset.x != 0.f || offset.y != 0.f;
  if (!_dragging && dt > 0.f && (outside || _velocity.x != 0.f || _velocity.y != 0.f)) {
    Vector2 delta;
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = At(_velocity, axis);
      if (!(axis == 0 ? _horizontal : _vertical)) {
        speed = 0.f;
        continue;
      }
      const float o = At(offset, axis);
      if (_movementType == ScrollMovementType::Elastic && o != 0.f) {
        // Smooths from 0 to the offset, so the result is this frame's shift; `speed` carries any
        // momentum from the drag into the return.
        At(delta, axis) = SmoothDamp(0.f, o, speed, _elasticity, dt);
        if (std::fabs(speed) < 1.f) speed = 0.f;
      } else if (_inertia) {
        // The power of dt makes the rate a loss per second at any frame rate: with 0.25, two steps
        // of half a second each halve the speed, the same as one full second.
        speed *= std::pow(_decelerationRate, dt);
        if (std::fabs(speed) < 1.f) speed = 0.f;
        At(delta, axis) = speed * dt;
      } else {
        speed = 0.f;
      }
    }
    // Stops a glide at the edge, and also brings back content that was already outside, even
    // without inertia.
    if (_movementType == ScrollMovementType::Clamped) delta = delta + OffsetToEdges(delta);
    MoveContent(delta);
    // Measures again so that the sample stored below is the place after the move.
    if (!ContentBounds(content)) return;
  }
  if (_dragging && _inertia && dt > 0.f && _hasPrevious) {
    const Vector2 measured = (content.min - _previousMin) * (1.f / dt);
    // Blending evens out jerky input: a dt of 0.02 takes over a fifth of the difference, 0.1 or
    // more all of it. Holding still before release lets the speed fade.
    const float blend = std::min(1.f, dt * 10.f);
    _velocity = _velocity + (measured - _velocity) * blend;
  }
  _previousMin = content.min;
  _hasPrevious = true;
  ReportMove();
}

void ScrollRect::UpdateBars() {
  Bounds view, content;
  if (!ViewBounds(view) || !ContentBounds(content)) return;
  const Vector2 position = NormalizedPosition();
  Scrollbar* bars[] = {_horizontalBar.Get(), _verticalBar.Get()};
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = bars[axis];
    if (!bar) continue;
    const float viewSize = At(view.max, axis) - At(view.min, axis);
    const float contentSize = At(content.max, axis) - At(content.min, axis);
    bar->SetSize(contentSize > 0.f ? viewSize / contentSize : 1.f);
    // A notification would reach SetAxisPosition through the bar's listener, which stops the
    // momentum and reports again.
    bar->SetValueWithoutNotify(At(position, axis));
  }
}

void ScrollRect::ReportMove() {
  Bounds content;
  if (!ContentBounds(content)) return;
  // Comes before the check for movement, since a resized view or content changes the bars even
  // when the low corner stays put.
  UpdateBars();
  if (_hasReported && content.min == _reported) return;
  const bool first = !_hasReported;
  // Stored before listeners run, so one that scrolls from its callback is compared with this
  // place.
  _reported = content.min;
  _hasReported = true;
  if (!first) _onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace engine
