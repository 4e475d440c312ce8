/*
 * Keeps one Box2D world in line with the engine's transforms, steps it and sends out contact
 * events. Step has a fixed order: Sync creates or moves bodies and then fixtures, Box2D advances,
 * WriteBack copies the new poses to the transforms, and Deliver sends what Listener queued. These
 * share the single State behind S(), which holds the registered objects, the events and the
 * collision rules. EnsureCurrent replaces the world after a scene load or with a new engine, so
 * steps, queries and registration call it first.
 */
#include "engine/physics/physics_world_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
constexpr Vector2 kDefaultGravity{0.f, -9.81f};
// Rounds of delivery per step: exits caused by callbacks (a collider
// disabled by an enter) reach the other side in the same step.
constexpr int kDeliveryRounds = 16;

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Gives a pair one key whichever side comes first: (7, 3) and (3, 7) both become (3, 7).
std::pair<std::uint64_t, std::uint64_t> Ordered(std::uint64_t a, std::uint64_t b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// One begin or end as Box2D reported it, for delivery after the step.
struct PendingEvent {
  bool begin = false;
  bool trigger = false;
  // Handles, because an earlier callback may destroy a collider before its event is delivered;
  // Deliver then has a null pointer to test.
  Handle<Collider2D> a, b;
  std::uint64_t serialA = 0, serialB = 0;  // the fixtures that touched
  Vector2 point, normal;                   // normal from a to b
};

class Listener final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

 private:
  void Record(b2Contact* contact, bool begin);
};

class Filter final : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

class Pump final : public EngineSystem {
 public:
  void FixedStep(float dt) override { PhysicsWorld2D::Step(dt); }
};

struct State {
  std::uint64_t engineSerial = 0;
  std::uint64_t sceneLoad = 0;
  std::unique_ptr<b2World> world;
  Vector2 gravity = kDefaultGravity;
  bool queriesHitTriggers = true;
  // Row a, bit b tells whether layers a and b collide. SetLayersCollide writes both rows, so the
  // matrix stays symmetric; all bits set means everything collides.
  std::array<std::uint32_t, LayerMask::kLayerCount> layerMatrix;
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignored;  // collider ids
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<PendingEvent> pending;
  // Pairs whose begin got as far as delivery. An end is passed on only if it finds its pair here.
  std::set<std::pair<std::uint64_t, std::uint64_t>> announced;  // fixture serials
  // Raised when bodies come or go or the hierarchy is reported changed, which makes the bodies
  // cached by ResolveBody stale. It starts at 1 and colliders at 0, so the first lookup is never
  // skipped.
  std::uint64_t epoch = 1;
  std::uint64_t nextFixtureSerial = 0;
  // Makes a nested Deliver return at once; the running one picks up whatever was queued meanwhile.
  bool delivering = false;
  Listener listener;
  Filter filter;
  Pump pump;

  State() { layerMatrix.fill(0xffffffffu); }
};

State& S() {
  static State state;
  return state;
}

void Listener::Record(b2Contact* contact, bool begin) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  PendingEvent ev;
  ev.begin = begin;
  ev.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  ev.a = Handle<Collider2D>(a);
  ev.b = Handle<Collider2D>(b);
  ev.serialA = PhysicsWorld2D::FixtureSerial(*a);
  ev.serialB = PhysicsWorld2D::FixtureSerial(*b);
  // Box2D computes no contact points for sensors, so only solid begins carry a point and normal.
  if (begin && !ev.trigger && contact->GetManifold()->pointCount > 0) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    ev.point = {manifold.points[0].x, manifold.points[0].y};
    ev.normal = {manifold.normal.x, manifold.normal.y};
  }
  // Only queued here: Box2D locks the world while it steps, so a callback run now could not create
  // or destroy bodies.
  S().pending.push_back(ev);
}

bool Filter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const Collider2D* a = ColliderOf(fixtureA);
  const Collider2D* b = ColliderOf(fixtureB);
  if (!a || !b) return false;
  return PhysicsWorld2D::PairCollides(*a, *b);
}

void NewWorld() {
  State& s = S();
  s.world = std::make_unique<b2World>(b2Vec2(s.gravity.x, s.gravity.y));
  s.world->SetContactListener(&s.listener);
  s.world->SetContactFilter(&s.filter);
  // Sleeping bodies would miss colliders enabled or moved next to them.
  s.world->SetAllowSleeping(false);
}

