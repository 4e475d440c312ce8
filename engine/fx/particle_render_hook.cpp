/*
 * Paints particles as filled squares straight through SDL, once per camera. Each call gathers the
 * systems this camera may see, sorts them, flushes the renderer's batch and then fills one square
 * per particle. The list of visible systems is a member that is refilled on each call, so its
 * storage is reused.
 */
#include "engine/fx/particle_render_hook.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/fx/particle_system.h"

namespace engine {

namespace {
Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)); }

ParticleRenderHook& Instance() {
  static ParticleRenderHook hook;
  return hook;
}
}  // namespace

void ParticleRenderHook::Install() {
  // The static initialiser runs once, so later calls from further particle systems add no second
  // hook.
  static const bool installed = [] {
    Renderer::AddHook(&Instance());
    return true;
  }();
  (void)installed;
}

void ParticleRenderHook::DrawWithCamera(Renderer& renderer, Camera& camera) {
  const float unit = camera.PixelsPerUnit();
  if (unit <= 0.f) return;
  _visible.clear();
  for (ParticleSystem* system : ParticleSystem::All()) {
    if (!system->IsActiveAndEnabled() || system->ParticleCount() == 0) continue;
    const int layer = system->GetGameObject()->Layer();
    // The range test must come before the shift, which is undefined for negative counts or counts
    // of 32 and more.
    if (layer < 0 || layer > 31 || !(camera.CullingMask() & (1u << layer))) continue;
    _visible.push_back(system);
  }
  if (_visible.empty()) return;
  // Stable, so that systems with equal layer and order keep the creation order of All().
  std::stable_sort(_visible.begin(), _visible.end(), [](const ParticleSystem* a, const ParticleSystem* b) {
    if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
    return a->SortingOrder() < b->SortingOrder();
  });

  renderer.FlushDrawing();  // fills go straight to SDL, after what is batched
  SDL_Renderer* sdl = renderer.Device();
  SDL_BlendMode previous = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(sdl, &previous);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  const float height = static_cast<float>(camera.PixelHeight());
  for (const ParticleSystem* system : _visible) {
    for (const Particle& p : system->Particles()) {
      const Vector3 screen = camera.WorldToScreenPoint(system->WorldPosition(p));
      // At least a pixel, so tiny sparks stay visible; edges on whole pixels.
      const float side = std::max(p.size * unit, 1.f);
      const float x0 = std::round(screen.x - side / 2.f);
      // With a height of 100, screen.y 30 and side 10, the top edge lands at 65.
      const float y0 = std::round(height - screen.y - side / 2.f);  // SDL's y runs downwards
      // The far edge is rounded too and the size taken from the difference: x0 10 and side 2.4
      // give a width of 2.
      const SDL_FRect square{x0, y0, std::max(std::round(x0 + side) - x0, 1.f),
                             std::max(std::round(y0 + side) - y0, 1.f)};
      SDL_SetRenderDrawColor(sdl, ToByte(p.color.r), ToByte(p.color.g), ToByte(p.color.b), ToByte(p.color.a));
      SDL_RenderFillRectF(sdl, &square);
    }
  }
  SDL_SetRenderDrawBlendMode(sdl, previous);
}

}  // namespace engine
