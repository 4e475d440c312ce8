#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"

// Spins its object about its own axes: AnglesPerSecond degrees per second
// of frame time about x, y and z.
class RotatorEntity : public engine::Behaviour {
 public:
  engine::Vector3 AnglesPerSecond{0.f, 0.f, 0.f};

 protected:
  void OnUpdate() override;
};
