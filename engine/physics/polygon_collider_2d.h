#pragma once
#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

// A convex outline collider: the convex hull of Points, shifted by Offset, in
// the object's own space. Box2D keeps one convex polygon of at most eight
// corners per shape, so a longer hull is cut down to eight of its corners
// (logged once per change); an outline with less than a sliver of area
// falls back to a tiny square at Offset, which still answers queries at that
// point. Without points it is the unit square around Offset.
class PolygonCollider2D : public Collider2D {
 public:
  static constexpr int kMaxPoints = 8;

  const std::vector<Vector2>& Points() const { return _points; }
  // Any order; inner points are dropped with the hull.
  void SetPoints(std::vector<Vector2> points);
  // The corners the shape is built from, counter-clockwise.
  const std::vector<Vector2>& Hull() const { return _hull; }

 protected:
  b2Fixture* CreateFixture(b2Body& body, const ColliderFrame2D& frame, b2FixtureDef& def) const override;
  Bounds2D ComputeBounds(const ColliderFrame2D& frame) const override;

 private:
  std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  std::vector<Vector2> _hull{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
