/*
 * Answers ray, point and box queries on the Box2D world and forwards settings to PhysicsWorld2D. A
 * query syncs the transforms, lets Box2D find candidate fixtures, and has a callback class drop
 * those PhysicsWorld2D::Accepts refuses before the exact test. Box2D reports candidates in no
 * useful order, so results are sorted before they are returned, and the single-result forms take
 * the first. RaycastAll first asks CollidersAt which colliders contain the origin, then casts the
 * ray for the rest.
 */
#include "engine/physics/physics_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world_2d.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Length of a ray asked for without a limit: far beyond any scene.
constexpr float kLongestRay = 100000.f;
// Half the side of the box that gathers candidates around a point. TestPoint still decides on the
// exact point, so this does not widen the result.
constexpr float kPointSlop = 0.0001f;

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool EarlierMade(const Collider2D* a, const Collider2D* b) {
  return PhysicsWorld2D::ColliderId(*a) < PhysicsWorld2D::ColliderId(*b);
}

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, std::uint32_t mask) : _point(point), _mask(mask) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    if (c && PhysicsWorld2D::Accepts(*c, _mask) && fixture->TestPoint(_point)) found.push_back(c);
    // True asks Box2D for the next candidate; false would end the query at this one.
    return true;
  }
  std::vector<Collider2D*> found;

 private:
  b2Vec2 _point;
  std::uint32_t _mask;
};

class ShapeQuery final : public b2QueryCallback {
 public:
  ShapeQuery(const b2Shape& shape, const b2Transform& xf, std::uint32_t mask) : _shape(shape), _xf(xf), _mask(mask) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    // Bounding boxes may overlap where the shapes do not, hence the exact test. Child 0 is used on
    // both sides, which suits shapes with a single child such as circles and polygons.
    if (c && PhysicsWorld2D::Accepts(*c, _mask) &&
        b2TestOverlap(&_shape, 0, fixture->GetShape(), 0, _xf, fixture->GetBody()->GetTransform()))
      found.push_back(c);
    return true;
  }
  std::vector<Collider2D*> found;

 private:
  const b2Shape& _shape;
  b2Transform _xf;
  std::uint32_t _mask;
};

class RayQuery final : public b2RayCastCallback {
 public:
  RayQuery(std::uint32_t mask, float length, const std::vector<Collider2D*>& inside)
      : _mask(mask), _length(length), _inside(inside) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(fixture);
    // For Box2D -1 means to act as if this fixture were not there, while 0 would end the cast.
    if (!c || !PhysicsWorld2D::Accepts(*c, _mask)) return -1.f;
    // RaycastAll has already listed these at distance 0, so a second hit on them is dropped.
    if (std::find(_inside.begin(), _inside.end(), c) != _inside.end()) return -1.f;
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    hit.point = {point.x, point.y};
    hit.normal = {normal.x, normal.y};
    // The fraction runs from 0 to 1 along the ray: 0.25 on a ray of length 8 is a distance of 2.
    hit.distance = fraction * _length;
    hits.push_back(hit);
    return 1.f;  // keep going: every hit along the whole ray
  }
  std::vector<RaycastHit2D> hits;

 private:
  std::uint32_t _mask;
  float _length;
  const std::vector<Collider2D*>& _inside;
};

std::vector<Collider2D*> CollidersAt(Vector2 point, std::uint32_t mask) {
  PhysicsWorld2D::Sync();
  const b2Vec2 p(point.x, point.y);
  b2AABB box;
  box.lowerBound = p - b2Vec2(kPointSlop, kPointSlop);
  box.upperBound = p + b2Vec2(kPointSlop, kPointSlop);
  PointQuery query(p, mask);
  PhysicsWorld2D::World().QueryAABB(&query, box);
  std::sort(query.found.begin(), query.found.end(), EarlierMade);
  // unique drops only neighbouring repeats, so it has to follow the sort.
  query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
  return query.found;
}
}  // namespace

