/*
 * Implements object lifetime, the transform chain, the object tree and behaviour callbacks. Each
 * object takes a slot with a generation number, and destroying it first moves the generation on,
 * so lookups fail at once while the memory stays until its owner releases it. Parents own their
 * children and the engine owns the roots. Changes to activity, enabling or parent end in Refresh,
 * which compares the wanted state with the last reported one and runs the callbacks that are due.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

// ---- slots ----

namespace {
// The object is null while the slot is free. The generation outlives the object, which tells
// successive users of one slot apart.
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// Freed slots are reused last in, first out. The live count includes objects marked destroyed but
// not yet released.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};
SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

// Gives null for slot 0, an index beyond the table or an outdated generation.
Object* ObjectSlots::Resolve(std::uint32_t slot, std::uint32_t generation) {
  auto& t = Table();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

std::size_t ObjectSlots::LiveCount() { return Table().live; }

// The slot is reached by index after any push_back, because growing the vector would leave an
// earlier reference dangling.
void ObjectSlots::Acquire(Object* object) {
  auto& t = Table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  object->_slot = index;
  object->_generation = t.slots[index].generation;
  ++t.live;
}

// The object keeps its old generation, and that difference from the slot is what marks it invalid.
// A second call finds them unequal and does nothing.
void ObjectSlots::Invalidate(Object* object) {
  auto& t = Table();
  Slot& s = t.slots[object->_slot];
  if (s.object == object && s.generation == object->_generation) ++s.generation;
}

void ObjectSlots::Restore(Object* object) {
  // No handle can hold the generation Invalidate moved to (handles are not
  // made to destroyed objects), so going back to the object's own is safe.
  Slot& s = Table().slots[object->_slot];
  if (s.object == object) s.generation = object->_generation;
}

void ObjectSlots::Release(Object* object) {
  auto& t = Table();
  Slot& s = t.slots[object->_slot];
  if (s.object != object) return;
  // Moves on only if Invalidate has not. An object of generation 5 leaves the slot at 6 whether it
  // was marked first or deleted directly.
  if (s.generation == object->_generation) ++s.generation;
  s.object = nullptr;
  t.free.push_back(object->_slot);
  --t.live;
}

Object::Object() { ObjectSlots::Acquire(this); }
Object::~Object() { ObjectSlots::Release(this); }

void Object::MarkDestroyed() {
  if (_destroyed) return;
  _destroyed = true;
  ObjectSlots::Invalidate(this);
}

void Object::MarkRevived() {
  if (!_destroyed) return;
  _destroyed = false;
  ObjectSlots::Restore(this);
}

// ---- transform ----

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Scales, then rotates about z, then translates. Point (1, 0, 0) with scale 2, 90 degrees and
// position (10, 0, 0) lands at (10, 2, 0), within rounding.
Vector3 Apply(Vector3 p, Vector3 pos, Vector3 scale, float rotDeg) {
  const float c = std::cos(rotDeg * kDegToRad), s = std::sin(rotDeg * kDegToRad);
  const float x = p.x * scale.x, y = p.y * scale.y;
  return {pos.x + c * x - s * y, pos.y + s * x + c * y, pos.z + p.z * scale.z};
}
// Undoes Apply in reverse order: translation, rotation, scale. An axis with zero scale has lost
// its coordinate, so 0 is returned for it rather than dividing by zero.
Vector3 Unapply(Vector3 p, Vector3 pos, Vector3 scale, float rotDeg) {
  const float c = std::cos(rotDeg * kDegToRad), s = std::sin(rotDeg * kDegToRad);
  const float dx = p.x - pos.x, dy = p.y - pos.y;
  const float x = c * dx + s * dy, y = -s * dx + c * dy;
  auto div = [](float v, float d) { return d == 0.f ? 0.f : v / d; };
  return {div(x, scale.x), div(y, scale.y), div(p.z - pos.z, scale.z)};
}

// cos of an angle in degrees, exact at the quarter turns so that an edge-on
// object has no width at all (the float cosine of 90 degrees is not 0).
float CosDegrees(float degrees) {
  // fmod keeps the sign of its input, so negative angles are shifted up: -90 becomes 270 and hits
  // the exact case below.
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0.0) d += 360.0;
  if (d == 0.0) return 1.f;
  if (d == 90.0 || d == 270.0) return 0.f;
  if (d == 180.0) return -1.f;
  return static_cast<float>(std::cos(d * 3.14159265358979323846 / 180.0));
}
}  // namespace

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  _localRotationX = degrees.x;
  _localRotationY = degrees.y;
  _localRotationZ = degrees.z;
}

// Turns about x and y are flattened into scale: a turn about y narrows the width and one about x
// the height. A width of 2 turned 60 degrees about y becomes 1, and turned 180 degrees becomes -2,
// which is mirrored.
Vector3 Transform::TurnedLocalScale() const {
  if (_localRotationX == 0.f && _localRotationY == 0.f) return _localScale;
  return {_localScale.x * CosDegrees(_localRotationY), _localScale.y * CosDegrees(_localRotationX), _localScale.z};
}

// Works from the inside out: this transform first, then each ancestor up to the root.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = Apply(local, _localPosition, TurnedLocalScale(), _localRotationZ);
  const GameObject* parent = _owner.Parent();
  return parent ? parent->GetTransform().TransformPoint(p) : p;
}

// The opposite order to TransformPoint: the outermost ancestor is undone first, this transform
// last.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const GameObject* parent = _owner.Parent();
  Vector3 p = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
  return Unapply(p, _localPosition, TurnedLocalScale(), _localRotationZ);
}

Vector3 Transform::Position() const {
  const GameObject* parent = _owner.Parent();
  // The local position is already in the parent's space, so only the parent's transform applies,
  // not this object's own scale or rotation.
  return parent ? parent->GetTransform().TransformPoint(_localPosition) : _localPosition;
}

// Under a parent with zero scale on an axis, the local coordinate on that axis becomes 0, and
// reading the position back need not give the value set.
void Transform::SetPosition(Vector3 world) {
  const GameObject* parent = _owner.Parent();
  _localPosition = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
}

// Multiplies scales axis by axis and leaves rotation out, so it is not an exact world size when a
// rotated object has an unevenly scaled ancestor.
Vector3 Transform::LossyScale() const {
  const GameObject* parent = _owner.Parent();
  if (!parent) return _localScale;
  Vector3 ps = parent->GetTransform().LossyScale();
  return {ps.x * _localScale.x, ps.y * _localScale.y, ps.z * _localScale.z};
}

Vector3 Transform::TurnedLossyScale() const {
  const Vector3 own = TurnedLocalScale();
  const GameObject* parent = _owner.Parent();
  if (!parent) return own;
  const Vector3 ps = parent->GetTransform().TurnedLossyScale();
  return {ps.x * own.x, ps.y * own.y, ps.z * own.z};
}

// A plain sum that is not wrapped: 270 under a parent at 180 gives 450.
float Transform::RotationZ() const {
  const GameObject* parent = _owner.Parent();
  return (parent ? parent->GetTransform().RotationZ() : 0.f) + _localRotationZ;
}

// ---- game object ----

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then behaviours, so slots of the whole subtree are released.
  _children.clear();
  _components.clear();
}

// Returns a non-owning pointer; the parent or the engine's root list owns the object.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Instance();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = owned.get();
  raw->_parent = parent;
  if (engine.Building()) {
    raw->_underConstruction = true;
    // Only the top of each new subtree is noted with the engine, since its descendants are reached
    // through it.
    if (!parent || !parent->_underConstruction) engine.NoteConstructed(raw);
  } else if (parent && parent->_underConstruction) {
    raw->_underConstruction = true;
  }
  if (parent) {
    parent->_children.push_back(std::move(owned));
  } else {
    engine.AddRoot(std::move(owned));
  }
  return raw;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->_parent)
    if (!o->_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  // While under construction or destroyed, only the flag changes and no callbacks run.
  if (!_underConstruction && !IsDestroyed()) RefreshSubtree();
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->_parent) o = o->_parent;
  return o;
}

// The local transform is left as it is, so the object generally moves in world space when its
// parent changes.
void GameObject::SetParent(GameObject* parent) {
  if (parent == _parent) return;
  for (GameObject* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  Engine& engine = Engine::Instance();
  // Holds ownership between the two lists; without it, erasing the old entry would delete this
  // object.
  std::unique_ptr<GameObject> self;
  if (_parent) {
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = engine.DetachRoot(this);
  }
  _parent = parent;
  if (parent) {
    parent->_children.push_back(std::move(self));
  } else {
    engine.AddRoot(std::move(self));
  }
  if (parent && parent->IsDestroyed()) {
    // Released with its new parent at the end of the frame.
    if (!IsDestroyed()) MarkSubtreeDestroyed();
    return;
  }
  // An object with its own destroy request stays destroyed wherever it is moved.
  if (IsDestroyed() && !engine.DestroyRequested(this)) {
    // Destroyed only with an ancestor and moved out before its release.
    Revive();
    // Revive leaves the object destroyed when it comes too late.
    if (IsDestroyed()) return;
  }
  if (!_underConstruction && !IsDestroyed()) RefreshSubtree();
}

// Walks one path part at a time, as in "Arm/Hand", and returns this object for an empty path.
// Inactive children are found too. Only the first child matching a part is followed: if a second
// "Arm" holds the "Hand", the result is null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : current->_children)
      if (!c->IsDestroyed() && c->_name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

// The back pointer has to be set before Refresh, which reads the owner's state through it.
void GameObject::AttachComponent(std::unique_ptr<Behaviour> component) {
  Behaviour* raw = component.get();
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  Engine::Instance().RegisterBehaviour(raw);
  if (!_underConstruction && !IsDestroyed()) raw->Refresh();
}

// An object's own behaviours are refreshed before those of its children. The sizes are read again
// on each pass, so additions made by callbacks are covered too.
void GameObject::RefreshSubtree() {
  // Indices, not iterators: callbacks may add behaviours or children.
  for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->Refresh();
  for (std::size_t i = 0; i < _children.size(); ++i) {
    GameObject* child = _children[i].get();
    if (!child->IsDestroyed()) child->RefreshSubtree();
  }
}

// Marks everything below as well, so handles into the subtree stop resolving together. Nothing is
// freed here, and no behaviour callback is called directly.
void GameObject::MarkSubtreeDestroyed() {
  MarkDestroyed();
  auto& routines = Engine::Instance().Routines();
  for (auto& c : _components) {
    c->MarkDestroyed();
    routines.StopAllOf(c.get());
  }
  for (auto& child : _children) child->MarkSubtreeDestroyed();
}

// Skips parts with a destroy request of their own, for a child along with its whole subtree, and
// collects the behaviours brought back for Revive.
void GameObject::UnmarkSubtree(std::vector<Behaviour*>& revived) {
  MarkRevived();
  Engine& engine = Engine::Instance();
  for (auto& c : _components) {
    if (engine.DestroyRequested(c.get())) continue;  // destroyed in its own right
    c->MarkRevived();
    revived.push_back(c.get());
  }
  for (auto& child : _children)
    if (!engine.DestroyRequested(child.get())) child->UnmarkSubtree(revived);
}

void GameObject::Revive() {
  // Too late once a destroyed callback has run below: it is released where
  // it now is instead.
  std::function<bool(const GameObject&)> notified = [&](const GameObject& o) {
    for (const auto& c : o._components)
      if (c->_destroyedNotified) return true;
    for (const auto& child : o._children)
      if (notified(*child)) return true;
    return false;
  };
  Engine& engine = Engine::Instance();
  if (notified(*this)) {
    // The object has left the ancestor that would have released it, so it needs a queue entry of
    // its own.
    engine.QueueDestroy(this);
    return;
  }
  std::vector<Behaviour*> revived;
  // All marks are cleared and registrations restored before the first callback, so callbacks see a
  // fully revived subtree.
  UnmarkSubtree(revived);
  for (Behaviour* b : revived) engine.EnsureRegistered(b);
  // The destroy stopped their routines as a disable does; the callbacks say
  // so, and the enabled one (from the caller's refresh) lets them start anew.
  for (Behaviour* b : revived) {
    // Checked for each behaviour because an earlier callback may have destroyed or disabled this
    // one.
    if (b->IsDestroyed() || !b->_enabledState) continue;
    // Clearing this makes the later Refresh see a change and call OnEnabled; left true, it would
    // see none.
    b->_enabledState = false;
    b->OnDisabled();
  }
}

void GameObject::ForEachInSubtree(bool includeInactive, const std::function<void(const GameObject&)>& fn) const {
  // A destroyed object ends the walk for its whole subtree, and so does an inactive one unless the
  // caller includes those.
  if (IsDestroyed() || (!includeInactive && !ActiveInHierarchy())) return;
  fn(*this);
  for (const auto& c : _children) c->ForEachInSubtree(includeInactive, fn);
}

// The flag is put on the current root and read from whatever root the object has later, so moving
// under another root can change the answer.
void GameObject::MarkSurvivesLoads() { Root()->_survivesLoads = true; }
bool GameObject::SurvivesLoads() const {
  const GameObject* o = this;
  while (o->_parent) o = o->_parent;
  return o->_survivesLoads;
}

namespace {
// Visits a parent before its children, depth first. A true result from fn ends the whole search,
// passed up through each level.
template <class Fn>
bool VisitLive(const GameObject& o, Fn& fn) {
  if (o.IsDestroyed() || !o.ActiveSelf()) return false;  // inactive subtrees are skipped
  if (fn(o)) return true;
  // ActiveSelf is enough at each level because the walk starts at a root and never enters an
  // inactive object.
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (VisitLive(*o.Child(i), fn)) return true;
  return false;
}
template <class Fn>
void VisitAllLive(Fn fn) {
  for (const auto& root : Engine::Instance().Roots())
    if (VisitLive(*root, fn)) return;
}
}  // namespace

// Gives the first match in root order, or null. Inactive and destroyed objects are not found.
GameObject* GameObject::FindWithTag(std::string_view tag) {
  const GameObject* found = nullptr;
  VisitAllLive([&](const GameObject& o) {
    if (o.CompareTag(tag)) found = &o;
    return found != nullptr;
  });
  return const_cast<GameObject*>(found);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  VisitAllLive([&](const GameObject& o) {
    if (o.CompareTag(tag)) out.push_back(const_cast<GameObject*>(&o));
    // Returning false keeps the walk going, so matches are collected in visiting order.
    return false;
  });
  return out;
}

GameObject* GameObject::Find(std::string_view name) {
  const GameObject* found = nullptr;
  VisitAllLive([&](const GameObject& o) {
    if (o.Name() == name) found = &o;
    return found != nullptr;
  });
  return const_cast<GameObject*>(found);
}

// ---- behaviour ----

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // A behaviour not yet attached has no object to refresh against; AttachComponent does it later.
  if (_gameObject && !_gameObject->_underConstruction && !IsDestroyed()) Refresh();
}

// Safe to call repeatedly: with nothing changed, no callback runs. OnCreated runs once, when the
// object is first active and out of construction, even if the behaviour is disabled.
void Behaviour::Refresh() {
  if (IsDestroyed()) return;
  auto live = [this] { return !_gameObject->_underConstruction && _gameObject->ActiveInHierarchy(); };
  if (!_created && live()) {
    // Set before the callback, so a nested Refresh from inside it does not create the behaviour
    // twice. The enabled state below follows the same rule.
    _created = true;
    OnCreated();
    if (IsDestroyed()) return;
  }
  // Activity is tested again because OnCreated may have deactivated the object or an ancestor.
  const bool shouldBeEnabled = _created && _enabled && live();
  if (shouldBeEnabled && !_enabledState) {
    _enabledState = true;
    OnEnabled();
  } else if (!shouldBeEnabled && _enabledState) {
    _enabledState = false;
    // Routines are stopped before the callback, and with the state already false OnDisabled cannot
    // start new ones through StartRoutine.
    Engine::Instance().Routines().StopAllOf(this);
    OnDisabled();
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // The reported state counts, not the enabled flag: a start from a first OnCreated is refused,
  // while one from OnEnabled is accepted.
  if (!_enabledState || IsDestroyed()) {
    Console::Error("Routine not started: behaviour on '" + (_gameObject ? _gameObject->Name() : std::string("?")) +
                   "' is not active and enabled");
    return {};
  }
  return Engine::Instance().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
  // A handle with id 0 is ignored.
  if (routine.Id()) Engine::Instance().Routines().Stop(routine.Id());
}

void Behaviour::StopAllRoutines() { Engine::Instance().Routines().StopAllOf(this); }

// ---- destroy ----

void Destroy(Object* target) {
  // A repeated destroy is ignored. This includes an object marked only through an ancestor, which
  // gets no request of its own.
  if (!target || target->IsDestroyed()) return;
  Engine& engine = Engine::Instance();
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    // Marking comes before queueing, so the target already counts as destroyed when this call
    // returns, though its memory is released later.
    go->MarkSubtreeDestroyed();
  } else {
    target->MarkDestroyed();
    if (auto* b = dynamic_cast<Behaviour*>(target)) engine.Routines().StopAllOf(b);
  }
  engine.QueueDestroy(target);
}

}  // namespace engine
