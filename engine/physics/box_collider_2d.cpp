/*
 * Builds the Box2D polygon and the bounding rectangle of a box collider. Both take the same frame
 * of origin, angle and scale and place points with Apply, so the physics shape and the bounds
 * agree on where the box lies.
 */
#include "engine/physics/box_collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Box2D needs a shape with some area.
constexpr float kMinHalfExtent = 0.0005f;

// Scales, then turns, then moves; another order would skew or misplace the point. With scale 2, a
// quarter turn and origin (5, 5), the point (1, 0) lands on (5, 7).
Vector2 Apply(const ColliderFrame2D& f, Vector2 p) {
  const Vector2 s{p.x * f.scale.x, p.y * f.scale.y};
  const float c = std::cos(f.angle), sn = std::sin(f.angle);
  return {f.origin.x + c * s.x - sn * s.y, f.origin.y + sn * s.x + c * s.y};
}
}  // namespace

void BoxCollider2D::SetSize(Vector2 size) {
  size = {std::fabs(size.x), std::fabs(size.y)};
  // Compared after taking absolute values, so a mere change of sign does not mark the shape as
  // changed.
  if (size == _size) return;
  _size = size;
  MarkShapeChanged();
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, const ColliderFrame2D& frame, b2FixtureDef& def) const {
  const Vector2 center = Apply(frame, Offset());
  const float hx = std::max(kMinHalfExtent, std::fabs(_size.x * frame.scale.x) * 0.5f);
  const float hy = std::max(kMinHalfExtent, std::fabs(_size.y * frame.scale.y) * 0.5f);
  b2PolygonShape shape;
  // The shape can be a local because Box2D clones it while creating the fixture.
  shape.SetAsBox(hx, hy, b2Vec2(center.x, center.y), frame.angle);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

Bounds2D BoxCollider2D::ComputeBounds(const ColliderFrame2D& frame) const {
  const Vector2 o = Offset();
  const Vector2 h{_size.x * 0.5f, _size.y * 0.5f};
  Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  // Each corner is placed separately because a turned box reaches further along the axes: a 1 x 1
  // box at 45 degrees has half extents of about 0.707.
  for (const Vector2 corner : {Vector2{o.x - h.x, o.y - h.y}, Vector2{o.x + h.x, o.y - h.y},
                               Vector2{o.x - h.x, o.y + h.y}, Vector2{o.x + h.x, o.y + h.y}}) {
    const Vector2 w = Apply(frame, corner);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f}};
}

}  // namespace engine
