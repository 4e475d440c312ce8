/*
 * Axis arithmetic for controls that slide along a track, so that they need not branch on direction
 * themselves. Reversal is left to the callers: positions here are measured from the rectangle's
 * low edge.
 */
#include "engine/ui/slider_track.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pointer_math.h"

namespace engine {

bool IsHorizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool IsReversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
// Returns a reference into the vector, so it can be assigned through as well as read.
float& AlongAxis(Vector2& v, SliderDirection direction) { return IsHorizontal(direction) ? v.x : v.y; }

void SetAnchorsAlong(RectTransform& rect, SliderDirection direction, float from, float to) {
  // Starting from the current anchors keeps those across the axis unchanged.
  Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
  AlongAxis(min, direction) = from;
  AlongAxis(max, direction) = to;
  rect.SetAnchors(min, max);
}

std::optional<TrackPoint> PointOnTrack(const GameObject& track, SliderDirection direction, Vector2 screen) {
  const RectTransform* rt = track.GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  std::optional<Vector2> local = ScreenToUiLocal(track, screen);
  if (!local) return std::nullopt;
  const bool horizontal = IsHorizontal(direction);
  const Rect r = rt->LocalRect();
  // Position and start share the track's local space, where the low edge need not be 0.
  return TrackPoint{AlongAxis(*local, direction), horizontal ? r.x : r.y, horizontal ? r.width : r.height};
}

}  // namespace engine
