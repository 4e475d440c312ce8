#include "engine/render/geometry_batch.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/fill_workers.h"
#include "engine/render/software_rasterizer.h"

namespace engine {
namespace {
// Fewer triangles than this are filled on the calling thread: handing out
// bands costs more than it saves.
constexpr int kTrianglesForBands = 64;

// SDL's software renderer maps a texture onto a triangle in 32-bit fixed
// point, which overflows for a large triangle (about 1000 x 1400 pixels of a
// 288 x 384 picture, as a portrait render target takes): the target then
// gets garbage or the process crashes. Cut at the edges' midpoints, each
// piece maps the same texels, as the mapping is affine.
constexpr float kLargestSoftwareTriangle = 256.f;

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
          {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b), mid(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

void DrawSoftwareTriangle(SDL_Renderer* sdl, SDL_Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b,
                          const SDL_Vertex& c, int depth) {
  const float w = std::max({a.position.x, b.position.x, c.position.x}) -
                  std::min({a.position.x, b.position.x, c.position.x});
  const float h = std::max({a.position.y, b.position.y, c.position.y}) -
                  std::min({a.position.y, b.position.y, c.position.y});
  if ((w <= kLargestSoftwareTriangle && h <= kLargestSoftwareTriangle) || depth >= 6) {
    const SDL_Vertex corners[3] = {a, b, c};
    SDL_RenderGeometry(sdl, texture, corners, 3, nullptr, 0);
    return;
  }
  const SDL_Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
  DrawSoftwareTriangle(sdl, texture, a, ab, ca, depth + 1);
  DrawSoftwareTriangle(sdl, texture, ab, b, bc, depth + 1);
  DrawSoftwareTriangle(sdl, texture, ca, bc, c, depth + 1);
  DrawSoftwareTriangle(sdl, texture, ab, bc, ca, depth + 1);
}
}  // namespace

void GeometryBatch::Begin(SDL_Renderer* sdl, SDL_Surface* surface, bool softwareDevice) {
  Flush();
  _sdl = sdl;
  _surface = surface;
  _softwareDevice = softwareDevice;
}

void GeometryBatch::Reset() {
  _vertices.clear();
  _indices.clear();
  _runs.clear();
  _texture = nullptr;
  _sdl = nullptr;
  _surface = nullptr;
}

void GeometryBatch::Add(SDL_Texture* texture, const Pixels& pixels, const SDL_Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount < 3) return;
  // By hand every texture waits for the flush; through SDL a new texture starts a new call.
  if (!_surface && !_indices.empty() && texture != _texture) Flush();
  _texture = texture;
  const int firstIndex = static_cast<int>(_indices.size());
  const int first = static_cast<int>(_vertices.size());
  _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A triangle naming a missing vertex is left out, as SDL would refuse the whole call.
    if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= vertexCount) continue;
    _indices.insert(_indices.end(), {first + a, first + b, first + c});
  }
  if (!_surface) return;
  const int added = static_cast<int>(_indices.size()) - firstIndex;
  if (added == 0) return;
  if (!_runs.empty() && _runs.back().texture == texture)
    _runs.back().indexCount += added;
  else
    _runs.push_back({texture, texture ? pixels : Pixels{}, firstIndex, added});
}

bool GeometryBatch::Uses(const SDL_Texture* texture) const {
  if (_indices.empty()) return false;
  if (!_surface) return texture == _texture;
  return std::any_of(_runs.begin(), _runs.end(), [texture](const Run& run) { return run.texture == texture; });
}

void GeometryBatch::FillBand(int band) const {
  SoftwareRasterizer::Target target;
  target.pixels = static_cast<std::uint32_t*>(_surface->pixels);
  target.stride = _surface->pitch / 4;
  target.clipX0 = _clipX0;
  target.clipX1 = _clipX1;
  target.clipY0 = _clipY0 + band * _bandRows;
  target.clipY1 = std::min(_clipY1, target.clipY0 + _bandRows);
  for (const Run& run : _runs)
    SoftwareRasterizer::DrawTriangles(target, run.pixels, _vertices.data(), static_cast<int>(_vertices.size()),
                                      _indices.data() + run.firstIndex, run.indexCount);
}

void GeometryBatch::Flush() {
  if (_indices.empty() || !_sdl) {
    _vertices.clear();
    _indices.clear();
    _runs.clear();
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
      _clipX0 = clip.x;
      _clipY0 = clip.y;
      _clipX1 = clip.x + clip.w;
      _clipY1 = clip.y + clip.h;
      // Bands of rows for the workers when there is a screenful to fill;
      // a few small triangles are done here at once.
      FillWorkers& workers = FillWorkers::Shared();
      const int bands = indexCount >= 3 * kTrianglesForBands && clip.h >= 64 ? 4 * workers.Threads() : 1;
      _bandRows = (clip.h + bands - 1) / std::max(1, bands);
      if (bands == 1 || _bandRows <= 0) {
        _bandRows = clip.h;
        FillBand(0);
      } else {
        const int count = (clip.h + _bandRows - 1) / _bandRows;
        workers.Run(
            count, [](void* batch, int band) { static_cast<const GeometryBatch*>(batch)->FillBand(band); }, this);
      }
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
        DrawSoftwareTriangle(_sdl, _texture, _vertices[_indices[i]], _vertices[_indices[i + 1]],
                             _vertices[_indices[i + 2]], 0);
    } else {
      SDL_RenderGeometry(_sdl, _texture, _vertices.data(), vertexCount, _indices.data(), indexCount);
    }
  }
  _vertices.clear();
  _indices.clear();
  _runs.clear();
}

}  // namespace engine