// A new engine starts with fresh settings; a new scene load with a new world
// into which the kept bodies and colliders are rebuilt at the next sync.
void EnsureCurrent() {
  State& s = S();
  Engine& engine = Engine::Instance();
  if (s.engineSerial != engine.Serial()) {
    // Normally nothing is registered by now (every body and collider leaves
    // when it is released); objects of an engine still alive beside this
    // one lose their place in the old world instead of pointing into it.
    PhysicsWorld2D::DropWorldReferences();
    for (Rigidbody2D* b : s.bodies) PhysicsWorld2D::Unregister(*b);
    for (Collider2D* c : s.colliders) PhysicsWorld2D::Unregister(*c);
    s.bodies.clear();
    s.colliders.clear();
    // The references into this world were dropped above, so nothing registered points into it when
    // it is freed.
    s.world.reset();
    s.gravity = kDefaultGravity;
    s.queriesHitTriggers = true;
    s.layerMatrix.fill(0xffffffffu);
    s.ignored.clear();
    s.pending.clear();
    s.announced.clear();
    s.engineSerial = engine.Serial();
    s.sceneLoad = engine.SceneLoadCount();
    ++s.epoch;
  } else if (s.sceneLoad != engine.SceneLoadCount()) {
    // Has to come before the reset, since it reads velocities from the old bodies. Queued events
    // and announced pairs name old fixtures and go too, while gravity, ignored pairs and the layer
    // matrix stay.
    PhysicsWorld2D::DropWorldReferences();
    s.world.reset();
    s.pending.clear();
    s.announced.clear();
    s.sceneLoad = engine.SceneLoadCount();
    ++s.epoch;
  }
  if (!s.world) NewWorld();
}

Vector2 Rotate(Vector2 v, float radians) {
  const float c = std::cos(radians), sn = std::sin(radians);
  return {c * v.x - sn * v.y, sn * v.x + c * v.y};
}

// The collider's own space in the frame of the body on `bodyObject`, from
// the local transforms in between, so that moving the body (or anything
// above it) leaves the frame exactly as it was.
ColliderFrame2D FrameInBody(const GameObject& colliderObject, const GameObject& bodyObject) {
  ColliderFrame2D f;
  // Each level scales, turns and then shifts what lies below it. A child at (1, 0) with scale 2
  // has origin (1, 0) and scale 2 after its own level; a body scaled by 3 then makes that origin
  // (3, 0) and scale 6.
  for (const GameObject* o = &colliderObject; o && o != &bodyObject; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    const Vector3 lp = t.LocalPosition();
    const Vector3 ls = t.LocalScale();
    const float rot = t.LocalRotationZ() * kDegToRad;
    const Vector2 scaled{f.origin.x * ls.x, f.origin.y * ls.y};
    f.origin = Rotate(scaled, rot) + Vector2{lp.x, lp.y};
    f.angle += rot;
    f.scale = {f.scale.x * ls.x, f.scale.y * ls.y};
  }
  // A Box2D body has a position and an angle but no scale, so the scale has to go into the shape.
  // For a collider on the body's own object the loop does nothing and this is the whole frame.
  const Vector3 bs = bodyObject.GetTransform().LossyScale();
  f.origin = {f.origin.x * bs.x, f.origin.y * bs.y};
  f.scale = {f.scale.x * bs.x, f.scale.y * bs.y};
  return f;
}

// The static body made for the collider already stands at its world position and rotation, which
// leaves only the scale.
ColliderFrame2D OwnFrame(const GameObject& colliderObject) {
  ColliderFrame2D f;
  const Vector3 ls = colliderObject.GetTransform().LossyScale();
  f.scale = {ls.x, ls.y};
  return f;
}

}  // namespace

// ---- registration ----

void PhysicsWorld2D::AddBody(Rigidbody2D& body) {
  EnsureCurrent();
  State& s = S();
  if (!body._registered) {
    s.bodies.push_back(&body);
    body._registered = true;
  }
  // Colliders below this body may have resolved to another body or to none, so they must look
  // again.
  ++s.epoch;
  Engine::Instance().AddSystem(&s.pump);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& body) {
  State& s = S();
  if (!body._registered) return;
  std::erase(s.bodies, &body);
  body._registered = false;
  // Takes the fixtures of all attached colliders with it; the next Sync decides where those
  // colliders go.
  DestroyBody(body);
  ++s.epoch;
}

