/*
 * Holds a collider's settings and leaves its Box2D fixture to PhysicsWorld2D. Enabling registers
 * the collider there, disabling or destroying it takes it out, and a change of trigger state or
 * offset only marks the shape for the next Sync to rebuild. IsSimulated and OverlapPoint sync
 * first, while IsTouching reads the contacts as they stand.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <atomic>
#include <cmath>

#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// The first id is 1 and later colliders get higher ones, so ids give the creation order and stable
// keys for ignored pairs.
std::uint64_t NextColliderId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}
}  // namespace

Collider2D::Collider2D() : _id(NextColliderId()) {}

Collider2D::~Collider2D() {
  PhysicsWorld2D::RemoveCollider(*this);
  PhysicsWorld2D::ForgetCollider(*this);
}

void Collider2D::OnEnabled() { PhysicsWorld2D::AddCollider(*this); }
void Collider2D::OnDisabled() { PhysicsWorld2D::RemoveCollider(*this); }

// Rebuilt rather than switched in place, so the change ends the current
// contacts and begins the new kind cleanly.
void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == _isTrigger) return;
  _isTrigger = trigger;
  MarkShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset == _offset) return;
  _offset = offset;
  MarkShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  _friction = friction;
  // Box2D mixes friction when a contact is made, so a contact that already exists keeps its old
  // value.
  if (_fixture) _fixture->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  _bounciness = bounciness;
  if (_fixture) _fixture->SetRestitution(bounciness);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  if (_fixture) return _body;
  return GetGameObject() ? GetGameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

bool Collider2D::IsSimulated() const {
  PhysicsWorld2D::Sync();
  return _fixture != nullptr && !IsDestroyed();
}

Bounds2D Collider2D::GetBounds() const {
  const Transform& t = GetTransform();
  const Vector3 p = t.Position();
  const Vector3 s = t.LossyScale();
  ColliderFrame2D world;
  world.origin = {p.x, p.y};
  world.angle = t.RotationZ() * kDegToRad;
  world.scale = {s.x, s.y};
  return ComputeBounds(world);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  PhysicsWorld2D::Sync();
  return _fixture && !IsDestroyed() && _fixture->TestPoint(b2Vec2(point.x, point.y));
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!_fixture || !other._fixture) return false;
  // The list holds the contacts of the whole body, in either fixture order, and also pairs whose
  // bounding boxes merely overlap.
  for (b2ContactEdge* e = _fixture->GetBody()->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    if (!c->IsTouching()) continue;
    if ((c->GetFixtureA() == _fixture && c->GetFixtureB() == other._fixture) ||
        (c->GetFixtureB() == _fixture && c->GetFixtureA() == other._fixture))
      return true;
  }
  return false;
}

}  // namespace engine
