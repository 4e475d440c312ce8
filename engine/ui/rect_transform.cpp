/*
 * Converts anchors, pivot, size delta and anchored position into a local position on the Transform
 * and into rectangles in local, canvas and screen space. Sizes are computed on demand from the
 * parent, so they follow its changes by themselves, whereas the position is stored and has to be
 * written by Sync. Setters call Sync before a change, to absorb an outside move under the old
 * values, and again afterwards to write the new place.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/affine_2d.h"
#include "engine/ui/canvas.h"

namespace engine {

Canvas* RectTransform::DrivingCanvas() const {
  Canvas* canvas = GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return Canvas::RootCanvasOf(*GetGameObject()); }

void RectTransform::ParentFrame(Vector2& size, Vector2& pivot) const {
  // Objects without a rectangle are skipped on the way up. If nothing is found the size is 0, so
  // anchors add nothing and an element is exactly as large as its size delta.
  for (const GameObject* o = GetGameObject()->Parent(); o; o = o->Parent()) {
    if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
      size = rt->Size();
      pivot = rt->Pivot();
      return;
    }
    // Reached only when the canvas object has no RectTransform; one that has it returns the same
    // size and pivot above.
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
      size = canvas->Size();
      pivot = {0.5f, 0.5f};
      return;
    }
  }
  size = {0.f, 0.f};
  pivot = {0.5f, 0.5f};
}

Vector2 RectTransform::Pivot() const { return DrivingCanvas() ? Vector2{0.5f, 0.5f} : _pivot; }

Vector2 RectTransform::Size() const {
  if (const Canvas* canvas = DrivingCanvas()) return canvas->Size();
  Vector2 parentSize, parentPivot;
  ParentFrame(parentSize, parentPivot);
  // In a parent 800 wide, anchors 0 and 1 with a size delta of -20 give a width of 780.
  return {parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
          parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Vector2 RectTransform::AnchorReference() const {
  Vector2 parentSize, parentPivot;
  ParentFrame(parentSize, parentPivot);
  // The pivot chooses the point between the anchors. With both anchors at 1, a parent 800 wide and
  // pivoted at its centre gives 800 * (1 - 0.5) = 400, its right edge.
  const float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
  const float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
  return {parentSize.x * (ax - parentPivot.x), parentSize.y * (ay - parentPivot.y)};
}

void RectTransform::Sync() const {
  if (Canvas* canvas = DrivingCanvas()) {
    canvas->PlaceTransform();
    return;
  }
  // World positions of UI objects go through the canvas's transform.
  if (Canvas* canvas = GetCanvas()) canvas->PlaceTransform();
  Transform& t = GetTransform();
  const Vector3 local = t.LocalPosition();
  // Compares with the last written place, not a newly computed one, so a parent resized in between
  // is not mistaken for an outside move. If 30 was written and 42 is found, the anchored position
  // grows by 12.
  if (_hasWritten && (local.x != _written.x || local.y != _written.y))
    _anchoredPosition = _anchoredPosition + Vector2{local.x - _written.x, local.y - _written.y};
  const Vector2 place = AnchorReference() + _anchoredPosition;
  t.SetLocalPosition({place.x, place.y, local.z});
  _written = place;
  _hasWritten = true;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  Sync();
  _anchorMin = anchor;
  Sync();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  Sync();
  _anchorMax = anchor;
  Sync();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  _anchorMin = min;
  _anchorMax = max;
  Sync();
}

void RectTransform::SetPivot(Vector2 pivot) {
  Sync();
  _pivot = pivot;
  Sync();
}

Vector2 RectTransform::AnchoredPosition() const {
  Sync();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Sync();  // takes over an outside move first, so it does not add to this one
  _anchoredPosition = position;
  Sync();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  Sync();
  _sizeDelta = sizeDelta;
  Sync();
}

void RectTransform::SetSize(Vector2 size) {
  Vector2 parentSize, parentPivot;
  ParentFrame(parentSize, parentPivot);
  // The inverse of Size: a width of 780 between anchors 0 and 1 of a parent 800 wide needs a size
  // delta of -20.
  SetSizeDelta({size.x - parentSize.x * (_anchorMax.x - _anchorMin.x),
                size.y - parentSize.y * (_anchorMax.y - _anchorMin.y)});
}

engine::Rect RectTransform::LocalRect() const {
  const Vector2 size = Size(), pivot = Pivot();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {
std::array<Vector2, 4> Corners(const engine::Rect& r) {
  return {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x + r.width, r.y + r.height},
          Vector2{r.x, r.y + r.height}};
}
}  // namespace

std::array<Vector2, 4> RectTransform::CanvasCorners() const {
  std::array<Vector2, 4> corners = Corners(LocalRect());
  const Canvas* canvas = GetCanvas();
  if (!canvas) return corners;
  // The canvas's own space has its origin at the centre; adding half the size moves it to the
  // lower-left corner.
  const Vector2 half = canvas->Size() * 0.5f;
  const Affine2D toCanvas = Affine2D::Translation(half) * canvas->ElementToLocal(*GetGameObject());
  for (Vector2& c : corners) c = toCanvas.Apply(c);
  return corners;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
  std::array<Vector2, 4> corners = Corners(LocalRect());
  const Canvas* canvas = GetCanvas();
  if (!canvas) return corners;
  const Affine2D toScreen = canvas->ElementToScreen(*GetGameObject());
  for (Vector2& c : corners) c = toScreen.Apply(c);
  return corners;
}

engine::Rect RectTransform::CanvasRect() const {
  const std::array<Vector2, 4> corners = CanvasCorners();
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  const Canvas* canvas = GetCanvas();
  if (!canvas) return false;
  Affine2D fromScreen;
  // Without an inverse, as when a scale of 0 flattens the element, no point counts as inside.
  if (!canvas->ElementToScreen(*GetGameObject()).Inverse(fromScreen)) return false;
  // Testing in the element's own space lets a plain range check handle turned rectangles; points
  // on the edges count as inside.
  const Vector2 p = fromScreen.Apply(screen);
  const engine::Rect r = LocalRect();
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace engine
