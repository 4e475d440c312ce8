#include "engine/render/geometry_batch.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/software_rasterizer.h"

namespace engine {

void GeometryBatch::Begin(SDL_Renderer* sdl, SDL_Surface* surface, bool softwareDevice) {
  Flush();
  _sdl = sdl;
  _surface = surface;
  _softwareDevice = softwareDevice;
}

void GeometryBatch::Reset() {
  _vertices.clear();
  _indices.clear();
  _texture = nullptr;
  _sdl = nullptr;
  _surface = nullptr;
}

void GeometryBatch::Add(SDL_Texture* texture, const Pixels& pixels, const SDL_Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount < 3) return;
  if (!_indices.empty() && texture != _texture) Flush();
  _texture = texture;
  _pixels = pixels;
  const int first = static_cast<int>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A triangle naming a missing vertex is left out, as SDL would refuse the whole call.
    if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= vertexCount) continue;
    _indices.insert(_indices.end(), {first + a, first + b, first + c});
  }
}

void GeometryBatch::Flush() {
  if (_indices.empty() || !_sdl) {
    _vertices.clear();
    _indices.clear();
    return;
  }
  const int vertexCount = static_cast<int>(_vertices.size());
  const int indexCount = static_cast<int>(_indices.size());
  if (_surface) {
    // SDL may still hold earlier drawing in its queue: it must land first.
    SDL_RenderFlush(_sdl);
    SDL_Rect clip{0, 0, _surface->w, _surface->h};
    if (SDL_RenderIsClipEnabled(_sdl)) {
      SDL_Rect set;
      SDL_RenderGetClipRect(_sdl, &set);
      if (!SDL_IntersectRect(&clip, &set, &clip)) clip = {0, 0, 0, 0};
    }
    const bool lock = SDL_MUSTLOCK(_surface);
    if (!lock || SDL_LockSurface(_surface) == 0) {
      SoftwareRasterizer::Target target;
      target.pixels = static_cast<std::uint32_t*>(_surface->pixels);
      target.stride = _surface->pitch / 4;
      target.clipX0 = clip.x;
      target.clipY0 = clip.y;
      target.clipX1 = clip.x + clip.w;
      target.clipY1 = clip.y + clip.h;
      SoftwareRasterizer::DrawTriangles(target, _texture ? _pixels : Pixels{}, _vertices.data(), vertexCount,
                                        _indices.data(), indexCount);
      if (lock) SDL_UnlockSurface(_surface);
    }
  } else {
    if (!_texture) SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    if (_texture) {
      // Tints ride on the vertices; a plain copy may have left one on the texture.
      SDL_SetTextureColorMod(_texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(_texture, 255);
    }
    if (_texture && _softwareDevice) {
      // SDL's software renderer draws two triangles that make an upright
      // rectangle as one copy, and for a textured one turned a quarter it
      // maps the texture mirrored instead of turned. One triangle per call
      // keeps it on its exact triangle path.
      for (int i = 0; i + 2 < indexCount; i += 3)
        SDL_RenderGeometry(_sdl, _texture, _vertices.data(), vertexCount, _indices.data() + i, 3);
    } else {
      SDL_RenderGeometry(_sdl, _texture, _vertices.data(), vertexCount, _indices.data(), indexCount);
    }
  }
  _vertices.clear();
  _indices.clear();
}

}  // namespace engine
