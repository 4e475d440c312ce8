#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision_2d.h"

class CoursePlayerEntity;
namespace engine {
class Collider2D;
}

// A trigger area under a ceiling the creature may jump through: every
// collider that enters it is switched off, and all of them come back in the
// first frame in which the creature stands on the ground again.
class CourseDeactivateCeilingEntity : public engine::Behaviour, public engine::TriggerHandler2D {
 public:
  void OnTriggerEnter2D(const engine::Collision2D& collision) override;
  const std::vector<engine::Handle<engine::Collider2D>>& Cols() const { return _Cols; }

 protected:
  void OnUpdate() override;

 private:
  CoursePlayerEntity* FindPlayer();

  // Switched off by this area, first entered first.
  std::vector<engine::Handle<engine::Collider2D>> _Cols;
  engine::Handle<CoursePlayerEntity> __Player;
};
