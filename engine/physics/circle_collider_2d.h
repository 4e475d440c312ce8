#pragma once
#include "engine/physics/collider_2d.h"

namespace engine {

// A circle collider: Radius around Offset in the object's own space; an
// unevenly scaled object takes the larger scale.
class CircleCollider2D : public Collider2D {
 public:
  // 0.5 by default.
  float Radius() const { return _radius; }
  // Negative radii are taken as their absolute values.
  void SetRadius(float radius);

 protected:
  b2Fixture* CreateFixture(b2Body& body, const ColliderFrame2D& frame, b2FixtureDef& def) const override;
  Bounds2D ComputeBounds(const ColliderFrame2D& frame) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine
