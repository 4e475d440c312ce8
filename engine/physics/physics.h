#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/math.h"

namespace engine {

class BoxCollider;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vector3 point;
  Vector3 normal;  // of the face the ray entered
  float distance = 0.f;
};

// 3D ray casts against BoxColliders, for tapping scene objects: a ray from
// the camera through the pointer (origin from Camera::ScreenToWorldPoint,
// direction the view's +z) or along an object's forward axis.
class Physics {
 public:
  // Every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~LayerMask::Bit(2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest box entered within `maxDistance` on a layer of `layerMask`;
  // none for a zero direction, a miss, or a ray that starts inside a box.
  static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                           std::uint32_t layerMask = kDefaultRaycastLayers);
  // Every box entered, nearest first (ties in creation order).
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            std::uint32_t layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
