/*
 * Checks that Euler angles and quaternions convert into each other without changing the rotation.
 * Results are mostly compared by how they turn the three axis vectors, because different angles,
 * or q and -q, can describe the same turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Turns a vector by the quaternion (q v q*).
Vector3 Turn(const Quaternion& q, Vector3 v) {
  const Quaternion p{v.x, v.y, v.z, 0.f};
  // The conjugate undoes q only when q has unit length; otherwise the result would also be scaled.
  const Quaternion c{-q.x, -q.y, -q.z, q.w};
  const Quaternion r = q * p * c;
  return {r.x, r.y, r.z};
}

void ExpectSameTurn(const Quaternion& a, const Quaternion& b) {
  // A rotation is linear, so agreeing on the three axes means agreeing on every vector.
  for (Vector3 v : {Vector3{1.f, 0.f, 0.f}, Vector3{0.f, 1.f, 0.f}, Vector3{0.f, 0.f, 1.f}}) {
    const Vector3 ta = Turn(a, v), tb = Turn(b, v);
    EXPECT_NEAR(ta.x, tb.x, 1e-4f);
    EXPECT_NEAR(ta.y, tb.y, 1e-4f);
    EXPECT_NEAR(ta.z, tb.z, 1e-4f);
  }
}

TEST(QuaternionTest, EulerAnglesReadBackTheSameTurn) {
  // The entries with x at 90 or -90 are the degenerate ones: y and z then turn about the same
  // line, and only their combination can be read back.
  const Vector3 cases[] = {
      {0.f, 0.f, 0.f},     {0.f, 45.f, 0.f},   {0.f, -170.f, 0.f}, {30.f, 0.f, 0.f},  {0.f, 0.f, 120.f},
      {20.f, 40.f, 60.f},  {-80.f, 10.f, -5.f}, {90.f, 30.f, 0.f},  {-90.f, 0.f, 45.f}, {10.f, 179.f, -179.f},
  };
  for (const Vector3& angles : cases) {
    SCOPED_TRACE(::testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
    const Quaternion q = Quaternion::Euler(angles);
    ExpectSameTurn(Quaternion::Euler(q.EulerAngles()), q);
  }
}

TEST(QuaternionTest, ATurnAboutOneAxisReadsBackAsThatAngle) {
  const Vector3 y = Quaternion::Euler({0.f, 60.f, 0.f}).EulerAngles();
  EXPECT_NEAR(y.x, 0.f, 1e-4f);
  EXPECT_NEAR(y.y, 60.f, 1e-4f);
  EXPECT_NEAR(y.z, 0.f, 1e-4f);
  // The y component of a pure y turn is the sine of half the angle.
  EXPECT_NEAR(Quaternion::Euler({0.f, 60.f, 0.f}).y, 0.5f, 1e-6f);
}

TEST(QuaternionTest, ComponentsSetByHandAreNormalisedAndAZeroOneIsTheIdentity) {
  // (0, 1, 0, 1) is a quarter turn about y once normalised.
  EXPECT_NEAR((Quaternion{0.f, 1.f, 0.f, 1.f}).EulerAngles().y, 90.f, 1e-3f);
  EXPECT_NEAR((Quaternion{0.f, -1.f, 0.f, 1.f}).EulerAngles().y, -90.f, 1e-3f);
  // A zero length cannot be divided by, so the identity stands in.
  const Quaternion zero = Quaternion{0.f, 0.f, 0.f, 0.f}.Normalized();
  EXPECT_EQ(zero.w, 1.f);
  EXPECT_EQ((Quaternion{0.f, 0.f, 0.f, 0.f}).EulerAngles(), (Vector3{0.f, 0.f, 0.f}));
}

}  // namespace