Vector2 Physics2D::Gravity() { return PhysicsWorld2D::Gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld2D::SetGravity(gravity); }
bool Physics2D::QueriesHitTriggers() { return PhysicsWorld2D::QueriesHitTriggers(); }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsWorld2D::SetQueriesHitTriggers(hit); }
void Physics2D::SyncTransforms() { PhysicsWorld2D::Sync(); }

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                std::uint32_t layerMask) {
  // This also syncs the world, so the cast further down needs no Sync of its own.
  const std::vector<Collider2D*> inside = CollidersAt(origin, layerMask);
  const float length = std::hypot(direction.x, direction.y);
  // A direction too short to normalise becomes the zero vector, and the hits at the origin then
  // get a zero normal.
  const Vector2 unit = length > 1e-6f ? Vector2{direction.x / length, direction.y / length} : Vector2{};
  std::vector<RaycastHit2D> hits;
  for (Collider2D* c : inside) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    hit.point = origin;
    hit.normal = {-unit.x, -unit.y};
    hits.push_back(hit);
  }
  // Box2D needs a ray with length. A zero direction, or a distance that is zero, negative or NaN,
  // therefore yields only the colliders around the origin.
  if (length <= 1e-6f || !(distance > 0.f)) return hits;
  // An infinite reach would spoil the end point: for unit (1, 0) the y part would be 0 times
  // infinity, which is NaN.
  const float reach = std::isfinite(distance) ? distance : kLongestRay;
  RayQuery query(layerMask, reach, inside);
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2(origin.x + unit.x * reach, origin.y + unit.y * reach);
  PhysicsWorld2D::World().RayCast(&query, p1, p2);
  std::sort(query.hits.begin(), query.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return EarlierMade(a.collider, b.collider);
  });
  // The hits around the origin all have distance 0 and are already in id order, so appending the
  // sorted ray hits keeps the whole list ordered.
  hits.insert(hits.end(), query.hits.begin(), query.hits.end());
  return hits;
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                               std::uint32_t layerMask) {
  std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  const auto found = CollidersAt(point, layerMask);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, std::uint32_t layerMask) {
  return CollidersAt(point, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  std::uint32_t layerMask) {
  PhysicsWorld2D::Sync();
  b2PolygonShape box;
  // SetAsBox takes half sizes. Negative sizes count as positive, and the lower limit keeps the
  // polygon from collapsing: size (0, 2) gives halves of 0.0005 and 1.
  box.SetAsBox(std::max(0.0005f, std::fabs(size.x) * 0.5f), std::max(0.0005f, std::fabs(size.y) * 0.5f));
  const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angle * kDegToRad));
  b2AABB aabb;
  // The broad phase takes only upright boxes, so the turned box is searched by the rectangle
  // around it and ShapeQuery tests the true shape.
  box.ComputeAABB(&aabb, xf, 0);
  ShapeQuery query(box, xf, layerMask);
  PhysicsWorld2D::World().QueryAABB(&query, aabb);
  std::sort(query.found.begin(), query.found.end(), EarlierMade);
  query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
  return query.found;
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, std::uint32_t layerMask) {
  const auto found = OverlapBoxAll(center, size, angle, layerMask);
  return found.empty() ? nullptr : found.front();
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  // The pair is stored by id, before the refilter below, because the contact filter looks it up
  // there.
  PhysicsWorld2D::SetIgnoredPair(PhysicsWorld2D::ColliderId(*a), PhysicsWorld2D::ColliderId(*b), ignore);
  // Refiltering keeps the contacts that still pass and, for a pair allowed
  // again, lets the broad phase find it anew.
  PhysicsWorld2D::Refilter(*a);
  PhysicsWorld2D::Refilter(*b);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  if (!a || !b) return false;
  return PhysicsWorld2D::IgnoredPair(PhysicsWorld2D::ColliderId(*a), PhysicsWorld2D::ColliderId(*b));
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 || layerB >= LayerMask::kLayerCount) {
    Console::Error("Physics2D: layers " + std::to_string(layerA) + " and " + std::to_string(layerB) +
                   " are not both between 0 and 31; the layer matrix is unchanged");
    return;
  }
  PhysicsWorld2D::SetLayersCollide(layerA, layerB, !ignore);
  // Box2D asks the filter only about new or flagged pairs, so existing contacts would outlive the
  // change without this.
  PhysicsWorld2D::RefilterAll();
}

// A layer out of range counts as colliding in LayersCollide, so the answer for it is false.
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) { return !PhysicsWorld2D::LayersCollide(layerA, layerB); }

}  // namespace engine
