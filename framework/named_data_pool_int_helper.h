#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>

// One arithmetic step on an int key of the named data pool (CS.NamedDataPoolSvc):
// one read, one write, so every call dispatches the key's "data." signal once,
// also when the value stays the same. The key is not tested: a missing one
// reads 0 (the pool logs it) and the write then creates it as a value of its
// own. Sums wrap at 32 bits like the counters they model; the bounds are
// applied after the wrap, the minimum before the maximum.
class NamedDataPoolIntHelper {
 public:
  // The selected inventory item (an EAssignmentObject value, 0 for none).
  static constexpr std::string_view NS_CURRENT_ITEM = "Game.Player.SelectedItemID";

  static std::int32_t Get(std::string_view ns);
  static void Set(std::string_view ns, std::int32_t i);
  static void Add(std::string_view ns, std::int32_t a);
  static void Add(std::string_view ns, std::int32_t a, std::int32_t min);
  // With min > max the result is max.
  static void Add(std::string_view ns, std::int32_t a, std::int32_t min, std::int32_t max);
  static void Sub(std::string_view ns, std::int32_t a);
  static void AddOne(std::string_view ns) { Add(ns, 1); }
  static void SubOne(std::string_view ns) { Add(ns, -1); }
  static void Zero(std::string_view ns) { Set(ns, 0); }
  static void One(std::string_view ns) { Set(ns, 1); }

  static void RemoveSelectedItem() { Set(NS_CURRENT_ITEM, 0); }
  // item: an EAssignmentObject (or any enumeration), stored by its value.
  template <class E>
  requires std::is_enum_v<E>
  static void SetSelectedItem(E item) { Set(NS_CURRENT_ITEM, static_cast<std::int32_t>(item)); }

  // a + b and a - b modulo 2^32, without signed overflow.
  static constexpr std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  }
  static constexpr std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  }
};
