/*
 * Answers clip and hit-test questions for an object by walking up its parents and combining each
 * enabled mask found on the way. Drawing gets an overlap of whole-pixel boxes, while pointer tests
 * ask each mask's exact rectangle.
 */
#include "engine/ui/rect_mask_2d.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// The pixels whose centres lie inside the rectangle's screen bounding box.
RectInt PixelsOf(const RectTransform& rt) {
  const std::array<Vector2, 4> corners = rt.ScreenCorners();
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  // Rounding the edges picks pixels by their centres: edges 10.4 and 20.6 become 10 and 21,
  // covering pixels 10 to 20, whose centres run from 10.5 to 20.5.
  const int left = static_cast<int>(std::lround(x0)), right = static_cast<int>(std::lround(x1));
  const int bottom = static_cast<int>(std::lround(y0)), top = static_cast<int>(std::lround(y1));
  return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

RectInt Overlap(const RectInt& a, const RectInt& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give size 0 instead of a negative one, and further overlaps keep
  // it at 0.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

template <class Fn>
void ForEachMaskAbove(const GameObject& object, Fn fn) {
  for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
    const RectMask2D* mask = o->GetComponent<RectMask2D>();
    if (!mask || !mask->IsActiveAndEnabled()) continue;
    if (const RectTransform* rt = o->GetComponent<RectTransform>()) fn(*rt);
  }
}
}  // namespace

bool RectMask2D::ScreenClipFor(const GameObject& object, RectInt& clip) {
  bool masked = false;
  ForEachMaskAbove(object, [&](const RectTransform& rt) {
    const RectInt own = PixelsOf(rt);
    // The first mask replaces whatever the caller passed in `clip`; later ones narrow it.
    clip = masked ? Overlap(clip, own) : own;
    masked = true;
  });
  return masked;
}

bool RectMask2D::ShowsScreenPoint(const GameObject& object, Vector2 screenPoint) {
  bool shows = true;
  ForEachMaskAbove(object, [&](const RectTransform& rt) { shows = shows && rt.ContainsScreenPoint(screenPoint); });
  return shows;
}

}  // namespace engine
