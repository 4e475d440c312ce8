#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/preprocessor_for_each.h"

// Field tables of saved records.
//
// Every record type that is saved, loaded or reached through the named data
// pool declares its fields once, right after the struct and in the same
// namespace:
//
//   struct Progress {
//     std::int32_t Gems = 0;
//     float Volume = 1.f;
//     std::optional<std::string> Name;       // absent (null) != empty
//     std::shared_ptr<Creature> Child;       // nested record, may be shared
//     std::vector<std::shared_ptr<Step>> Steps;
//     std::optional<std::vector<std::shared_ptr<Step>>> Extra;  // absent (null) != empty
//     EColors Color = EColors::None;         // needs LUMORA_ENUM(EColors, ...)
//   };
//   LUMORA_RECORD_NAMED(Progress, "Lumora.Data.PlayerData.PlayerProgress",
//                       Gems, Volume, Name, Child, Steps, Extra, Color)
//
// The macro goes at namespace scope, in the namespace of the struct (it
// defines two functions found by argument-dependent lookup).
// LUMORA_RECORD(T, fields...) is the same with the full name "T". The fields
// are listed in declaration order; that order is the member order of the JSON
// text. A record is created with std::make_shared<T>(), so the default
// member initialisers are the values a missing JSON member leaves.
//
// Enumerations stored in records declare their value names the same way:
//
//   enum class ECreatureRace : std::int32_t { None, Land, Luft, Wasser };
//   LUMORA_ENUM_NAMED(ECreatureRace, "Lumora.Managers.ECreatureRace", None, Land, Luft, Wasser)
//
// Both macros must follow the type before anything asks whether it is a record
// (IsRecord<T>) or an enumeration with names (IsNamedEnum<T>).
//
// A field named like its own type (the player tree has `StableBox::Creature`,
// `Statistics::Food`, `GameSettings::Audio`) must spell the type qualified,
// or C++ refuses the class: `std::shared_ptr<::Creature> Creature;`.
//
// Field kinds are deduced from the member type:
//   std::int32_t Int32, std::int64_t Int64, std::uint32_t UInt32,
//   std::uint64_t UInt64, float Float, double Double, bool Bool,
//   std::optional<std::string> String (nullable), std::string String (never
//   null; null reads as ""), an enum declared with LUMORA_ENUM Enum,
//   std::vector<V> List (never null; null reads as empty),
//   std::optional<std::vector<V>> List (nullable: a list the system lets be
//   absent), std::map/std::unordered_map<std::string, V> Map,
//   std::shared_ptr<R> with R a record Record.
// V is any of these again (std::vector<bool> excepted). A type that fits none
// of them fails to compile with a message naming the rule.
//
// Reading the tables generically (the named data pool, the serializer):
//
//   const RecordType& type = RecordTypeOf<Progress>();
//   for (const FieldInfo& field : type.Fields()) {
//     field.Name();             // "Gems"
//     field.Kind();             // FieldKind::Int32
//     field.Value().TypeName(); // "int32"; used in "Type not supported: " texts
//     if (auto* gems = field.Get<std::int32_t>(record)) *gems = 5;  // exact type only
//   }
//   const FieldInfo* child = type.FindField("Child");
//   RecordPtr creature = child->GetRecord(record);   // shares the live object
//   child->SetRecord(record, RecordPtr(std::make_shared<Creature>()));
//
// `record` is a pointer to an object of the table's own type (RecordPtr::Get()
// gives one); the table does not check that, the caller must. Everything that
// takes a value type (Get<V>, SetRecord) does check the value's type exactly
// and refuses a mismatch, so a wrong write never lands in foreign memory.
//
// A field's value can be handed to the serializer as it stands:
//   serializer.SerializeValue(field.Value(), field.Address(record));
// (for a Record field that is the std::shared_ptr slot, as SerializeValue wants).

// Tables are built on first use (thread-safe static initialisation) and never
// change afterwards; pointers to RecordType, ValueType and FieldInfo stay valid
// for the whole run, and one C++ type has exactly one of each.

class RecordType;
class EnumType;
class RecordPtr;
struct ValueType;