void PhysicsWorld2D::AddCollider(Collider2D& collider) {
  EnsureCurrent();
  State& s = S();
  if (!collider._registered) {
    s.colliders.push_back(&collider);
    collider._registered = true;
  }
  collider._shapeDirty = true;
  Engine::Instance().AddSystem(&s.pump);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& collider) {
  State& s = S();
  if (!collider._registered) return;
  std::erase(s.colliders, &collider);
  collider._registered = false;
  // Takes effect at once. Contacts that end here are queued and wait for the next Deliver.
  RemoveFixture(collider);
}

// Ids are not used again, so without this the pairs of a destroyed collider would stay in the set.
void PhysicsWorld2D::ForgetCollider(const Collider2D& collider) {
  std::erase_if(S().ignored, [&](const auto& pair) { return pair.first == collider._id || pair.second == collider._id; });
}

void PhysicsWorld2D::MarkHierarchyChanged() { ++S().epoch; }

void PhysicsWorld2D::Unregister(Rigidbody2D& body) { body._registered = false; }
void PhysicsWorld2D::Unregister(Collider2D& collider) { collider._registered = false; }

std::uint64_t PhysicsWorld2D::FixtureSerial(const Collider2D& collider) { return collider._fixtureSerial; }

void PhysicsWorld2D::DropWorldReferences() {
  State& s = S();
  for (Rigidbody2D* b : s.bodies) {
    if (b->_b2) {
      // Saved so that CreateBody can give the body the same motion in the next world. The engine
      // side keeps angular velocity in degrees, Box2D in radians.
      const b2Vec2 v = b->_b2->GetLinearVelocity();
      b->_velocity = {v.x, v.y};
      b->_angularVelocity = b->_b2->GetAngularVelocity() * kRadToDeg;
    }
    b->_b2 = nullptr;
  }
  for (Collider2D* c : s.colliders) {
    c->_fixture = nullptr;
    c->_ownBody = nullptr;
    c->_body = nullptr;
    c->_shapeDirty = true;
  }
}

// ---- bodies and fixtures ----

void PhysicsWorld2D::CreateBody(Rigidbody2D& body) {
  State& s = S();
  const Transform& t = body.GetTransform();
  const Vector3 p = t.Position();
  const float r = t.RotationZ();
  b2BodyDef def;
  def.type = body._bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : body._bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
  def.position.Set(p.x, p.y);
  def.angle = r * kDegToRad;
  // A static body must not move, so it is given no stored velocity.
  if (body._bodyType != RigidbodyType2D::Static) {
    def.linearVelocity.Set(body._velocity.x, body._velocity.y);
    def.angularVelocity = body._angularVelocity * kDegToRad;
  }
  def.fixedRotation = body._freezeRotation;
  def.gravityScale = body._gravityScale;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
  body._b2 = s.world->CreateBody(&def);
  // Remembering the pose keeps the next Sync from taking it for a move made by the game.
  body._syncedPosition = p;
  body._syncedRotation = r;
  ApplyMass(body);
}

void PhysicsWorld2D::DestroyBody(Rigidbody2D& body) {
  if (!body._b2) return;
  const b2Vec2 v = body._b2->GetLinearVelocity();
  body._velocity = {v.x, v.y};
  body._angularVelocity = body._b2->GetAngularVelocity() * kRadToDeg;
  // Destroying the body frees its fixtures, so their colliders let go first and are marked for
  // rebuilding. Their serials stay as they are, because Listener reads them while the contacts
  // end.
  for (b2Fixture* f = body._b2->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = ColliderOf(f);
    c->_fixture = nullptr;
    c->_body = nullptr;
    c->_shapeDirty = true;
  }
  // Ends the contacts of its fixtures (recorded for delivery).
  S().world->DestroyBody(body._b2);
  body._b2 = nullptr;
}

