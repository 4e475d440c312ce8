#pragma once
#include "engine/physics/collider_2d.h"

namespace engine {

// A rectangle collider: Size around Offset in the object's own space.
class BoxCollider2D : public Collider2D {
 public:
  // 1 x 1 by default.
  Vector2 Size() const { return _size; }
  // Negative components are taken as their absolute values.
  void SetSize(Vector2 size);

 protected:
  b2Fixture* CreateFixture(b2Body& body, const ColliderFrame2D& frame, b2FixtureDef& def) const override;
  Bounds2D ComputeBounds(const ColliderFrame2D& frame) const override;

 private:
  Vector2 _size{1.f, 1.f};
};

}  // namespace engine
