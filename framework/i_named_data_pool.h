#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "framework/record.h"

// One value as the pool takes and gives it: its declared type and content.
//
// Types are the field tables' own ValueType instances, in one form per kind:
// ValueTypeOf<std::int32_t>(), ValueTypeOf<float>(), ValueTypeOf<std::string>()
// (also for std::optional<std::string>: a string is a string, absent or not)
// and ValueTypeOf<std::shared_ptr<R>>() for a record R. None (nullptr) is the
// type of a pure container.
struct NDPValue {
  const ValueType* Type = nullptr;
  // Record: the live object (nullptr for none), with Type naming its table.
  std::variant<std::monostate, std::int32_t, float, std::optional<std::string>, std::shared_ptr<void>> Data;
};

namespace ndp_detail {

template <class T>
struct Traits {
  static_assert(record_detail::kAlwaysFalse<T>,
                "the pool holds std::int32_t, float, std::string, std::optional<std::string>, "
                "records (as std::shared_ptr<R>) and RecordPtr (read only)");
};

template <>
struct Traits<std::int32_t> {
  using Param = std::int32_t;
  using Result = std::int32_t;
  static const ValueType* Type() { return &ValueTypeOf<std::int32_t>(); }
  static NDPValue Wrap(Param v) { return {Type(), v}; }
  static Result Unwrap(NDPValue&& v) {
    auto* i = std::get_if<std::int32_t>(&v.Data);
    return i ? *i : 0;
  }
};

template <>
struct Traits<float> {
  using Param = float;
  using Result = float;
  static const ValueType* Type() { return &ValueTypeOf<float>(); }
  static NDPValue Wrap(Param v) { return {Type(), v}; }
  static Result Unwrap(NDPValue&& v) {
    auto* f = std::get_if<float>(&v.Data);
    return f ? *f : 0.f;
  }
};

// Absent strings, and keys holding none, read as "".
template <>
struct Traits<std::string> {
  using Param = std::string;
  using Result = std::string;
  static const ValueType* Type() { return &ValueTypeOf<std::string>(); }
  static NDPValue Wrap(const Param& v) { return {Type(), std::optional<std::string>(v)}; }
  static Result Unwrap(NDPValue&& v) {
    auto* s = std::get_if<std::optional<std::string>>(&v.Data);
    return s && *s ? std::move(**s) : std::string();
  }
};

// The same key as std::string; none stays none.
template <>
struct Traits<std::optional<std::string>> {
  using Param = std::optional<std::string>;
  using Result = std::optional<std::string>;
  static const ValueType* Type() { return Traits<std::string>::Type(); }
  static NDPValue Wrap(const Param& v) { return {Type(), v}; }
  static Result Unwrap(NDPValue&& v) {
    auto* s = std::get_if<std::optional<std::string>>(&v.Data);
    return s ? std::move(*s) : std::nullopt;
  }
};

template <IsRecord R>
struct RecordTraits {
  using Param = std::shared_ptr<R>;
  using Result = std::shared_ptr<R>;
  static const ValueType* Type() { return &ValueTypeOf<std::shared_ptr<R>>(); }
  static NDPValue Wrap(const Param& v) { return {Type(), std::shared_ptr<void>(v)}; }
  static Result Unwrap(NDPValue&& v) {
    auto* o = std::get_if<std::shared_ptr<void>>(&v.Data);
    if (!o || v.Type != Type()) return nullptr;
    return std::static_pointer_cast<R>(std::move(*o));
  }
};

template <IsRecord R>
struct Traits<R> : RecordTraits<R> {};
template <IsRecord R>
struct Traits<std::shared_ptr<R>> : RecordTraits<R> {};

// Any record, type-erased; read only (a write needs the static type).
template <>
struct Traits<RecordPtr> {
  using Result = RecordPtr;
  static const ValueType* Type() { return nullptr; }
  static Result Unwrap(NDPValue&& v) {
    auto* o = std::get_if<std::shared_ptr<void>>(&v.Data);
    if (!o || !v.Type || v.Type->Kind != FieldKind::Record) return {};
    return RecordPtr(std::move(*o), &v.Type->ChildRecord());
  }
};

}  // namespace ndp_detail

// The live player record (and any other value) by dotted key. Writing key K
// dispatches "data." + K through the signal service. Main thread only.
//
//   pool.Set<Player>(player, "Game.Player");        // installs the record tree
//   pool.Set<int>(5, "Game.Player.Progress.Gems");  // writes the field in place
//   int gems = pool.Get<int>("Game.Player.Progress.Gems");
//   std::shared_ptr<Creature> c = pool.Get<Creature>("Game.Player.Stable.Box3.Creature");
class INamedDataPool {
 public:
  virtual ~INamedDataPool() = default;

  // The type-erased core of Set and Get. `type` null: whatever the key holds.
  virtual void SetValue(NDPValue value, std::string_view key) = 0;
  virtual NDPValue GetValue(const ValueType* type, std::string_view key) = 0;
  // True when every segment of the key leads to a node; never logs.
  virtual bool Exists(std::string_view key) = 0;
  // The declared type at the key (see NDPValue); none for a container or a
  // missing key. Never logs.
  virtual const ValueType* GetType(std::string_view key) = 0;

  // T: std::int32_t, float, std::string, std::optional<std::string>, a record
  // R or std::shared_ptr<R> (both take and give std::shared_ptr<R>).
  template <class T>
  void Set(const typename ndp_detail::Traits<T>::Param& value, std::string_view key) {
    SetValue(ndp_detail::Traits<T>::Wrap(value), key);
  }
  // T's default (0, 0.0, "" or none) when the key holds nothing of type T.
  template <class T>
  typename ndp_detail::Traits<T>::Result Get(std::string_view key) {
    return ndp_detail::Traits<T>::Unwrap(GetValue(ndp_detail::Traits<T>::Type(), key));
  }

  // What GetType answers for a key of type T.
  template <class T>
  static const ValueType* TypeOf() {
    return ndp_detail::Traits<T>::Type();
  }
};