enum class FieldKind : std::uint8_t {
  Int32,
  Int64,
  UInt32,
  UInt64,
  Float,
  Double,
  Bool,
  String,
  Enum,
  List,
  Map,
  Record,
};

// "Int32", "Float", ... for messages.
std::string_view FieldKindName(FieldKind kind);

// Public fields are saved and loaded by the serializer; the pool sees both.
// Read-only properties (getters) are not fields and never enter a table.
enum class FieldAccess : std::uint8_t { Public, NonPublic };

// ---------------------------------------------------------------------------
// Enumerations

struct EnumValue {
  std::string_view Name;
  std::int64_t Value;
};

class EnumType {
 public:
  using LoadFn = std::int64_t (*)(const void* enumObject);
  using StoreFn = bool (*)(void* enumObject, std::int64_t value);

  EnumType(std::string_view name, std::string_view fullName, std::type_index type,
           std::vector<EnumValue> values, LoadFn load, StoreFn store)
      : _Name(name), _FullName(fullName), _Type(type), _Values(std::move(values)), _Load(load), _Store(store) {}

  std::string_view Name() const { return _Name; }
  std::string_view FullName() const { return _FullName; }
  std::type_index Type() const { return _Type; }
  const std::vector<EnumValue>& Values() const { return _Values; }

  // Exact (case-sensitive) name; nullptr when there is none.
  const EnumValue* FindName(std::string_view name) const;
  // The first declared name of a value; nullptr for a value without a name.
  const EnumValue* FindValue(std::int64_t value) const;

  std::int64_t Load(const void* enumObject) const { return _Load(enumObject); }
  // False (and nothing stored) when the value does not fit the underlying type.
  bool Store(void* enumObject, std::int64_t value) const { return _Store(enumObject, value); }

 private:
  std::string_view _Name;
  std::string_view _FullName;
  std::type_index _Type;
  std::vector<EnumValue> _Values;
  LoadFn _Load;
  StoreFn _Store;
};

template <class E>
concept IsNamedEnum = std::is_enum_v<E> && requires(const E* e) {
  { LumoraEnumTypeOf(e) } -> std::same_as<const EnumType&>;
};

template <IsNamedEnum E>
const EnumType& EnumTypeOf() {
  return LumoraEnumTypeOf(static_cast<const E*>(nullptr));
}

// ---------------------------------------------------------------------------
// Records

template <class T>
concept IsRecord = std::is_class_v<T> && requires(const T* t) {
  { LumoraRecordTypeOf(t) } -> std::same_as<const RecordType&>;
  { LumoraRecordFullName(t) } -> std::convertible_to<std::string_view>;
};

template <IsRecord T>
const RecordType& RecordTypeOf() {
  return LumoraRecordTypeOf(static_cast<const T*>(nullptr));
}

// An owning, type-erased reference to a live record: the object shared with
// everyone else who holds it, and its table. A RecordPtr may carry a type
// with no object (a field that holds none still has a declared type).
class RecordPtr {
 public:
  RecordPtr() = default;
  RecordPtr(std::shared_ptr<void> object, const RecordType* type) : _Object(std::move(object)), _Type(type) {}
  template <IsRecord T>
  RecordPtr(std::shared_ptr<T> object)  // NOLINT: implicit on purpose
      : _Object(std::move(object)), _Type(&RecordTypeOf<T>()) {}

  void* Get() const { return _Object.get(); }
  const RecordType* Type() const { return _Type; }
  const std::shared_ptr<void>& Shared() const { return _Object; }
  explicit operator bool() const { return _Object != nullptr; }

  // The object as a T; nullptr when it is none or of another type.
  template <IsRecord T>
  std::shared_ptr<T> As() const {
    if (_Type != &RecordTypeOf<T>()) return nullptr;
    return std::static_pointer_cast<T>(_Object);
  }

  // Identity: the same object (or both none).
  friend bool operator==(const RecordPtr& a, const RecordPtr& b) { return a._Object == b._Object; }

 private:
  std::shared_ptr<void> _Object;
  const RecordType* _Type = nullptr;
};

// ---------------------------------------------------------------------------
// Value types: what a field (or a list element, or a map value) holds.
// One instance per C++ type (ValueTypeOf<V>()), so two ValueType pointers are
// equal exactly when the C++ types are.