void PhysicsWorld2D::RemoveFixture(Collider2D& collider) {
  if (!collider._fixture) return;
  State& s = S();
  // A collider's own static body carries only this fixture, so both go together.
  if (collider._ownBody) {
    s.world->DestroyBody(collider._ownBody);
  } else {
    collider._fixture->GetBody()->DestroyFixture(collider._fixture);
  }
  Rigidbody2D* body = collider._body;
  collider._fixture = nullptr;
  collider._ownBody = nullptr;
  collider._body = nullptr;
  // Box2D recomputes the mass from the remaining shapes when a fixture goes, so the body's set
  // mass has to be put back.
  if (body) ApplyMass(*body);
}

void PhysicsWorld2D::BuildFixture(Collider2D& collider, Rigidbody2D* body, const ColliderFrame2D& frame) {
  State& s = S();
  GameObject& object = *collider.GetGameObject();
  b2Body* host = nullptr;
  if (body) {
    // SyncCollider attaches only to a body that is in the world, so this pointer is not null.
    host = body->_b2;
  } else {
    const Vector3 p = object.GetTransform().Position();
    const float r = object.GetTransform().RotationZ();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = r * kDegToRad;
    host = s.world->CreateBody(&def);
    collider._ownBody = host;
    collider._syncedPosition = p;
    collider._syncedRotation = r;
  }
  b2FixtureDef def;
  def.friction = collider._friction;
  def.restitution = collider._bounciness;
  def.isSensor = collider._isTrigger;
  // Equal density makes each shape, triggers included, count by its area. ApplyMass then scales
  // the total to the body's mass.
  def.density = 1.f;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
  collider._layer = object.Layer();
  collider._fixture = collider.CreateFixture(*host, frame, def);
  collider._frame = frame;
  collider._shapeDirty = false;
  collider._body = body;
  // A new serial makes events recorded for an earlier fixture of this collider fail the Live test.
  collider._fixtureSerial = ++s.nextFixtureSerial;
  if (body) ApplyMass(*body);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D& body) {
  if (!body._b2 || body._b2->GetType() != b2_dynamicBody) return;
  // Drops the mass set earlier and measures the shapes afresh; otherwise the scaling below would
  // start from old values.
  body._b2->ResetMassData();
  b2MassData md;
  body._b2->GetMassData(&md);
  if (md.mass > 0.f) {
    // Mass and inertia scale together: shapes that weigh 4 on a body of mass 2 give 0.5, which
    // halves the inertia and leaves the centre in place.
    const float k = body._mass / md.mass;
    md.mass = body._mass;
    md.I *= k;
  } else {
    // Without a shape to measure, the mass sits at the body's origin with a small inertia, so
    // torque can still turn it: mass 2 gives 0.2.
    md.mass = body._mass;
    md.center.SetZero();
    md.I = body._mass * 0.1f;
  }
  body._b2->SetMassData(&md);
}

void PhysicsWorld2D::Refilter(Collider2D& collider) {
  if (collider._fixture) collider._fixture->Refilter();
}

void PhysicsWorld2D::RefilterAll() {
  for (Collider2D* c : S().colliders) Refilter(*c);
}

// ---- sync ----

void PhysicsWorld2D::ResolveBody(Collider2D& collider) {
  State& s = S();
  GameObject* object = collider.GetGameObject();
  // The cached body holds only if the epoch is unchanged and the chain of parents is the same,
  // object by object. The second test catches a reparented object even when the epoch did not
  // move.
  bool valid = collider._resolvedEpoch == s.epoch;
  if (valid) {
    std::size_t i = 0;
    for (GameObject* a = object; a; a = a->Parent(), ++i) {
      if (i >= collider._ancestors.size() || collider._ancestors[i] != a) {
        valid = false;
        break;
      }
    }
    // Catches a chain that became shorter: remembered as child, parent, root, but now ending at
    // parent.
    if (valid && i != collider._ancestors.size()) valid = false;
  }
  if (valid) return;
  collider._ancestors.clear();
  collider._resolvedBody = nullptr;
  for (GameObject* a = object; a; a = a->Parent()) {
    collider._ancestors.push_back(a);
    // The nearest body wins, yet the walk goes on to the root so that the whole chain is
    // remembered.
    if (!collider._resolvedBody) collider._resolvedBody = a->GetComponent<Rigidbody2D>();
  }
  collider._resolvedEpoch = s.epoch;
}

