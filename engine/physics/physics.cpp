/*
 * Tests a ray against the boxes in BoxCollider::All() one by one and sorts the hits by distance.
 * Raycast runs the same full cast and takes the first hit.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            std::uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // Written as a negation so that a NaN distance is refused too.
  if (length <= 1e-6f || !(maxDistance >= 0.f)) return hits;
  // With a unit direction distances are in world units: direction (0, 0, 2) becomes (0, 0, 1), so
  // a face 5 away gives 5 and not 2.5.
  const Vector3 unit = direction * (1.f / length);
  for (BoxCollider* box : BoxCollider::All()) {
    if (box->IsDestroyed() || !box->IsActiveAndEnabled()) continue;
    if ((layerMask & LayerMask::Bit(box->GetGameObject()->Layer())) == 0) continue;
    RaycastHit hit;
    if (!box->IntersectRay(origin, unit, hit.distance, hit.normal) || hit.distance > maxDistance) continue;
    hit.collider = box;
    hit.point = origin + unit * hit.distance;
    hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->Sequence() < b.collider->Sequence();
  });
  return hits;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           std::uint32_t layerMask) {
  auto hits = RaycastAll(origin, direction, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace engine
