/*
 * Groups four values of independent types; arguments are taken by value and moved in, and equality
 * compares all four.
 */
#pragma once
#include <utility>

template <class T1, class T2, class T3, class T4>
struct Quadruple {
  Quadruple(T1 val1, T2 val2, T3 val3, T4 val4)
      : Item1(std::move(val1)), Item2(std::move(val2)), Item3(std::move(val3)), Item4(std::move(val4)) {}

  friend bool operator==(const Quadruple&, const Quadruple&) = default;

  T1 Item1;
  T2 Item2;
  T3 Item3;
  T4 Item4;
};