void PhysicsWorld2D::SyncCollider(Collider2D& collider) {
  enum class Kind { None, Own, Attached };
  Kind target = Kind::None;
  Rigidbody2D* body = nullptr;
  if (!collider.IsDestroyed()) {
    ResolveBody(collider);
    if (Rigidbody2D* rb = collider._resolvedBody) {
      // A body that is present but not in the world keeps its colliders out too; they do not turn
      // static.
      if (rb->_registered && rb->_b2 && !rb->IsDestroyed()) {
        target = Kind::Attached;
        body = rb;
      }
    } else {
      target = Kind::Own;
    }
  }
  const Kind current = !collider._fixture ? Kind::None : collider._ownBody ? Kind::Own : Kind::Attached;
  if (target == Kind::None) {
    if (current != Kind::None) RemoveFixture(collider);
    return;
  }
  GameObject& object = *collider.GetGameObject();
  const ColliderFrame2D frame =
      target == Kind::Own ? OwnFrame(object) : FrameInBody(object, *body->GetGameObject());
  // The fixture's shape has the frame built in, so a change of scale or of place within the body
  // needs a new one. Moving the body itself leaves the frame equal and the contacts intact.
  const bool rebuild = current != target || collider._body != body || collider._shapeDirty || !(frame == collider._frame);
  if (rebuild) {
    RemoveFixture(collider);
    BuildFixture(collider, body, frame);
    return;
  }
  // A new layer changes only what the collider meets, so the fixture stays and its pairs are
  // checked again.
  if (collider._layer != object.Layer()) {
    collider._layer = object.Layer();
    collider._fixture->Refilter();
  }
  if (target == Kind::Own) {
    const Transform& t = object.GetTransform();
    const Vector3 p = t.Position();
    const float r = t.RotationZ();
    // Moving the static body keeps its fixture, where a rebuild would end contacts and begin them
    // again.
    if (!(p == collider._syncedPosition) || r != collider._syncedRotation) {
      collider._ownBody->SetTransform(b2Vec2(p.x, p.y), r * kDegToRad);
      collider._syncedPosition = p;
      collider._syncedRotation = r;
    }
  }
}

void PhysicsWorld2D::Sync() {
  EnsureCurrent();
  State& s = S();
  // Bodies come first: a collider can attach only once its body exists in the world.
  for (Rigidbody2D* b : s.bodies) {
    if (b->IsDestroyed()) {
      if (b->_b2) {
        DestroyBody(*b);
        ++s.epoch;
      }
      continue;
    }
    if (!b->_b2) {
      CreateBody(*b);
      ++s.epoch;
      continue;
    }
    const Transform& t = b->GetTransform();
    const Vector3 p = t.Position();
    const float r = t.RotationZ();
    // Compared with the pose last synced, not with the Box2D body, so only changes made from
    // outside move it. SetTransform leaves the velocity alone.
    if (!(p == b->_syncedPosition) || r != b->_syncedRotation) {
      b->_b2->SetTransform(b2Vec2(p.x, p.y), r * kDegToRad);
      b->_syncedPosition = p;
      b->_syncedRotation = r;
    }
  }
  for (Collider2D* c : s.colliders) SyncCollider(*c);
}

// ---- step ----

void PhysicsWorld2D::WriteBack() {
  for (Rigidbody2D* b : S().bodies) {
    if (!b->_b2 || b->IsDestroyed() || b->_b2->GetType() == b2_staticBody) continue;
    const b2Vec2 p = b->_b2->GetPosition();
    Transform& t = b->GetTransform();
    const Vector3 current = t.Position();
    // The simulation knows no depth, so z keeps its value.
    t.SetPosition({p.x, p.y, current.z});
    if (!b->_freezeRotation) {
      const GameObject* parent = b->GetGameObject()->Parent();
      const float parentRotation = parent ? parent->GetTransform().RotationZ() : 0.f;
      // Box2D's angle is in world space: a body at 90 degrees under a parent at 30 gets a local
      // rotation of 60.
      t.SetLocalRotationZ(b->_b2->GetAngle() * kRadToDeg - parentRotation);
    }
    // Read back from the transform, since rounding may make it differ from what was written, and
    // Sync compares exactly.
    b->_syncedPosition = t.Position();
    b->_syncedRotation = t.RotationZ();
  }
}

