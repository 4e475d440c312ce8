#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/object.h"

// A parameterless signal handler with an identity: its owner and its function.
// Two callbacks are equal when both match, so attach and detach find the same
// entry again, and two handlers of one object stay two callbacks.
//
// Bound member functions and free functions live in a fixed buffer behind a
// trampoline, so binding allocates nothing and copying is a flat copy; only
// Make keeps a shared std::function.
//
// A behaviour owner is held by handle: the callback runs only while the
// behaviour exists and its object's own active flag is set.
class Callback {
 public:
  Callback() = default;

  // Identity: the owner (as the class that declares fn) and fn. Attach and
  // detach must bind the same way to meet.
  template <class T, class U>
    requires(std::is_base_of_v<U, T> && !std::is_const_v<T>)
  static Callback Bind(T* owner, void (U::*fn)()) {
    return BindMember<T, U, void (U::*)()>(owner, fn);
  }
  template <class T, class U>
    requires std::is_base_of_v<U, T>
  static Callback Bind(T* owner, void (U::*fn)() const) {
    return BindMember<T, U, void (U::*)() const>(owner, fn);
  }

  // No owner; identity is the function.
  static Callback Free(void (*fn)()) {
    Callback c;
    c._kind = Kind::Free;
    c._invoke = &CallFree;
    static_assert(sizeof(fn) <= kKeySize);
    std::memcpy(c._key, &fn, sizeof(fn));
    return c;
  }

  // Any callable under an explicit identity (owner, key): for lambdas and
  // adapters that cannot be named by a member pointer.
  static Callback Make(const void* owner, std::uintptr_t key, std::function<void()> fn) {
    Callback c;
    c._kind = Kind::Custom;
    c._owner = const_cast<void*>(owner);
    std::memcpy(c._key, &key, sizeof(key));
    c._function = std::make_shared<const std::function<void()>>(std::move(fn));
    c._invoke = &CallFunction;
    return c;
  }
  // Same, with the owner test of a behaviour.
  template <class T>
    requires std::is_base_of_v<engine::Behaviour, T>
  static Callback Make(const T* owner, std::uintptr_t key, std::function<void()> fn) {
    Callback c = Make(static_cast<const void*>(owner), key, std::move(fn));
    c.HoldBehaviour(const_cast<T*>(owner));
    return c;
  }

  // Runs the function; the owner test is separate (OwnerAllowsRun).
  void Invoke() const { _invoke(*this); }
  void operator()() const { Invoke(); }

  // False for a behaviour owner that was destroyed or whose object's own
  // active flag is off; true for every other owner.
  bool OwnerAllowsRun() const {
    if (!_hasBehaviour) return true;
    engine::Behaviour* b = _behaviour.Get();
    return b && b->GetGameObject()->ActiveSelf();
  }
  // A behaviour owner that no longer exists (the callback can never run).
  bool OwnerGone() const { return _hasBehaviour && !_behaviour; }
  bool HasBehaviourOwner() const { return _hasBehaviour; }
  const void* Owner() const { return _owner; }
  explicit operator bool() const { return _invoke != nullptr; }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a._kind == b._kind && a._owner == b._owner && std::memcmp(a._key, b._key, kKeySize) == 0;
  }

  std::size_t Hash() const {
    std::uintptr_t words[kKeySize / sizeof(std::uintptr_t)];
    std::memcpy(words, _key, kKeySize);
    std::size_t h = reinterpret_cast<std::uintptr_t>(_owner) * 0x9E3779B97F4A7C15ull;
    for (std::uintptr_t w : words) h = (h ^ w) * 0x100000001B3ull;
    return h ^ static_cast<std::size_t>(_kind);
  }

 private:
  enum class Kind : std::uint8_t { None, Member, Free, Custom };
  // Large enough for a member-function pointer (two words in this ABI).
  static constexpr std::size_t kKeySize = 2 * sizeof(void*);
  using Trampoline = void (*)(const Callback&);

  template <class T, class U, class Fn>
  static Callback BindMember(T* owner, Fn fn) {
    static_assert(sizeof(Fn) <= kKeySize, "member-function pointer does not fit the key");
    Callback c;
    c._kind = Kind::Member;
    c._owner = const_cast<void*>(static_cast<const void*>(static_cast<const U*>(owner)));
    std::memcpy(c._key, &fn, sizeof(Fn));
    c._invoke = &CallMember<U, Fn>;
    if constexpr (std::is_base_of_v<engine::Behaviour, T>) c.HoldBehaviour(owner);
    return c;
  }

  void HoldBehaviour(engine::Behaviour* owner) {
    _hasBehaviour = true;
    _behaviour = engine::Handle<engine::Behaviour>(owner);
  }

  template <class U, class Fn>
  static void CallMember(const Callback& c) {
    Fn fn;
    std::memcpy(&fn, c._key, sizeof(Fn));
    (static_cast<U*>(c._owner)->*fn)();
  }
  static void CallFree(const Callback& c) {
    void (*fn)();
    std::memcpy(&fn, c._key, sizeof(fn));
    fn();
  }
  static void CallFunction(const Callback& c) {
    if (*c._function) (*c._function)();
  }

  Trampoline _invoke = nullptr;
  void* _owner = nullptr;
  alignas(void*) unsigned char _key[kKeySize] = {};
  engine::Handle<engine::Behaviour> _behaviour;
  Kind _kind = Kind::None;
  bool _hasBehaviour = false;
  std::shared_ptr<const std::function<void()>> _function;
};
