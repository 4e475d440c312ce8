#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

// A parameterless signal handler with an identity: its owner and its function.
// Two callbacks are equal when both match, so attach and detach find the same
// entry again, and two handlers of one object stay two callbacks. A behaviour
// owner counts with its handle (slot and generation), not only its address:
// a behaviour made where a destroyed one lived is another owner.
//
// Bound member functions and free functions live in a fixed buffer behind a
// trampoline, so binding allocates nothing; only Make keeps a shared
// std::function.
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

  // What running the callback needs, as a flat value: it stays valid while
  // the callback's storage moves (a growing queue), as long as some copy of
  // the callback lives.
  class Call {
   public:
    void operator()() const { _invoke(_owner, _data); }

   private:
    friend class Callback;
    void (*_invoke)(void* owner, const void* data);
    void* _owner;
    alignas(void*) unsigned char _data[2 * sizeof(void*)];
  };
  Call Prepare() const {
    Call call;
    call._invoke = _invoke;
    call._owner = _owner;
    if (_kind == Kind::Custom) {
      const void* fn = _function.get();
      std::memcpy(call._data, &fn, sizeof(fn));
    } else {
      std::memcpy(call._data, _key, kKeySize);
    }
    return call;
  }

  // Runs the function; the owner test is separate (OwnerAllowsRun).
  void Invoke() const { Prepare()(); }
  void operator()() const { Invoke(); }

  // False for a behaviour owner that was destroyed or whose object's own
  // active flag is off; true for every other owner.
  bool OwnerAllowsRun() const {
    if (!_hasBehaviour) return true;
    engine::Behaviour* b = _behaviour.Get();
    return b && b->GetGameObject()->ActiveSelf();
  }
  bool HasBehaviourOwner() const { return _hasBehaviour; }
  const void* Owner() const { return _owner; }
  explicit operator bool() const { return _invoke != nullptr; }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a._owner == b._owner && std::memcmp(a._key, b._key, kKeySize) == 0 && a._kind == b._kind &&
           a._hasBehaviour == b._hasBehaviour && a._behaviour.SameTarget(b._behaviour);
  }

  // Consistent with == (owners at one address share a hash); mixed so that
  // the low bits are usable as a bucket.
  std::size_t Hash() const {
    std::uint64_t words[kKeySize / sizeof(std::uint64_t)];
    std::memcpy(words, _key, kKeySize);
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(_owner) ^ static_cast<std::uint64_t>(_kind);
    for (std::uint64_t w : words) h = Mix(h ^ w);
    return static_cast<std::size_t>(h);
  }

 private:
  enum class Kind : std::uint8_t { None, Member, Free, Custom };
  // Large enough for a member-function pointer (two words in this ABI).
  static constexpr std::size_t kKeySize = 2 * sizeof(void*);
  using Trampoline = void (*)(void* owner, const void* data);

  template <class T, class U, class Fn>
  static Callback BindMember(T* owner, Fn fn) {
    static_assert(sizeof(Fn) <= kKeySize, "member-function pointer does not fit the key");
    Callback c;
    c._kind = Kind::Member;
    c._owner = const_cast<void*>(static_cast<const void*>(static_cast<const U*>(owner)));
    std::memcpy(c._key, &fn, sizeof(Fn));
    c._invoke = &CallMember<U, Fn>;
    if constexpr (std::is_base_of_v<engine::Behaviour, T>) c.HoldBehaviour(const_cast<std::remove_const_t<T>*>(owner));
    return c;
  }

  static std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }

  void HoldBehaviour(engine::Behaviour* owner) {
    _hasBehaviour = true;
    // Also for an owner already destroyed (detaching on its way out): it
    // must meet the entry it attached while alive.
    _behaviour = engine::Handle<engine::Behaviour>::Identity(owner);
  }

  template <class U, class Fn>
  static void CallMember(void* owner, const void* key) {
    Fn fn;
    std::memcpy(&fn, key, sizeof(Fn));
    (static_cast<U*>(owner)->*fn)();
  }
  static void CallFree(void*, const void* key) {
    void (*fn)();
    std::memcpy(&fn, key, sizeof(fn));
    fn();
  }
  static void CallFunction(void*, const void* data) {
    const std::function<void()>* fn;
    std::memcpy(&fn, data, sizeof(fn));
    if (*fn) (*fn)();
  }

  Trampoline _invoke = nullptr;
  void* _owner = nullptr;
  alignas(void*) unsigned char _key[kKeySize] = {};
  engine::Handle<engine::Behaviour> _behaviour;
  Kind _kind = Kind::None;
  bool _hasBehaviour = false;
  std::shared_ptr<const std::function<void()>> _function;
};
