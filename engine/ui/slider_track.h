#pragma once
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

namespace engine {

class RectTransform;

// The axis math a slider and a scroll bar share: which screen axis their
// value runs along, and where on their track a pointer or a part sits.

bool IsHorizontal(SliderDirection direction);
// Right to left and top to bottom: the value grows against the axis.
bool IsReversed(SliderDirection direction);
// The coordinate of `v` on the direction's axis.
float& AlongAxis(Vector2& v, SliderDirection direction);

// Anchors `rect` over [from, to] of its parent along the direction's axis;
// its anchors across the axis stay as they are.
void SetAnchorsAlong(RectTransform& rect, SliderDirection direction, float from, float to);

// A screen point on the direction's axis of `track`'s own space, with where
// the track's rectangle starts on that axis and how long it is (track units,
// never flipped for reversed directions).
struct TrackPoint {
  float at = 0.f;
  float start = 0.f;
  float length = 0.f;
  float FromStart() const { return at - start; }
};
// None when `track` has no RectTransform or the point cannot be mapped.
std::optional<TrackPoint> PointOnTrack(const GameObject& track, SliderDirection direction, Vector2 screen);

}  // namespace engine
