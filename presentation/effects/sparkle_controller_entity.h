#pragma once
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

// Keeps a sparkle playing over a drawn object while it is active: the
// particle system on this object emits from a box the size of ObjectMesh's
// sprite (centred on this object) and is started again in the frame after
// anything stopped it. Without a particle system or a renderer to cover it
// reports once and does nothing.
class SparkleControllerEntity : public engine::Behaviour {
 public:
  // Set in the scene: the renderer whose surface sparkles.
  engine::Handle<engine::SpriteRenderer> ObjectMesh;
  engine::Handle<engine::ParticleSystem> SparkleEffect;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
