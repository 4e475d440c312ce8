#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// One side's view of a contact or trigger event. Pointers are valid for the
// duration of the callback only.
struct Collision2D {
  Collider2D* collider = nullptr;       // this side's collider
  Collider2D* otherCollider = nullptr;  // none in an exit when the other was destroyed
  Rigidbody2D* rigidbody = nullptr;     // this side's body; none for a static collider
  Rigidbody2D* otherRigidbody = nullptr;
  // The other side's body object, or its collider's object when it has no
  // body; none in an exit when the other was destroyed.
  GameObject* gameObject = nullptr;
  // Collision begins only: a contact point and the normal pointing from this
  // side to the other. Zero otherwise.
  Vector2 point;
  Vector2 normal;
};

// Physics events are collected during a physics step and delivered after it,
// in the order they happened, to the active and enabled behaviours on the
// collider's object and, when different, on its body's object that derive
// from these handler classes, for instance
//   class Pickup : public engine::Behaviour, public engine::TriggerHandler2D { ... };
// An event whose collider (either one, for a begin) was disabled or
// destroyed by an earlier event of the same batch is dropped; an exit
// reaches only a side that is still enabled, and only for a pair whose begin
// was delivered. Colliders disabled or destroyed outside a step send their
// exits after the next step.
class CollisionHandler2D {
 public:
  virtual ~CollisionHandler2D() = default;
  // Two solid colliders started touching.
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  // They stopped touching (also when one was disabled, destroyed, or its
  // body switched type).
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
};

class TriggerHandler2D {
 public:
  virtual ~TriggerHandler2D() = default;
  // A collider started overlapping a trigger (either side may be the trigger).
  virtual void OnTriggerEnter2D(const Collision2D& collision) {}
  // It stopped overlapping.
  virtual void OnTriggerExit2D(const Collision2D& collision) {}
};

}  // namespace engine