// std::vector<E> or std::optional<std::vector<E>>; elements are
// Element->Size bytes apart from Data(). An absent list has no elements.
struct ListAccess {
  std::size_t (*Size)(const void* list) = nullptr;
  const void* (*Data)(const void* list) = nullptr;
  void (*Clear)(void* list) = nullptr;    // present and empty afterwards
  void* (*Append)(void* list) = nullptr;  // appends a default element, gives its address
  bool (*IsAbsent)(const void* list) = nullptr;  // always false for a std::vector
  void (*SetAbsent)(void* list) = nullptr;       // a std::vector is only emptied
};

// std::map / std::unordered_map with std::string keys.
struct MapAccess {
  using Visitor = void (*)(void* context, const std::string& key, const void* value);
  std::size_t (*Size)(const void* map) = nullptr;
  void (*ForEach)(const void* map, void* context, Visitor visit) = nullptr;  // in the map's order
  void (*Clear)(void* map) = nullptr;
  void* (*Slot)(void* map, std::string_view key) = nullptr;  // the value under key, reset to default
};

// std::shared_ptr<R>, the slot of a nested record.
struct RecordSlotAccess {
  void* (*Get)(const void* slot) = nullptr;                   // the raw object or nullptr
  std::shared_ptr<void> (*Share)(const void* slot) = nullptr;  // the object, shared
  void (*Assign)(void* slot, std::shared_ptr<void> object) = nullptr;  // object must be an R (or none)
  void* (*Create)(void* slot) = nullptr;                      // puts a new std::make_shared<R>() there
  void (*Reset)(void* slot) = nullptr;
};

struct ValueType {
  FieldKind Kind = FieldKind::Int32;
  std::type_index Type = typeid(void);  // the C++ type itself, e.g. std::shared_ptr<Creature>
  std::size_t Size = 0;                 // sizeof the C++ type
  // Null is a value of its own, apart from empty: std::optional<std::string>,
  // std::optional<std::vector<E>> and records (none). A std::string, a
  // std::vector or a map reads null as empty.
  bool Nullable = false;
  const EnumType* Enum = nullptr;        // Enum
  const ValueType* Element = nullptr;    // List, Map: the element / value type
  const RecordType& (*RecordFn)() = nullptr;  // Record: the nested record's table
  std::string_view (*RecordNameFn)() = nullptr;
  ListAccess List;
  MapAccess Map;
  RecordSlotAccess RecordSlot;

  // The nested record's table (Record kind only).
  const RecordType& ChildRecord() const { return RecordFn(); }
  // "int32", "float", "string", "bool", the enum's or record's full name,
  // "list<...>", "map<string,...>".
  std::string TypeName() const;

  template <class V>
  bool Is() const;
};

namespace record_detail {

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};

template <class V>
struct IsOptionalVector : std::false_type {};
template <class E, class A>
struct IsOptionalVector<std::optional<std::vector<E, A>>> : std::true_type {
  using List = std::vector<E, A>;
};

template <class V>
struct IsStringMap : std::false_type {};
template <class E, class C, class A>
struct IsStringMap<std::map<std::string, E, C, A>> : std::true_type {
  using Element = E;
};
template <class E, class H, class Q, class A>
struct IsStringMap<std::unordered_map<std::string, E, H, Q, A>> : std::true_type {
  using Element = E;
};

template <class V>
struct IsSharedRecord : std::false_type {};
template <IsRecord R>
struct IsSharedRecord<std::shared_ptr<R>> : std::true_type {
  using Record = R;
};

template <class V>
ValueType MakeValueType();

}  // namespace record_detail

template <class V>
const ValueType& ValueTypeOf() {
  static const ValueType type = record_detail::MakeValueType<std::remove_cv_t<V>>();
  return type;
}

template <class V>
bool ValueType::Is() const {
  return this == &ValueTypeOf<std::remove_cv_t<V>>();
}

// ---------------------------------------------------------------------------
// Fields and tables

class FieldInfo {
 public:
  FieldInfo(std::string_view name, FieldAccess access, std::size_t offset, const ValueType* value);

