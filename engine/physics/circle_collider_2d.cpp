/*
 * Builds the Box2D circle and the bounding square of a circle collider. Both use the same helpers
 * for centre and radius, so they match; the angle moves only an offset centre.
 */
#include "engine/physics/circle_collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kMinRadius = 0.0005f;

Vector2 Center(const ColliderFrame2D& f, Vector2 offset) {
  const Vector2 s{offset.x * f.scale.x, offset.y * f.scale.y};
  const float c = std::cos(f.angle), sn = std::sin(f.angle);
  return {f.origin.x + c * s.x - sn * s.y, f.origin.y + sn * s.x + c * s.y};
}

// A circle cannot become an ellipse, so the larger axis scale applies to it: radius 0.5 under
// scale (2, -3) gives 1.5. The minimum keeps a zero radius or scale from producing an empty shape.
float ScaledRadius(const ColliderFrame2D& f, float radius) {
  return std::max(kMinRadius, radius * std::max(std::fabs(f.scale.x), std::fabs(f.scale.y)));
}
}  // namespace

void CircleCollider2D::SetRadius(float radius) {
  radius = std::fabs(radius);
  // Setting the same radius again, or its negative, leaves the shape unmarked.
  if (radius == _radius) return;
  _radius = radius;
  MarkShapeChanged();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, const ColliderFrame2D& frame, b2FixtureDef& def) const {
  const Vector2 center = Center(frame, Offset());
  b2CircleShape shape;
  shape.m_p.Set(center.x, center.y);
  shape.m_radius = ScaledRadius(frame, _radius);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

Bounds2D CircleCollider2D::ComputeBounds(const ColliderFrame2D& frame) const {
  const float r = ScaledRadius(frame, _radius);
  return {Center(frame, Offset()), {r, r}};
}

}  // namespace engine
