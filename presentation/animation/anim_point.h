#pragma once

// A 2D point of the animation classes. Held by value: the classes that take
// one read it only when they are constructed, so a copy behaves the same as
// sharing the caller's object.
struct AnimPoint {
  float x = 0.f;
  float y = 0.f;

  AnimPoint() = default;
  AnimPoint(float x, float y) : x(x), y(y) {}

  static AnimPoint Zero() { return {0.f, 0.f}; }
  static AnimPoint One() { return {1.f, 1.f}; }
};