  std::string_view Name() const { return _Name; }
  FieldKind Kind() const { return _Value->Kind; }
  FieldAccess Access() const { return _Access; }
  bool IsPublic() const { return _Access == FieldAccess::Public; }
  const ValueType& Value() const { return *_Value; }
  std::size_t Offset() const { return _Offset; }
  // The nested record's table for a Record field, else nullptr.
  const RecordType* ChildType() const { return Kind() == FieldKind::Record ? &_Value->ChildRecord() : nullptr; }

  void* Address(void* record) const { return static_cast<char*>(record) + _Offset; }
  const void* Address(const void* record) const { return static_cast<const char*>(record) + _Offset; }

  // The member itself when its C++ type is exactly V, else nullptr.
  template <class V>
  V* Get(void* record) const {
    return _Value->Is<V>() ? static_cast<V*>(Address(record)) : nullptr;
  }
  template <class V>
  const V* Get(const void* record) const {
    return _Value->Is<V>() ? static_cast<const V*>(Address(record)) : nullptr;
  }

  // Record fields: the nested record (shared, with the field's declared type
  // also when it holds none). Other kinds give an empty RecordPtr.
  RecordPtr GetRecord(const void* record) const;
  // Record fields: replaces the nested record (none clears it). False, and
  // nothing written, for another kind or a child of another record type.
  bool SetRecord(void* record, const RecordPtr& child) const;

  // ",\"Name\":" as the JSON writer emits it (drop the comma for the first
  // member). Zero bytes follow it up to a multiple of 16, so the writer may
  // copy it in whole 16-byte blocks.
  std::string_view JsonKey() const { return {_JsonKey.data(), _JsonKeyLength}; }

 private:
  std::string_view _Name;
  FieldAccess _Access;
  std::size_t _Offset;
  const ValueType* _Value;
  std::vector<char> _JsonKey;
  std::size_t _JsonKeyLength = 0;
};

class RecordType {
 public:
  std::string_view Name() const { return _Name; }
  std::string_view FullName() const { return _FullName; }
  std::type_index Type() const { return _Type; }
  // Declaration order.
  const std::vector<FieldInfo>& Fields() const { return _Fields; }

  // The field of that exact (case-sensitive) name, or nullptr.
  const FieldInfo* FindField(std::string_view name) const;
  // The same, trying Fields()[hint] first and leaving hint just past the field
  // found: members that arrive in declaration order are found at once.
  const FieldInfo* FindField(std::string_view name, std::size_t& hint) const;

  // A new default record (std::make_shared<T>()).
  RecordPtr Create() const { return RecordPtr(_Create(), this); }

 private:
  template <class T>
  friend class RecordTypeBuilder;
  RecordType(std::string_view name, std::string_view fullName, std::type_index type)
      : _Name(name), _FullName(fullName), _Type(type) {}

  std::string_view _Name;
  std::string_view _FullName;
  std::type_index _Type;
  std::vector<FieldInfo> _Fields;
  std::shared_ptr<void> (*_Create)() = nullptr;
};

// Builds a table. LUMORA_RECORD uses it; write one by hand when a record needs
// something the macro does not give (non-public fields):
//
//   inline const RecordType& LumoraRecordTypeOf(const Step*) {
//     static const RecordType type = RecordTypeBuilder<Step>("Step", "Lumora.Data.Step")
//         .Field("Data", &Step::Data)
//         .Field("_Trigger", &Step::_Trigger, FieldAccess::NonPublic)
//         .Build();
//     return type;
//   }
//   constexpr std::string_view LumoraRecordFullName(const Step*) { return "Lumora.Data.Step"; }
template <class T>
class RecordTypeBuilder {
 public:
  RecordTypeBuilder(std::string_view name, std::string_view fullName) : _Type(name, fullName, typeid(T)) {
    _Type._Create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  }

  template <class V>
  RecordTypeBuilder& Field(std::string_view name, V T::*member, FieldAccess access = FieldAccess::Public) {
    const auto* base = reinterpret_cast<const char*>(&_Sample);
    const auto* at = reinterpret_cast<const char*>(&(_Sample.*member));
    _Type._Fields.emplace_back(name, access, static_cast<std::size_t>(at - base), &ValueTypeOf<V>());
    return *this;
  }

