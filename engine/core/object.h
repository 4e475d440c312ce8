#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Behaviour;
class Object;
void Destroy(Object* target);

// Base of everything a handle can point at. Each object owns a slot in a
// global table; the slot's generation changes the moment the object is
// destroyed, so every handle to it reads none from then on even though the
// memory is only released at the end of the frame.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // True from the moment Destroy was called on it (or on an ancestor).
  bool IsDestroyed() const { return _destroyed; }

 protected:
  Object();

 private:
  friend class ObjectSlots;
  template <class>
  friend class Handle;
  friend class Engine;
  friend class GameObject;
  friend class Behaviour;
  friend void Destroy(Object* target);

  void MarkDestroyed();
  // Undoes MarkDestroyed for an object that lives on after all (moved out of
  // a subtree being destroyed); handles taken before the destroy read it
  // again.
  void MarkRevived();

  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
  bool _destroyed = false;
};

class ObjectSlots {
 public:
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
  static std::size_t LiveCount();

 private:
  friend class Object;
  static void Acquire(Object* object);
  static void Invalidate(Object* object);
  static void Restore(Object* object);
  static void Release(Object* object);
};

// Generation-checked reference to a scene object or behaviour. Reads none once
// the target is destroyed; safe to keep across frames.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) {  // NOLINT: implicit on purpose, handles replace pointers
    if (target && !static_cast<const Object*>(target)->IsDestroyed()) {
      _slot = target->_slot;
      _generation = target->_generation;
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}
  // The handle the target had while it lived, also once it is destroyed (it
  // then reads none): with SameTarget it tells apart two objects that lived
  // at one address.
  static Handle Identity(T* target) {
    Handle h;
    if (target) {
      h._slot = target->_slot;
      h._generation = target->_generation;
    }
    return h;
  }

  T* Get() const {
    Object* o = ObjectSlots::Resolve(_slot, _generation);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Same target, whether or not it still exists.
  bool SameTarget(const Handle& o) const { return _slot == o._slot && _generation == o._generation; }
  void Reset() { _slot = _generation = 0; }

 private:
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

// Local transform of an object, with its world values derived through the
// parent chain (uniform 2D rotation around z).
//
// Turns about the object's own x and y axes exist for flat objects turned in
// 3D (a card flipping over). The engine draws in 2D with an orthographic
// view, so a turn shows as a squash: about y the object's width is scaled by
// cos(angle), about x its height. Past 90 degrees the cosine is negative and
// the object shows mirrored (its back); at 90 it is edge-on and invisible.
// The squash applies before the z rotation and to children too (positions
// and sizes), and with both x and y turned it leaves out the shear a real 3D
// turn would add. With both angles 0 nothing differs from a plain 2D
// transform.
class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) { _localPosition = p; }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) { _localScale = s; }
  float LocalRotationZ() const { return _localRotationZ; }  // degrees
  void SetLocalRotationZ(float degrees) { _localRotationZ = degrees; }
  float LocalRotationX() const { return _localRotationX; }  // degrees
  void SetLocalRotationX(float degrees) { _localRotationX = degrees; }
  float LocalRotationY() const { return _localRotationY; }  // degrees
  void SetLocalRotationY(float degrees) { _localRotationY = degrees; }
  // The three local angles (x, y, z) in degrees.
  Vector3 LocalEulerAngles() const { return {_localRotationX, _localRotationY, _localRotationZ}; }
  void SetLocalEulerAngles(Vector3 degrees);
  // Local scale as drawn: x times cos(y angle), y times cos(x angle).
  Vector3 TurnedLocalScale() const;

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  // World scale from the local scales alone (turns left out).
  Vector3 LossyScale() const;
  // World scale as drawn: the product of TurnedLocalScale up the parent chain.
  // Negative components mean mirrored.
  Vector3 TurnedLossyScale() const;
  float RotationZ() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  GameObject& _owner;
  Vector3 _localPosition{};
  Vector3 _localScale{1.f, 1.f, 1.f};
  float _localRotationZ = 0.f;
  float _localRotationX = 0.f;
  float _localRotationY = 0.f;
};

// A node of the scene tree: name, tag, layer, own active flag, ordered
// children and behaviours. Created through GameObject::Create; owned by its
// parent or, for a root, by the engine.
class GameObject final : public Object {
 public:
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  // Runs created/enabled/disabled callbacks of the affected subtree before it
  // returns.
  void SetActive(bool active);

