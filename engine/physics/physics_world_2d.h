#pragma once
#include <cstdint>

#include "engine/core/math.h"

class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;
struct ColliderFrame2D;

// Internal to the physics module: the Box2D world of the loaded scene and
// the bookkeeping between it and the scene's bodies and colliders. Game code
// uses Physics2D, Rigidbody2D and the colliders instead.
class PhysicsWorld2D {
 public:
  // Registration by the behaviours' enabled and disabled callbacks (and
  // destructors, for safety). Removing takes the fixtures out at once.
  static void AddBody(Rigidbody2D& body);
  static void RemoveBody(Rigidbody2D& body);
  static void AddCollider(Collider2D& collider);
  static void RemoveCollider(Collider2D& collider);
  // A collider is gone for good: forget its ignored pairs.
  static void ForgetCollider(const Collider2D& collider);

  // Brings the world in line with the scene: new world after a scene load,
  // bodies and fixtures made, moved, rebuilt or removed.
  static void Sync();
  // One fixed step: sync, simulate, write transforms back, deliver events.
  static void Step(float dt);

  // Applies the body's mass to its Box2D body after its fixtures changed.
  static void ApplyMass(Rigidbody2D& body);
  // Refilters a collider's contacts (its layer, ignore pairs).
  static void Refilter(Collider2D& collider);

  // The world, made on first use for the running engine's loaded scene.
  static b2World& World();

  // Engine-wide settings.
  static Vector2 Gravity();
  static void SetGravity(Vector2 gravity);
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static bool IgnoredPair(std::uint64_t a, std::uint64_t b);
  static void SetIgnoredPair(std::uint64_t a, std::uint64_t b, bool ignore);
  static bool LayersCollide(int a, int b);
  static void SetLayersCollide(int a, int b, bool collide);
  // Refilters every fixture (after a layer matrix change).
  static void RefilterAll();

  // Pieces of the above, for the module's own files.
  struct PendingEventView {
    bool begin;
    bool trigger;
    Collider2D* a;
    Collider2D* b;
    std::uint64_t serialA, serialB;
    Vector2 point, normal;
  };
  // A body was added, removed, enabled or disabled: colliders look for their
  // body again.
  static void MarkHierarchyChanged();
  static std::uint64_t FixtureSerial(const Collider2D& collider);
  static std::uint64_t ColliderId(const Collider2D& collider);
  static b2Fixture* FixtureOf(const Collider2D& collider);
  // The contact filter: layer matrix and ignored pairs.
  static bool PairCollides(const Collider2D& a, const Collider2D& b);
  // Whether a query with `layerMask` may report the collider.
  static bool Accepts(const Collider2D& collider, std::uint32_t layerMask);
  // Still the collider that took part with the fixture `serial`.
  static bool Live(const Collider2D* collider, std::uint64_t serial);

  // A new world replaces the old one: forget its bodies and fixtures.
  static void DropWorldReferences();
  // Forgets the registration without touching the world (a new engine).
  static void Unregister(Rigidbody2D& body);
  static void Unregister(Collider2D& collider);

 private:
  static void CreateBody(Rigidbody2D& body);
  static void DestroyBody(Rigidbody2D& body);
  static void RemoveFixture(Collider2D& collider);
  static void BuildFixture(Collider2D& collider, Rigidbody2D* body, const ColliderFrame2D& frame);
  static void ResolveBody(Collider2D& collider);
  static void SyncCollider(Collider2D& collider);
  static void WriteBack();
  static void Deliver();
  static void SendSide(const PendingEventView& ev, bool sideA);
};

}  // namespace engine
