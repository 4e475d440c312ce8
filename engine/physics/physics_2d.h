#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the collider's body; none for a static collider
  Vector2 point;
  Vector2 normal;        // surface normal at the hit; -direction for a ray that starts inside
  float distance = 0.f;  // from the origin; 0 when the origin lies inside the collider
};

// The 2D physics of the running engine. Each loaded scene gets a new world;
// objects kept across the load carry their bodies and colliders over (their
// contacts begin anew). Gravity, the layer matrix and the query settings
// belong to the engine and stay as set across loads.
//
// The world is stepped in each fixed step, after the behaviours' fixed
// steps; contact and trigger events follow the step (collision_2d.h).
// Queries see the transforms as they are when asked: bodies and colliders
// whose transforms moved since the last step are brought in line first.
class Physics2D {
 public:
  // Every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~LayerMask::Bit(2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // (0, -9.81) at start.
  static Vector2 Gravity();
  // Takes effect from the next step on.
  static void SetGravity(Vector2 gravity);
  // Whether queries report triggers; true at start.
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The nearest collider on a layer of `layerMask` along the ray; a collider
  // that contains the origin is hit at distance 0. A zero direction tests
  // the origin only. None when nothing is hit.
  static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                             std::uint32_t layerMask = kDefaultRaycastLayers);
  // Every collider along the ray, nearest first (those containing the origin
  // first, then by distance; ties in creation order).
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                              std::uint32_t layerMask = kDefaultRaycastLayers);
  // The earliest-made collider containing the point; none when there is none.
  static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kDefaultRaycastLayers);
  // Every collider containing the point, in creation order.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, std::uint32_t layerMask = kDefaultRaycastLayers);
  // The earliest-made collider overlapping the box (centre, size, angle in
  // degrees); none when there is none.
  static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle,
                                std::uint32_t layerMask = kDefaultRaycastLayers);
  // Every collider overlapping the box, in creation order.
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                std::uint32_t layerMask = kDefaultRaycastLayers);

  // Stops (or, with false, allows again) contacts between two colliders,
  // from the next step on; a touching pair ends. Kept until either is
  // destroyed. Null colliders are ignored.
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
  // Stops (or allows) contacts between objects on two layers (0 to 31);
  // queries are not affected. Out-of-range layers are refused on the console.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Brings bodies and colliders in line with their transforms now (steps
  // and queries do it themselves).
  static void SyncTransforms();
};

}  // namespace engine
