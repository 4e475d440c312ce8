#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
}
class Easing;

// The spinner of the scene changer's loading circle: while enabled it turns
// its image clockwise once a second and lets the radial fill grow from 0.1
// to 0.35 and shrink back, 0.6 s each way.
class LoadingCircleEntity : public engine::Behaviour {
 public:
  LoadingCircleEntity();
  ~LoadingCircleEntity() override;

  // Set in the scene; the image on this object when not set.
  engine::Handle<engine::Image> _Rotator;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine Rotate();

  std::unique_ptr<Easing> _Easer;
  engine::RoutineHandle _RotatorRoutine;
};
