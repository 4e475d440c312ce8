#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;
class b2Fixture;
class b2FixtureDef;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// An axis-aligned world rectangle.
struct Bounds2D {
  Vector2 center;
  Vector2 extents;  // half the size
  Vector2 Min() const { return center - extents; }
  Vector2 Max() const { return center + extents; }
  Vector2 Size() const { return extents * 2.f; }
};

// Where a collider's own space sits in the frame of the body that carries
// it: a point p of the collider maps to origin + R(angle) (scale * p).
struct ColliderFrame2D {
  Vector2 origin;
  float angle = 0.f;  // radians
  Vector2 scale{1.f, 1.f};
  friend bool operator==(const ColliderFrame2D&, const ColliderFrame2D&) = default;
};

// Base of the 2D collider shapes. A collider belongs to the nearest
// Rigidbody2D on its object or above it and moves with it; without one it is
// static, placed by its own transform. It takes part in the physics world of
// the loaded scene while it is active and enabled, its body (if any) is too,
// and it is not destroyed; each of these changes takes effect at once.
// Disabling and enabling a collider that overlaps another gives a new begin.
//
// Its object's layer decides what it meets (Physics2D's layer matrix) and
// which queries see it. The shape scales with the transforms between the
// collider and its body (the body's own scale included).
class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  // A trigger reports overlaps (trigger events) and pushes nothing.
  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  // Shape centre in the object's own space.
  Vector2 Offset() const { return _offset; }
  void SetOffset(Vector2 offset);
  // Surface friction (0.4 by default) and bounciness (0 by default).
  float Friction() const { return _friction; }
  void SetFriction(float friction);
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // The body this collider belongs to now; none for a static collider.
  Rigidbody2D* AttachedRigidbody() const;
  // In the physics world now.
  bool IsSimulated() const;
  // The world rectangle around the shape, from the current transforms
  // (also while the collider is not simulated).
  Bounds2D GetBounds() const;
  // Whether the world point lies inside the shape; false while not simulated.
  bool OverlapPoint(Vector2 point) const;
  // Whether this collider touches `other` after the last step (triggers:
  // overlaps it).
  bool IsTouching(const Collider2D& other) const;

 protected:
  Collider2D();
  void OnEnabled() override;
  void OnDisabled() override;
  // Shape parameters changed: the world rebuilds the shape before its next
  // step or query.
  void MarkShapeChanged() { _shapeDirty = true; }

  // Adds the shape, placed by `frame`, to `body` with the given settings.
  virtual b2Fixture* CreateFixture(b2Body& body, const ColliderFrame2D& frame, b2FixtureDef& def) const = 0;
  // The shape's world rectangle when the collider's own space maps to the
  // world by `frame`.
  virtual Bounds2D ComputeBounds(const ColliderFrame2D& frame) const = 0;

 private:
  friend class PhysicsWorld2D;

  bool _isTrigger = false;
  Vector2 _offset;
  float _friction = 0.4f;
  float _bounciness = 0.f;

  // World bookkeeping.
  std::uint64_t _id;
  bool _registered = false;
  bool _shapeDirty = true;
  b2Fixture* _fixture = nullptr;
  b2Body* _ownBody = nullptr;         // the static body of a collider without a Rigidbody2D
  Rigidbody2D* _body = nullptr;       // the body carrying _fixture (none for _ownBody)
  std::uint64_t _fixtureSerial = 0;   // changes with every new fixture
  ColliderFrame2D _frame;             // frame the fixture was built with
  int _layer = 0;                     // layer the fixture was filtered with
  // The nearest body above, as resolved for _ancestors at _resolvedEpoch.
  Rigidbody2D* _resolvedBody = nullptr;
  std::uint64_t _resolvedEpoch = 0;
  std::vector<GameObject*> _ancestors;
  Vector3 _syncedPosition;            // own static body: transform last placed
  float _syncedRotation = 0.f;
};

}  // namespace engine