  RecordType Build() { return std::move(_Type); }

 private:
  RecordType _Type;
  T _Sample{};  // measures member offsets
};

#define LUMORA_PP_RECORD_FIELD(T, field) .Field(#field, &T::field)

#define LUMORA_RECORD_NAMED(T, fullName, ...)                                                       \
  [[maybe_unused]] constexpr std::string_view LumoraRecordFullName(const T*) { return fullName; } \
  [[maybe_unused]] inline const ::RecordType& LumoraRecordTypeOf(const T*) {                      \
    static const ::RecordType type =                                                              \
        ::RecordTypeBuilder<T>(#T, fullName) LUMORA_FOR_EACH(LUMORA_PP_RECORD_FIELD, T, __VA_ARGS__).Build(); \
    return type;                                                                                  \
  }

#define LUMORA_RECORD(T, ...) LUMORA_RECORD_NAMED(T, #T, __VA_ARGS__)

#define LUMORA_PP_ENUM_VALUE(E, value) ::EnumValue{#value, static_cast<std::int64_t>(E::value)},

#define LUMORA_ENUM_NAMED(E, fullName, ...)                                                          \
  [[maybe_unused]] inline const ::EnumType& LumoraEnumTypeOf(const E*) {                             \
    static const ::EnumType type =                                                                   \
        ::record_detail::MakeEnumType<E>(#E, fullName, {LUMORA_FOR_EACH(LUMORA_PP_ENUM_VALUE, E, __VA_ARGS__)}); \
    return type;                                                                                     \
  }

#define LUMORA_ENUM(E, ...) LUMORA_ENUM_NAMED(E, #E, __VA_ARGS__)

// ---------------------------------------------------------------------------
// Implementation

namespace record_detail {

template <class E>
EnumType MakeEnumType(std::string_view name, std::string_view fullName, std::vector<EnumValue> values) {
  using U = std::underlying_type_t<E>;
  return EnumType(
      name, fullName, typeid(E), std::move(values),
      [](const void* e) { return static_cast<std::int64_t>(static_cast<U>(*static_cast<const E*>(e))); },
      [](void* e, std::int64_t value) {
        if (!std::in_range<U>(value)) return false;
        *static_cast<E*>(e) = static_cast<E>(static_cast<U>(value));
        return true;
      });
}

template <class V>
ValueType Leaf(FieldKind kind, bool nullable = false) {
  ValueType type;
  type.Kind = kind;
  type.Type = typeid(V);
  type.Size = sizeof(V);
  type.Nullable = nullable;
  return type;
}

template <class V>
ValueType MakeValueType() {
  if constexpr (std::is_same_v<V, std::int32_t>) {
    return Leaf<V>(FieldKind::Int32);
  } else if constexpr (std::is_same_v<V, std::int64_t>) {
    return Leaf<V>(FieldKind::Int64);
  } else if constexpr (std::is_same_v<V, std::uint32_t>) {
    return Leaf<V>(FieldKind::UInt32);
  } else if constexpr (std::is_same_v<V, std::uint64_t>) {
    return Leaf<V>(FieldKind::UInt64);
  } else if constexpr (std::is_same_v<V, float>) {
    return Leaf<V>(FieldKind::Float);
  } else if constexpr (std::is_same_v<V, double>) {
    return Leaf<V>(FieldKind::Double);
  } else if constexpr (std::is_same_v<V, bool>) {
    return Leaf<V>(FieldKind::Bool);
  } else if constexpr (std::is_same_v<V, std::string>) {
    return Leaf<V>(FieldKind::String);
  } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
    return Leaf<V>(FieldKind::String, true);
  } else if constexpr (std::is_enum_v<V>) {
    static_assert(IsNamedEnum<V>, "an enumeration in a record needs LUMORA_ENUM(...) after its declaration");
    ValueType type = Leaf<V>(FieldKind::Enum);
    type.Enum = &EnumTypeOf<V>();
    return type;
  } else if constexpr (IsVector<V>::value) {
    using E = typename IsVector<V>::Element;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements; use std::vector<std::int32_t>");
    ValueType type = Leaf<V>(FieldKind::List);
    type.Element = &ValueTypeOf<E>();
    type.List.Size = [](const void* l) { return static_cast<const V*>(l)->size(); };
    type.List.Data = [](const void* l) { return static_cast<const void*>(static_cast<const V*>(l)->data()); };
    type.List.Clear = [](void* l) { static_cast<V*>(l)->clear(); };
    type.List.Append = [](void* l) { return static_cast<void*>(&static_cast<V*>(l)->emplace_back()); };
    type.List.IsAbsent = [](const void*) { return false; };
    type.List.SetAbsent = [](void* l) { static_cast<V*>(l)->clear(); };
    return type;
  } else if constexpr (IsOptionalVector<V>::value) {
    using L = typename IsOptionalVector<V>::List;
    using E = typename L::value_type;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements; use std::vector<std::int32_t>");
    ValueType type = Leaf<V>(FieldKind::List, true);
    type.Element = &ValueTypeOf<E>();
    type.List.Size = [](const void* l) {
      const V& list = *static_cast<const V*>(l);
      return list ? list->size() : std::size_t{0};
    };
    type.List.Data = [](const void* l) {
      const V& list = *static_cast<const V*>(l);
      return list ? static_cast<const void*>(list->data()) : nullptr;
    };
    type.List.Clear = [](void* l) {
      V& list = *static_cast<V*>(l);
      if (list) {
        list->clear();
      } else {
        list.emplace();
      }
    };
    type.List.Append = [](void* l) {
      V& list = *static_cast<V*>(l);
      if (!list) list.emplace();
      return static_cast<void*>(&list->emplace_back());
    };
    type.List.IsAbsent = [](const void* l) { return !static_cast<const V*>(l)->has_value(); };
    type.List.SetAbsent = [](void* l) { static_cast<V*>(l)->reset(); };
    return type;
  } else if constexpr (IsStringMap<V>::value) {
    using E = typename IsStringMap<V>::Element;
    ValueType type = Leaf<V>(FieldKind::Map);
    type.Element = &ValueTypeOf<E>();
    type.Map.Size = [](const void* m) { return static_cast<const V*>(m)->size(); };
    type.Map.ForEach = [](const void* m, void* context, MapAccess::Visitor visit) {
      for (const auto& [key, value] : *static_cast<const V*>(m)) visit(context, key, &value);
    };
    type.Map.Clear = [](void* m) { static_cast<V*>(m)->clear(); };
    type.Map.Slot = [](void* m, std::string_view key) {
      auto [it, inserted] = static_cast<V*>(m)->try_emplace(std::string(key));
      if (!inserted) it->second = E{};
      return static_cast<void*>(&it->second);
    };
    return type;
  } else if constexpr (IsSharedRecord<V>::value) {
    using R = typename IsSharedRecord<V>::Record;
    ValueType type = Leaf<V>(FieldKind::Record, true);
    type.RecordFn = &RecordTypeOf<R>;
    type.RecordNameFn = [] { return std::string_view(LumoraRecordFullName(static_cast<const R*>(nullptr))); };
    type.RecordSlot.Get = [](const void* s) { return static_cast<void*>(static_cast<const V*>(s)->get()); };
    type.RecordSlot.Share = [](const void* s) { return std::shared_ptr<void>(*static_cast<const V*>(s)); };
    type.RecordSlot.Assign = [](void* s, std::shared_ptr<void> object) {
      *static_cast<V*>(s) = std::static_pointer_cast<R>(std::move(object));
    };
    type.RecordSlot.Create = [](void* s) {
      V& slot = *static_cast<V*>(s);
      slot = std::make_shared<R>();
      return static_cast<void*>(slot.get());
    };
    type.RecordSlot.Reset = [](void* s) { static_cast<V*>(s)->reset(); };
    return type;
  } else {
    static_assert(kAlwaysFalse<V>,
                  "record fields are int32/int64/uint32/uint64, float, double, bool, std::string, "
                  "std::optional<std::string>, a LUMORA_ENUM enumeration, std::vector or "
                  "std::optional<std::vector>, a map with std::string keys, or std::shared_ptr to a "
                  "LUMORA_RECORD record");
    return {};
  }
}

}  // namespace record_detail
