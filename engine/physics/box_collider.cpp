/*
 * Tests a ray against a box that is turned about z, and keeps the list of existing colliders.
 * IntersectRay moves the ray into the box's unturned frame, narrows the stretch of ray lying
 * between each pair of faces, and turns the normal of the entered face back to world axes. The
 * turn keeps lengths, so the distance needs no conversion.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
std::vector<BoxCollider*>& Registry() {
  static std::vector<BoxCollider*> all;
  return all;
}
// Starts at 1 and is never reused, so it still tells creation order after colliders have been
// destroyed.
std::uint64_t NextSequence() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

BoxCollider::BoxCollider() : _sequence(NextSequence()) { Registry().push_back(this); }
BoxCollider::~BoxCollider() { std::erase(Registry(), this); }

const std::vector<BoxCollider*>& BoxCollider::All() { return Registry(); }

void BoxCollider::SetSize(Vector3 size) { _size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}; }

bool BoxCollider::IntersectRay(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) const {
  // Into the box's frame: undo the object's position and z turn; the world
  // scale sizes the box.
  const Transform& t = GetTransform();
  const Vector3 p = t.Position();
  const Vector3 s = t.LossyScale();
  const float a = -t.RotationZ() * kDegToRad;
  const float c = std::cos(a), sn = std::sin(a);
  const Vector3 d0 = origin - p;
  const Vector3 o{c * d0.x - sn * d0.y, sn * d0.x + c * d0.y, d0.z};
  const Vector3 d{c * direction.x - sn * direction.y, sn * direction.x + c * direction.y, direction.z};
  // Absolute extents keep lo at or below hi under a mirrored scale: center 1, size 2 and scale -3
  // give -6 to 0.
  const float lo[3] = {_center.x * s.x - std::fabs(_size.x * s.x) * 0.5f, _center.y * s.y - std::fabs(_size.y * s.y) * 0.5f,
                       _center.z * s.z - std::fabs(_size.z * s.z) * 0.5f};
  const float hi[3] = {lo[0] + std::fabs(_size.x * s.x), lo[1] + std::fabs(_size.y * s.y),
                       lo[2] + std::fabs(_size.z * s.z)};
  const float oo[3] = {o.x, o.y, o.z};
  const float dd[3] = {d.x, d.y, d.z};
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0.f;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, and dividing would blow up. It can hit
    // only if it starts between them.
    if (std::fabs(dd[i]) < 1e-12f) {
      if (oo[i] < lo[i] || oo[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - oo[i]) / dd[i];
    float t2 = (hi[i] - oo[i]) / dd[i];
    float faceSign = -1.f;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      faceSign = 1.f;
    }
    // The last face plane crossed is where the ray enters. On an exact tie, as at an edge, the
    // earlier axis keeps the normal.
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = faceSign;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  // From (-5, 0, 0) along +x, a unit box at the origin gives tNear 4.5 and normal (-1, 0, 0). A
  // start exactly on the entry face counts as a hit at 0. The outputs are written only after this
  // test.
  if (axis < 0 || tNear < 0.f) return false;  // inside, or behind the origin
  distance = tNear;
  Vector3 n{};
  (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
  // Back to world axes (the turn about z).
  const float cb = std::cos(-a), sb = std::sin(-a);
  normal = {cb * n.x - sb * n.y, sb * n.x + cb * n.y, n.z};
  return true;
}

}  // namespace engine
