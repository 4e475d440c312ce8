#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;

namespace engine {

class PhysicsWorld2D;

enum class RigidbodyType2D {
  Dynamic,    // moved by gravity, forces, velocity and contacts
  Kinematic,  // moved by its velocity or its transform only; pushes dynamic bodies
  Static,     // does not move in the simulation (its transform may still be moved)
};

// A 2D rigid body on its object. The colliders on its object and below it
// (down to the next body) move with it. While it is active and enabled it is
// in the physics world of the loaded scene; a disabled body takes its
// colliders out of the world (they are not simulated, not hit by queries).
//
// The object's transform follows the body after each physics step (x, y and
// the z angle; z is kept); moving the transform from code moves the body at
// the next step or query (a teleport: nothing is swept on the way).
//
// Values set before the body is in the world are kept and applied when it
// enters it.
class Rigidbody2D : public Behaviour {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  // Dynamic by default.
  RigidbodyType2D BodyType() const { return _bodyType; }
  // Switches at once. Between dynamic and kinematic the velocity is kept; a
  // static body stops (velocity 0) and starts again at rest. Switching ends
  // the body's contacts; pairs that still touch begin again at the next step.
  void SetBodyType(RigidbodyType2D type);

  // World units per second; 0 for a static body.
  Vector2 Velocity() const;
  // Ignored for a static body.
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  // Ignored for a static body or one whose rotation is frozen.
  void SetAngularVelocity(float degreesPerSecond);

  // The body's world position (its object's world x, y).
  Vector2 Position() const;
  // Moves the body and its object's transform at once, keeping z.
  void SetPosition(Vector2 position);
  // The body's world angle in degrees.
  float Rotation() const;
  // Turns the body and its object's transform at once.
  void SetRotation(float degrees);

  // 1 by default; the colliders' shapes only set the centre and inertia.
  float Mass() const { return _mass; }
  // Values of 0 or less are refused on the console.
  void SetMass(float mass);
  // How strongly gravity pulls this body; 1 by default.
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  // A frozen body never turns from contacts or torque (its transform's angle
  // is left alone).
  bool FreezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);

  // A force in world axes (mass x units per second squared) for the next
  // physics step only; ignored unless the body is dynamic and in the world.
  void AddForce(Vector2 force);
  // The same in the body's own axes (turned with the body).
  void AddRelativeForce(Vector2 force);

  // In the physics world now (active, enabled, not destroyed).
  bool IsSimulated() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld2D;

  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  Vector2 _velocity;
  float _angularVelocity = 0.f;
  float _mass = 1.f;
  float _gravityScale = 1.f;
  bool _freezeRotation = false;

  // World bookkeeping.
  b2Body* _b2 = nullptr;
  bool _registered = false;
  // The transform as last written or read by the world, to notice moves.
  Vector3 _syncedPosition;
  float _syncedRotation = 0.f;
};

}  // namespace engine
