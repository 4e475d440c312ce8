/*
 * Holds three values of independent types, moved in by the constructor and compared member by
 * member.
 */
#pragma once
#include <utility>

template <class T1, class T2, class T3>
struct Triple {
  Triple(T1 val1, T2 val2, T3 val3) : Item1(std::move(val1)), Item2(std::move(val2)), Item3(std::move(val3)) {}

  friend bool operator==(const Triple&, const Triple&) = default;

  T1 Item1;
  T2 Item2;
  T3 Item3;
};
