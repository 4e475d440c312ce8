#pragma once
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Collects textured triangles in target pixels and draws them in the order
// given. Through SDL's geometry drawing, consecutive triangles with the same
// texture (and so the same blend) go out in one call. Onto a surface this
// process owns (the software renderer's screen) SoftwareRasterizer fills
// them at the flush, whatever their textures, split into bands of rows over
// FillWorkers when there is enough to fill; each band keeps the order, so
// the pixels are the same as filled one by one. The buffers are kept between
// flushes, so a steady scene allocates nothing.
class GeometryBatch {
 public:
  // A texture's pixels for filling by hand: premultiplied ARGB, rows from
  // the top, `stride` pixels apart. `argb` is pixel (0, 0) of a copy framed
  // by one more pixel on every side repeating the edge, so (-1, -1) to
  // (width, height) can be read. `bilinear` samples between pixel centres.
  struct Pixels {
    const std::uint32_t* argb = nullptr;
    int width = 0, height = 0, stride = 0;
    bool bilinear = false;
  };

  // Draws what is pending, then sends later triangles to `sdl`: into
  // `surface` by hand when given (its pixels are what `sdl` draws onto),
  // else through SDL. `softwareDevice`: `sdl` is SDL's software renderer.
  void Begin(SDL_Renderer* sdl, SDL_Surface* surface, bool softwareDevice);
  // Appends triangles (three indices each) drawn with `texture` (none:
  // vertex colours alone). `pixels` describes the texture for the hand
  // path and must stay valid until the next flush.
  void Add(SDL_Texture* texture, const Pixels& pixels, const SDL_Vertex* vertices, int vertexCount,
           const int* indices, int indexCount);
  // Draws what is pending.
  void Flush();
  // Whether pending triangles use `texture`.
  bool Uses(const SDL_Texture* texture) const;
  // Forgets the device (its textures are gone) without drawing.
  void Reset();

 private:
  SDL_Renderer* _sdl = nullptr;
  SDL_Surface* _surface = nullptr;
  bool _softwareDevice = false;
  // A run of triangles with one texture, for filling by hand.
  struct Run {
    SDL_Texture* texture = nullptr;
    Pixels pixels;
    int firstIndex = 0, indexCount = 0;
  };
  void FillBand(int band) const;

  SDL_Texture* _texture = nullptr;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<Run> _runs;  // the hand path's runs, in order
  int _clipX0 = 0, _clipY0 = 0, _clipX1 = 0, _clipY1 = 0, _bandRows = 0;
};

}  // namespace engine