// Tells whether an event still concerns this collider: it must be enabled and carry the very
// fixture that touched. One that was disabled and enabled again has a new serial and fails.
bool PhysicsWorld2D::Live(const Collider2D* collider, std::uint64_t serial) {
  return collider && !collider->IsDestroyed() && collider->IsActiveAndEnabled() && collider->_fixture &&
         collider->_fixtureSerial == serial;
}

namespace {
template <class H, class Fn>
void SendTo(GameObject* target, const Fn& fn, const std::function<bool()>& stillLive) {
  // Collected before any call, because a handler may add or destroy behaviours on the object. The
  // handle is checked again before its turn.
  std::vector<Handle<Behaviour>> handlers;
  for (Behaviour* b : target->GetComponents<Behaviour>())
    if (b->IsActiveAndEnabled() && dynamic_cast<H*>(b)) handlers.emplace_back(b);
  for (const Handle<Behaviour>& h : handlers) {
    // Asked before each handler, so one that disables the collider keeps the event from those
    // after it.
    if (!stillLive()) return;
    if (Behaviour* b = h.Get(); b && b->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(b));
  }
}
}  // namespace

void PhysicsWorld2D::SendSide(const PendingEventView& ev, bool sideA) {
  Collider2D* self = sideA ? ev.a : ev.b;
  Collider2D* other = sideA ? ev.b : ev.a;
  const std::uint64_t selfSerial = sideA ? ev.serialA : ev.serialB;
  const std::uint64_t otherSerial = sideA ? ev.serialB : ev.serialA;
  Collision2D collision;
  collision.collider = self;
  collision.otherCollider = other;
  collision.rigidbody = self->AttachedRigidbody();
  collision.otherRigidbody = other ? other->AttachedRigidbody() : nullptr;
  collision.gameObject = collision.otherRigidbody ? collision.otherRigidbody->GetGameObject()
                         : other                  ? other->GetGameObject()
                                                  : nullptr;
  collision.point = ev.point;
  // The normal is stored from a to b, so side b sees it reversed: (0, 1) becomes (0, -1).
  collision.normal = sideA ? ev.normal : Vector2{-ev.normal.x, -ev.normal.y};

  // A body on the collider's own object is not added as a second target, or its handlers would be
  // called twice.
  GameObject* targets[2] = {self->GetGameObject(), nullptr};
  if (collision.rigidbody && collision.rigidbody->GetGameObject() != targets[0])
    targets[1] = collision.rigidbody->GetGameObject();
  const bool begin = ev.begin;
  const std::function<bool()> stillLive = [&] {
    // A begin needs both sides, while an exit must still reach this side when the other is gone.
    return Live(self, selfSerial) && (!begin || Live(other, otherSerial));
  };
  for (GameObject* target : targets) {
    if (!target) continue;
    if (ev.trigger) {
      SendTo<TriggerHandler2D>(
          target,
          [&](TriggerHandler2D& h) { begin ? h.OnTriggerEnter2D(collision) : h.OnTriggerExit2D(collision); },
          stillLive);
    } else {
      SendTo<CollisionHandler2D>(
          target,
          [&](CollisionHandler2D& h) { begin ? h.OnCollisionEnter2D(collision) : h.OnCollisionExit2D(collision); },
          stillLive);
    }
  }
}

void PhysicsWorld2D::Deliver() {
  State& s = S();
  if (s.delivering) return;
  s.delivering = true;
  // Limited so that callbacks which keep causing events cannot hold the step forever; what is left
  // waits for the next Deliver.
  for (int round = 0; round < kDeliveryRounds && !s.pending.empty(); ++round) {
    std::vector<PendingEvent> batch;
    // Callbacks may queue more events, so the batch is moved out and the loop walks a vector that
    // no longer changes.
    batch.swap(s.pending);
    for (const PendingEvent& e : batch) {
      PendingEventView ev{e.begin, e.trigger, e.a.Get(), e.b.Get(), e.serialA, e.serialB, e.point, e.normal};
      const auto key = Ordered(e.serialA, e.serialB);
      if (ev.begin) {
        // A begin dropped here is not announced, and so its end is dropped as well.
        if (!Live(ev.a, ev.serialA) || !Live(ev.b, ev.serialB)) continue;
        s.announced.insert(key);
        SendSide(ev, true);
        // The callbacks of side a may have disabled or rebuilt either collider, so both are
        // checked again.
        if (Live(ev.a, ev.serialA) && Live(ev.b, ev.serialB)) SendSide(ev, false);
      } else {
        // erase returns how many entries it removed, so this both tests for the begin and clears
        // it.
        if (!s.announced.erase(key)) continue;
        if (Live(ev.a, ev.serialA)) SendSide(ev, true);
        if (Live(ev.b, ev.serialB)) SendSide(ev, false);
      }
    }
  }
  s.delivering = false;
}

