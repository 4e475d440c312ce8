/*
 * Keeps a body's settings in its own fields and mirrors them into the Box2D body while one exists.
 * Setters store the value first and then forward it, so they work before the body enters the
 * world; velocities are read back from Box2D once it is there. Angles are degrees here and radians
 * in Box2D. Registration, syncing and mass go through PhysicsWorld2D.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "engine/core/console.h"
#include "engine/physics/physics_world_2d.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: break;
  }
  return b2_staticBody;
}
}  // namespace

// Colliders already resolved to a farther body (or none) look again.
Rigidbody2D::Rigidbody2D() { PhysicsWorld2D::MarkHierarchyChanged(); }

// Unregisters while the fields are still alive, then has colliders look for another body.
Rigidbody2D::~Rigidbody2D() {
  PhysicsWorld2D::RemoveBody(*this);
  PhysicsWorld2D::MarkHierarchyChanged();
}

// Syncs first, so a body enabled or disabled just before the call is judged by its current state;
// the call can therefore create or remove Box2D objects.
bool Rigidbody2D::IsSimulated() const {
  PhysicsWorld2D::Sync();
  return _b2 != nullptr && !IsDestroyed();
}

void Rigidbody2D::OnEnabled() { PhysicsWorld2D::AddBody(*this); }
void Rigidbody2D::OnDisabled() { PhysicsWorld2D::RemoveBody(*this); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == _bodyType) return;
  _bodyType = type;
  // Clearing the stored velocities makes a later switch back to a moving type start at rest.
  if (type == RigidbodyType2D::Static) {
    _velocity = {};
    _angularVelocity = 0.f;
  }
  if (_b2) {
    _b2->SetType(ToBox2D(type));
    // SetType makes Box2D recompute the mass from the shapes, so the configured mass is applied
    // again.
    PhysicsWorld2D::ApplyMass(*this);
  }
}

Vector2 Rigidbody2D::Velocity() const {
  if (_bodyType == RigidbodyType2D::Static) return {};
  if (_b2) {
    const b2Vec2 v = _b2->GetLinearVelocity();
    return {v.x, v.y};
  }
  return _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (_bodyType == RigidbodyType2D::Static) return;
  _velocity = velocity;
  if (_b2) _b2->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
  if (_bodyType == RigidbodyType2D::Static) return 0.f;
  // Box2D reports radians per second, while the stored value is already in degrees.
  return _b2 ? _b2->GetAngularVelocity() * kRadToDeg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (_bodyType == RigidbodyType2D::Static || _freezeRotation) return;
  _angularVelocity = degreesPerSecond;
  if (_b2) _b2->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// The transform is what the world last wrote or what code moved it to since.
Vector2 Rigidbody2D::Position() const {
  const Vector3 p = GetTransform().Position();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 position) {
  Transform& t = GetTransform();
  t.SetPosition({position.x, position.y, t.Position().z});
  if (_b2) {
    _b2->SetTransform(b2Vec2(position.x, position.y), t.RotationZ() * kDegToRad);
    // Recording the new pose as synced keeps this move from looking like a separate transform
    // change later. It is read back from the transform, so it matches what a later comparison will
    // read.
    _syncedPosition = t.Position();
    _syncedRotation = t.RotationZ();
  }
}

float Rigidbody2D::Rotation() const { return GetTransform().RotationZ(); }

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = GetTransform();
  const GameObject* parent = GetGameObject()->Parent();
  // The transform takes a local angle, so the parent's world angle is subtracted: 90 degrees under
  // a parent at 30 is stored as 60.
  t.SetLocalRotationZ(degrees - (parent ? parent->GetTransform().RotationZ() : 0.f));
  if (_b2) {
    const Vector3 p = t.Position();
    _b2->SetTransform(b2Vec2(p.x, p.y), t.RotationZ() * kDegToRad);
    _syncedPosition = p;
    _syncedRotation = t.RotationZ();
  }
}

void Rigidbody2D::SetMass(float mass) {
  // Written as a negation so that NaN is refused too.
  if (!(mass > 0.f)) {
    Console::Error("Rigidbody2D: a mass must be above 0; kept " + std::to_string(_mass));
    return;
  }
  _mass = mass;
  PhysicsWorld2D::ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (_b2) _b2->SetGravityScale(scale);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  _freezeRotation = freeze;
  if (_b2) {
    _b2->SetFixedRotation(freeze);
    PhysicsWorld2D::ApplyMass(*this);  // Box2D recomputes the mass from the shapes
  }
}

void Rigidbody2D::AddForce(Vector2 force) {
  // Without a dynamic body in the world the force is dropped, not kept for later. The true wakes a
  // sleeping body, which would otherwise ignore the force.
  if (_b2 && _b2->GetType() == b2_dynamicBody) _b2->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force) {
  // GetWorldVector only rotates: for a body turned 90 degrees, (1, 0) pushes along (0, 1).
  if (_b2 && _b2->GetType() == b2_dynamicBody)
    _b2->ApplyForceToCenter(_b2->GetWorldVector(b2Vec2(force.x, force.y)), true);
}

}  // namespace engine
