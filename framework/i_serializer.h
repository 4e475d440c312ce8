#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/record.h"

// Turns record trees into text and back, driven by the field tables of
// framework/record.h. Failures are logged and answered with the empty string
// or none; nothing is thrown to the caller.
//
//   std::string text = ser.Serialize(player);                 // const Player&
//   std::shared_ptr<Player> back = ser.Deserialize<Player>(text);
//   auto courses = ser.Deserialize<std::vector<std::shared_ptr<Course>>>(text);  // std::optional
//   auto table = ser.Deserialize<std::map<std::string, std::string>>(text);      // std::optional
//
// Any value type the tables know (record, list, map, string, number, ...) can
// be the top-level T. A record comes back as std::shared_ptr<T>, anything else
// as std::optional<T>; none means the text was unusable (logged) or null.
class ISerializer {
 public:
  virtual ~ISerializer() = default;

  // The type-erased core the templates below call. `value` points at an object
  // of `type` (for a record: at a std::shared_ptr<R>).
  virtual std::string SerializeValue(const ValueType& type, const void* value) = 0;
  // Reads `text` into `value`. False when the text is unusable (the error is
  // logged and `value` is left in an unspecified but valid state) and when it
  // is null at the top (no message).
  virtual bool DeserializeValue(const ValueType& type, void* value, std::string_view text) = 0;

  template <class T>
  std::string Serialize(const T& o) {
    if constexpr (IsRecord<T>) {
      // Non-owning alias: the top record is written like any nested one.
      std::shared_ptr<T> alias(std::shared_ptr<T>(), const_cast<T*>(&o));
      return SerializeValue(ValueTypeOf<std::shared_ptr<T>>(), &alias);
    } else {
      return SerializeValue(ValueTypeOf<T>(), &o);
    }
  }

  template <class T>
  using Result = std::conditional_t<IsRecord<T>, std::shared_ptr<T>, std::optional<T>>;

  template <class T>
  Result<T> Deserialize(std::string_view s) {
    if constexpr (IsRecord<T>) {
      std::shared_ptr<T> out;
      if (!DeserializeValue(ValueTypeOf<std::shared_ptr<T>>(), &out, s)) return nullptr;
      return out;
    } else {
      static_assert(!record_detail::IsSharedRecord<T>::value, "ask for Deserialize<Record>, which gives a std::shared_ptr");
      T out{};
      if (!DeserializeValue(ValueTypeOf<T>(), &out, s)) return std::nullopt;
      return out;
    }
  }
};
