#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// A 3D box for tapping scene objects with Physics::Raycast: Size around
// Center in the object's own space, turned with the object about z and
// scaled by its world scale. It takes no part in the 2D simulation. Hit
// while active and enabled and not destroyed.
class BoxCollider : public Behaviour {
 public:
  BoxCollider();
  ~BoxCollider() override;

  // (0, 0, 0) by default.
  Vector3 Center() const { return _center; }
  void SetCenter(Vector3 center) { _center = center; }
  // 1 x 1 x 1 by default; negative components count as their absolute values.
  Vector3 Size() const { return _size; }
  void SetSize(Vector3 size);
  // Triggers are hit like solid boxes.
  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger) { _isTrigger = trigger; }

  // Where the ray from `origin` along the unit `direction` enters the box,
  // as a distance, with the normal of the face entered; false when it misses
  // or starts inside.
  bool IntersectRay(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) const;

  // Every live box collider, in creation order.
  static const std::vector<BoxCollider*>& All();
  // Creation order (breaks ties between equally near hits).
  std::uint64_t Sequence() const { return _sequence; }

 private:
  Vector3 _center;
  Vector3 _size{1.f, 1.f, 1.f};
  bool _isTrigger = false;
  std::uint64_t _sequence;
};

}  // namespace engine
