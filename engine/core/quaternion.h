#pragma once
#include <cmath>
#include <numbers>

#include "engine/core/math.h"

namespace engine {

// A rotation as a quaternion (x, y, z, w), for code that steers a turn by
// its quaternion components. Transforms keep Euler angles in degrees; the
// angles are applied z first, then x, then y (the same turn as
// Euler(x, y, z) below).
struct Quaternion {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  float w = 1.f;

  friend Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }

  // Scaled to unit length; the identity for a zero (or not finite) one.
  Quaternion Normalized() const {
    const double n = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                               static_cast<double>(z) * z + static_cast<double>(w) * w);
    if (!(n > 1e-12) || !std::isfinite(n)) return {};
    return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
            static_cast<float>(w / n)};
  }

  // The turn of Euler angles in degrees: about z, then x, then y.
  static Quaternion Euler(Vector3 degrees) {
    constexpr double kHalf = std::numbers::pi / 360.0;
    const double ax = degrees.x * kHalf, ay = degrees.y * kHalf, az = degrees.z * kHalf;
    const Quaternion qx{static_cast<float>(std::sin(ax)), 0.f, 0.f, static_cast<float>(std::cos(ax))};
    const Quaternion qy{0.f, static_cast<float>(std::sin(ay)), 0.f, static_cast<float>(std::cos(ay))};
    const Quaternion qz{0.f, 0.f, static_cast<float>(std::sin(az)), static_cast<float>(std::cos(az))};
    return qy * qx * qz;
  }

  // Euler angles in degrees (x in [-90, 90], y and z in (-180, 180]) of the
  // normalised turn; Euler(EulerAngles()) is the same turn.
  Vector3 EulerAngles() const {
    const Quaternion q = Normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    constexpr double kDeg = 180.0 / std::numbers::pi;
    // The cosine of the x turn from the other column: better conditioned
    // near a quarter turn than an arc sine.
    const double cx = std::hypot(m02, m22);
    const double ax = std::atan2(-m12, cx);
    double ay = 0.0, az = 0.0;
    if (cx > 1e-6) {
      ay = std::atan2(m02, m22);
      az = std::atan2(m10, m11);
    } else {
      // Looking straight along y: only the sum of the y and z turns is
      // defined; it is all given to y.
      ay = std::atan2(-m20, m00);
    }
    return {static_cast<float>(ax * kDeg), static_cast<float>(ay * kDeg), static_cast<float>(az * kDeg)};
  }
};

}  // namespace engine
