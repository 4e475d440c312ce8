/*
 * Fits the particle system's box to the drawn sprite once at the start, then checks each frame
 * that it still runs. A sprite or scale changed later does not resize the box.
 */
#include "presentation/effects/sparkle_controller_entity.h"

#include "engine/core/console.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

void SparkleControllerEntity::OnStart() {
  SparkleEffect = GetComponent<engine::ParticleSystem>();
  engine::SpriteRenderer* surface = ObjectMesh.Get();
  if (!SparkleEffect || !surface) {
    engine::Console::Warning("SparkleControllerEntity: no particle system or no renderer to cover on " +
                             GetGameObject()->Name());
    // An empty handle is what keeps OnUpdate idle from here on.
    SparkleEffect = nullptr;
    return;
  }
  engine::ParticleShapeSettings& shape = SparkleEffect->Shape();
  shape.shapeType = engine::ParticleSystemShapeType::Box;
  if (const auto& sprite = surface->GetSprite()) {
    const engine::Vector2 size = sprite->WorldSize();
    const engine::Vector3 scale = surface->GetTransform().LossyScale();
    // A sprite 2 by 1 units large at scale 3 gives a box of 6 by 3.
    shape.boxSize = {size.x * scale.x, size.y * scale.y, 0.f};
  }
  SparkleEffect->Play();
}

void SparkleControllerEntity::OnUpdate() {
  engine::ParticleSystem* sparkle = SparkleEffect.Get();
  // A system can still count as playing after its emission has ended, so both states are tested.
  if (sparkle && (!sparkle->IsPlaying() || !sparkle->IsEmitting())) sparkle->Play();
}
