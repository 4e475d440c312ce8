#pragma once
#include "engine/core/object.h"
#include "engine/physics/collision_2d.h"

// A trigger area ahead of the creature: while the creature is invulnerable,
// obstacles ("Obstacle", "PlatformObstacle") entering it lose their collider
// so the creature passes through; otherwise they stay and a contact hurts.
class CourseDeactivateObstacleEntity : public engine::Behaviour, public engine::TriggerHandler2D {
 public:
  void OnTriggerEnter2D(const engine::Collision2D& collision) override;
};
