#pragma once
#include "engine/core/object.h"
#include "engine/physics/collision_2d.h"

// An obstacle on a track section that plays its hit sound (the audio source
// on its object, when it has one) when the creature runs into it.
class CourseObstacleEntity : public engine::Behaviour, public engine::CollisionHandler2D {
 public:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
