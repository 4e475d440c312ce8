#pragma once
#include <cstdint>

#include "engine/render/geometry_batch.h"

struct SDL_Vertex;

namespace engine {

// Fills textured triangles straight into 32-bit ARGB pixels, alpha blended
// the way SDL's blend mode is (colour = source + target x (1 - source
// alpha), alpha likewise), for the software renderer's surface. SDL's own
// software triangles draw each one through a temporary surface, which makes
// a turned sprite several times dearer than a plain copy; here a pixel costs
// about what a copy's does.
//
// A pixel is drawn when its centre lies inside the triangle; a centre on an
// edge belongs to the triangle on the edge's right or below it (the usual
// top-left rule), so triangles sharing an edge never draw a pixel twice nor
// leave a gap. Texture coordinates and colours are interpolated linearly;
// textures clamp at their edges and are sampled at the pixel or, for
// bilinear ones, between the four nearest pixel centres (where every pixel
// lands on a texture pixel centre, as in an unturned copy at its own size,
// that is the pixel itself). Vertex colours multiply the texture.
class SoftwareRasterizer {
 public:
  // Where to draw: `pixels` rows of `stride` pixels; only [clipX0, clipX1) x
  // [clipY0, clipY1) is touched.
  struct Target {
    std::uint32_t* pixels = nullptr;
    int stride = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  };

  // Draws triangles `indices[0..indexCount)` (three per triangle) of
  // `vertices` (SDL's y-down pixels and 0..1 texture coordinates) in order.
  // Indices outside [0, vertexCount) drop their triangle; so do triangles
  // beyond 65536 pixels from the origin (far past any target).
  static void DrawTriangles(const Target& target, const GeometryBatch::Pixels& texture, const SDL_Vertex* vertices,
                            int vertexCount, const int* indices, int indexCount);
};

}  // namespace engine
