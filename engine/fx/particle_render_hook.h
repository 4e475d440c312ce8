#pragma once
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem;

// Draws the particles of every active particle system for every Renderer,
// after each camera's sprites, into that camera's target: a square of the
// particle's size in world units, in its colour (alpha blended), centred on
// its world position. A camera draws the systems whose object's layer is in
// its culling mask, by sorting layer, then order in layer, then creation;
// within a system the older particles first.
//
// The one hook is registered by the first ParticleSystem made and stays for
// the process.
class ParticleRenderHook final : public RenderHook {
 public:
  static void Install();

  void DrawWithCamera(Renderer& renderer, Camera& camera) override;

 private:
  std::vector<ParticleSystem*> _visible;
};

}  // namespace engine
