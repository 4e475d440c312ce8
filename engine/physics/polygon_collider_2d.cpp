/*
 * Turns an arbitrary set of points into a convex Box2D polygon. SetPoints reduces the points once
 * to a hull of at most kMaxPoints corners, and both CreateFixture and ComputeBounds work from that
 * stored hull, not from the raw points. Each of them adds the offset first and then maps the
 * corner through the frame, so shape and bounds share one placement rule.
 */
#include "engine/physics/polygon_collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/console.h"

namespace engine {
namespace {
constexpr float kMinHalfExtent = 0.0005f;
// Below this area (in the body's units) Box2D cannot build a polygon.
constexpr float kMinArea = 1e-5f;

// Scales, then rotates, then translates; the order matters for uneven scales. With scale (2, 1), a
// quarter turn and origin (5, 5), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 7).
Vector2 Apply(const ColliderFrame2D& f, Vector2 p) {
  const Vector2 s{p.x * f.scale.x, p.y * f.scale.y};
  const float c = std::cos(f.angle), sn = std::sin(f.angle);
  return {f.origin.x + c * s.x - sn * s.y, f.origin.y + sn * s.x + c * s.y};
}

// Positive when o, a, b turn left, 0 when they lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain, counter-clockwise, collinear corners dropped.
std::vector<Vector2> ConvexHull(std::vector<Vector2> p) {
  std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Unique drops only neighbouring equals, so it relies on the sort above.
  p.erase(std::unique(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }), p.end());
  if (p.size() < 3) return p;
  std::vector<Vector2> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // Starting t at k + 1 keeps the upper chain from popping corners of the finished lower one.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
    hull[k++] = p[i - 1];
  }
  // The upper chain ends on the starting corner again, so the last entry is dropped.
  hull.resize(k - 1);
  return hull;
}

// Shoelace sum; the absolute value makes the winding irrelevant.
float Area(const std::vector<Vector2>& poly) {
  float twice = 0.f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) * 0.5f;
}

// Keeps eight corners spread evenly along the hull, so the shape stays
// around the whole outline rather than one side of it.
std::vector<Vector2> CutTo(const std::vector<Vector2>& hull, size_t n) {
  std::vector<Vector2> out;
  out.reserve(n);
  // Integer division spreads the picks: 12 corners cut to 8 keep 0, 1, 3, 4, 6, 7, 9 and 10.
  for (size_t i = 0; i < n; ++i) out.push_back(hull[i * hull.size() / n]);
  return out;
}
}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  _points = std::move(points);
  std::vector<Vector2> hull = ConvexHull(_points);
  if (hull.size() > static_cast<size_t>(kMaxPoints)) {
    Console::Warning("PolygonCollider2D on " + GetGameObject()->Name() + ": a hull of " + std::to_string(hull.size()) +
                     " corners is cut to " + std::to_string(kMaxPoints));
    hull = CutTo(hull, kMaxPoints);
  }
  _hull = std::move(hull);
  MarkShapeChanged();
}

b2Fixture* PolygonCollider2D::CreateFixture(b2Body& body, const ColliderFrame2D& frame, b2FixtureDef& def) const {
  std::vector<Vector2> corners;
  corners.reserve(_hull.size());
  for (const Vector2 p : _hull) corners.push_back(Apply(frame, p + Offset()));
  // A mirroring scale turns the corners clockwise; the hull puts them back.
  corners = ConvexHull(std::move(corners));
  b2PolygonShape shape;
  if (corners.size() >= 3 && Area(corners) >= kMinArea) {
    // Large enough because SetPoints caps the hull and taking the hull again cannot add corners.
    b2Vec2 v[kMaxPoints];
    for (size_t i = 0; i < corners.size(); ++i) v[i] = b2Vec2(corners[i].x, corners[i].y);
    shape.Set(v, static_cast<int32>(corners.size()));
  } else {
    const Vector2 center = Apply(frame, Offset());
    shape.SetAsBox(kMinHalfExtent, kMinHalfExtent, b2Vec2(center.x, center.y), 0.f);
  }
  // The shape may live on the stack, since Box2D clones it in CreateFixture.
  def.shape = &shape;
  return body.CreateFixture(&def);
}

Bounds2D PolygonCollider2D::ComputeBounds(const ColliderFrame2D& frame) const {
  if (_hull.empty()) {
    const Vector2 c = Apply(frame, Offset());
    return {c, {0.f, 0.f}};
  }
  // Inverted infinities let the first corner set both limits.
  Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  for (const Vector2 p : _hull) {
    const Vector2 w = Apply(frame, p + Offset());
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  // Centre and half size: corners from x 1 to 3 give 2 and 1.
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f}};
}

}  // namespace engine
