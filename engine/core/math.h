/*
 * Plain float aggregates with component-wise arithmetic and no invariants, passed and returned by
 * value.
 */
#pragma once
// Small value types shared by the engine and the game.
namespace engine {

struct Vector2 {
  float x = 0.f;
  float y = 0.f;
  // Compares components exactly, with no tolerance, so results of different calculations may
  // differ by rounding.
  friend bool operator==(const Vector2&, const Vector2&) = default;
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vector3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  friend bool operator==(const Vector3&, const Vector3&) = default;
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

// A default colour is opaque white, unlike the vectors, which start at zero.
struct Color {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
