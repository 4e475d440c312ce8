#pragma once
#include <cmath>

#include "engine/core/math.h"

namespace engine {

// A 2D affine map p' = M p + t, with M = [a c; b d]. The UI composes the
// local transforms of an element and its parents into one of these, so a
// mesh or a hit test maps each point with a few multiplications.
struct Affine2D {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
  float tx = 0.f, ty = 0.f;

  // Translation `position`, then rotation by `degrees` (counter-clockwise),
  // then `scale`: the order Transform applies its local values in.
  static Affine2D FromLocal(Vector2 position, Vector2 scale, float degrees) {
    const float radians = degrees * 3.14159265358979323846f / 180.f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
  }
  static Affine2D Translation(Vector2 t) { return {1.f, 0.f, 0.f, 1.f, t.x, t.y}; }
  static Affine2D Scaling(float s) { return {s, 0.f, 0.f, s, 0.f, 0.f}; }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after `inner`: (this * inner)(p) = this(inner(p)).
  Affine2D operator*(const Affine2D& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  // False (and `out` untouched) when the map squashes the plane (a zero scale).
  bool Inverse(Affine2D& out) const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return false;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    return true;
  }
};

}  // namespace engine