  GameObject* Parent() const { return _parent; }
  GameObject* Root();
  // Keeps the local transform; a null parent makes it a root of the scene.
  // Moved under a destroyed object, it is destroyed with it. Moved out of a
  // subtree being destroyed (before the end of the frame, also from a
  // callback of that destroy) to a live parent or to the root, it lives on:
  // it and its subtree count as live again, handles read them again, and
  // behaviours that were enabled get the disabled callback (their routines
  // were stopped with the destroy) and then the enabled one. An object that
  // was itself the target of Destroy stays destroyed wherever it goes.
  void SetParent(GameObject* parent);
  std::size_t ChildCount() const { return _children.size(); }
  GameObject* Child(std::size_t index) const { return _children.at(index).get(); }
  // Direct path of child names separated by '/', inactive objects included.
  GameObject* FindChild(std::string_view path) const;

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Calls fn(T*) for each component GetComponents would list, in the same
  // order, without building a list (for per-frame walks). `fn` must not add
  // or remove components of this object.
  template <class T, class Fn>
  void ForEachComponent(Fn&& fn) const;
  // Self first, then each parent; active state is not consulted.
  template <class T>
  T* GetComponentInParent() const;
  // Self first, then descendants depth-first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  std::size_t ComponentCount() const { return _components.size(); }

  // Keeps this object's root across scene loads.
  void MarkSurvivesLoads();
  bool SurvivesLoads() const;

  // Scene-wide lookups over live objects, in tree order.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static GameObject* Find(std::string_view name);

 private:
  friend class Engine;
  friend class Behaviour;
  friend void Destroy(Object* target);
  explicit GameObject(std::string name);

  void AttachComponent(std::unique_ptr<Behaviour> component);
  // Brings each behaviour's created/enabled state in line with the flags.
  void RefreshSubtree();
  void MarkSubtreeDestroyed();
  // Brings a subtree destroyed only with an ancestor back (see SetParent).
  void Revive();
  void UnmarkSubtree(std::vector<Behaviour*>& revived);
  void ForEachInSubtree(bool includeInactive, const std::function<void(const GameObject&)>& fn) const;

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _survivesLoads = false;
  // Set while a scene or template is being built: no callbacks run until the
  // whole tree exists.
  bool _underConstruction = false;
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Behaviour>> _components;
  Transform _transform{*this};
};

class RoutineHandle;
class Routine;

// A script attached to a GameObject. Callbacks:
//   OnCreated    once, when its object is first active in the hierarchy
//   OnEnabled    each time it becomes enabled and active in the hierarchy
//   OnDisabled   each time it stops being so (also before destruction)
//   OnStart      once, before its first frame update or fixed step
//   OnUpdate / OnFixedStep / OnLateUpdate   per frame / fixed step / after routines
//   OnDestroyed  when it is released at the end of the frame (if it was created)
//   OnApplicationPause   when the app is paused or resumed
class Behaviour : public Object {
 public:
  ~Behaviour() override;

  GameObject* GetGameObject() const { return _gameObject; }
  Transform& GetTransform() const { return _gameObject->GetTransform(); }
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy (the enabled callback ran).
  bool IsActiveAndEnabled() const { return _enabledState; }

  template <class T>
  T* GetComponent() const {
    return _gameObject->GetComponent<T>();
  }

  // The routine's first step runs before this returns. A routine cannot start
  // on a behaviour that is not active and enabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

 protected:
  Behaviour();

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedStep() {}
  virtual void OnLateUpdate() {}
  virtual void OnDestroyed() {}
  virtual void OnApplicationPause(bool paused) {}

 private:
  friend class GameObject;
  friend class Engine;
  void Refresh();

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _enabledState = false;
  bool _started = false;
  bool _destroyedNotified = false;  // OnDestroyed ran
};

// Destroys an object (with its subtree) or a behaviour. It counts as destroyed
// at once; callbacks run and memory is released at the end of the frame.
void Destroy(Object* target);

// ---- template implementations ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Behaviour, T>, "components derive from engine::Behaviour");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : _components)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : _components)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T, class Fn>
void GameObject::ForEachComponent(Fn&& fn) const {
  for (const auto& c : _components)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) fn(t);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->_parent)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  ForEachInSubtree(includeInactive, [&](const GameObject& o) {
    if (!found) found = o.GetComponent<T>();
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachInSubtree(includeInactive, [&](const GameObject& o) {
    auto part = o.GetComponents<T>();
    out.insert(out.end(), part.begin(), part.end());
  });
  return out;
}

}  // namespace engine