void PhysicsWorld2D::Step(float dt) {
  State& s = S();
  // With nothing registered there is nobody to tell, so leftover events are discarded and no world
  // is created.
  if (s.bodies.empty() && s.colliders.empty()) {
    s.pending.clear();
    return;
  }
  Sync();
  // 8 velocity and 3 position iterations.
  s.world->Step(dt, 8, 3);
  // Comes before Deliver so that callbacks see the transforms as they are after the step.
  WriteBack();
  Deliver();
}

b2World& PhysicsWorld2D::World() {
  EnsureCurrent();
  return *S().world;
}

// ---- settings ----

Vector2 PhysicsWorld2D::Gravity() {
  EnsureCurrent();
  return S().gravity;
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
  EnsureCurrent();
  State& s = S();
  // Kept outside the world as well, because NewWorld starts the next one with it.
  s.gravity = gravity;
  s.world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

bool PhysicsWorld2D::QueriesHitTriggers() {
  EnsureCurrent();
  return S().queriesHitTriggers;
}

void PhysicsWorld2D::SetQueriesHitTriggers(bool hit) {
  EnsureCurrent();
  S().queriesHitTriggers = hit;
}

bool PhysicsWorld2D::IgnoredPair(std::uint64_t a, std::uint64_t b) {
  // Uses the state as it is, without EnsureCurrent, since the contact filter asks this while the
  // world is stepping.
  const State& s = S();
  return !s.ignored.empty() && s.ignored.count(Ordered(a, b)) != 0;
}

void PhysicsWorld2D::SetIgnoredPair(std::uint64_t a, std::uint64_t b, bool ignore) {
  EnsureCurrent();
  if (ignore)
    S().ignored.insert(Ordered(a, b));
  else
    S().ignored.erase(Ordered(a, b));
}

bool PhysicsWorld2D::LayersCollide(int a, int b) {
  // Layers without a row in the matrix are not restricted.
  if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount) return true;
  return (S().layerMatrix[a] & LayerMask::Bit(b)) != 0;
}

void PhysicsWorld2D::SetLayersCollide(int a, int b, bool collide) {
  EnsureCurrent();
  State& s = S();
  if (collide) {
    // Neither index is checked here; callers must pass layers within range, as
    // IgnoreLayerCollision does.
    s.layerMatrix[a] |= LayerMask::Bit(b);
    s.layerMatrix[b] |= LayerMask::Bit(a);
  } else {
    s.layerMatrix[a] &= ~LayerMask::Bit(b);
    s.layerMatrix[b] &= ~LayerMask::Bit(a);
  }
}

bool PhysicsWorld2D::PairCollides(const Collider2D& a, const Collider2D& b) {
  // Uses the layer stored at the last sync, so a changed layer counts from the refilter in
  // SyncCollider on.
  return LayersCollide(a._layer, b._layer) && !IgnoredPair(a._id, b._id);
}

bool PhysicsWorld2D::Accepts(const Collider2D& collider, std::uint32_t layerMask) {
  if (collider.IsDestroyed() || !collider.IsActiveAndEnabled() || !collider._fixture) return false;
  // Queries go by the object's layer and the caller's mask; the layer matrix plays no part.
  if ((layerMask & LayerMask::Bit(collider.GetGameObject()->Layer())) == 0) return false;
  if (collider._isTrigger && !S().queriesHitTriggers) return false;
  return true;
}

std::uint64_t PhysicsWorld2D::ColliderId(const Collider2D& collider) { return collider._id; }

b2Fixture* PhysicsWorld2D::FixtureOf(const Collider2D& collider) { return collider._fixture; }

}  // namespace engine
