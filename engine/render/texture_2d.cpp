/*
 * Keeps a picture as bytes with the top row first, while callers address pixels from the lower
 * left; Offset does that flip for access by x and y, and whole rows pass to and from SDL without
 * one. LoadPNG reads a file and hands its bytes to LoadImage; SavePNG writes what EncodeToPNG
 * returns. Pixel writes leave the revision alone, so Apply must follow them before drawing can
 * notice a change; LoadImage calls it itself.
 */
#include "engine/render/texture_2d.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/console.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace engine {

// Starts at 1, so 0 is never handed out and a zeroed cache key matches no real id or revision.
std::uint64_t NextArtRevision() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

namespace {

// Rounds to the nearest step: 0.5 gives 127.5 and so 128. The early returns also keep infinities
// away from lround.
std::uint8_t ToByte(float channel) {
  if (!(channel > 0.f)) return 0;  // also NaN
  if (channel >= 1.f) return 255;
  return static_cast<std::uint8_t>(std::lround(channel * 255.f));
}

Color FromBytes(const std::uint8_t* p) { return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f}; }

// Needs size > 0. The second modulo is there because % keeps the sign: for i = -1 and size 4, -1 +
// 4 gives 3, the last pixel.
int Wrap(int i, int size, WrapMode mode) {
  if (mode == WrapMode::Repeat) return ((i % size) + size) % size;
  return std::clamp(i, 0, size - 1);
}

// SDL_RWops writing into a growing byte vector (SDL2 has no such stream).
SDL_RWops* VectorWriter(std::vector<std::uint8_t>& out) {
  // The stream only borrows the vector, which must outlive it. The callbacks are plain function
  // pointers and cannot capture, so they find the vector through data1.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
    // Only "where am I" is needed: writes always append.
    if (offset == 0 && whence != RW_SEEK_SET) return static_cast<Sint64>(bytes->size());
    // SDL_SetError returns -1, which is how a seek reports failure.
    return SDL_SetError("seek is not supported");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size * count);
    // SDL2 expects the number of objects written here, not the number of bytes.
    return count;
  };
  // Frees the stream alone; the vector and its bytes stay with the caller.
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

// The pixel buffer is sized from the clamped members, so a negative size gives an empty texture.
// Id and revision are separate draws from one counter.
Texture2D::Texture2D(int width, int height)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 0),
      _id(NextArtRevision()),
      _revision(NextArtRevision()) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
  return std::make_shared<Texture2D>(width, height);
}

Color Texture2D::GetPixel(int x, int y) const {
  // Wrap cannot take a size of 0, so an empty texture reads as transparent black.
  if (_width == 0 || _height == 0) return {0.f, 0.f, 0.f, 0.f};
  return FromBytes(&_pixels[Offset(Wrap(x, _width, _wrapMode), Wrap(y, _height, _wrapMode))]);
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  std::uint8_t* p = &_pixels[Offset(x, y)];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

// Pixel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, an even
// mix of columns 1 and 2. At u = 0 the left neighbour is column -1, which the wrap mode turns into
// column 0 or 3.
Color Texture2D::GetPixelBilinear(float u, float v) const {
  const float fx = u * _width - 0.5f;
  const float fy = v * _height - 0.5f;
  // A plain cast would round -0.5 to 0 and make the weight negative; floor gives -1 and a weight
  // of 0.5.
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - x0;
  const float ty = fy - y0;
  auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  return mix(mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx), mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx),
             ty);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(static_cast<std::size_t>(_width) * _height);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) out.push_back(GetPixel(x, y));
  return out;
}

// Takes the order GetPixels returns: in a 2x2 texture, colors[2] is the left pixel of the upper
// row.
void Texture2D::SetPixels(const std::vector<Color>& colors) {
  if (colors.size() != static_cast<std::size_t>(_width) * _height) {
    Console::Error("Texture2D '" + _name + "': SetPixels needs " + std::to_string(_width * _height) + " colours, got " +
                   std::to_string(colors.size()));
    return;
  }
  std::size_t i = 0;
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) SetPixel(x, y, colors[i++]);
}

// A fresh number makes any key that stored the old revision differ, such as the one SpriteRenderer
// keeps for its baked texture. The id stays.
void Texture2D::Apply() { _revision = NextArtRevision(); }

bool Texture2D::ReadPixels(RectInt source, int destX, int destY) {
  Renderer* renderer = Renderer::Current();
  if (!renderer) {
    Console::Error("Texture2D: ReadPixels needs a Renderer");
    return false;
  }
  std::vector<std::uint8_t> bytes;
  // The renderer may clip source during the call, so the original corner is kept to work out the
  // shift: a request at x = -3 clipped to 0 moves destX right by 3.
  const RectInt requested = source;
  if (!renderer->ReadPixels(RenderTexture::Active(), source, bytes)) return false;
  // Clipping at the source moves where the first pixel lands.
  destX += source.x - requested.x;
  destY += source.y - requested.y;
  for (int row = 0; row < source.height; ++row) {
    // For a height of 4 and destY 0, row 0 lands on y = 3 and row 3 on y = 0.
    const int y = destY + source.height - 1 - row;  // bytes run top-down
    if (y < 0 || y >= _height) continue;
    for (int col = 0; col < source.width; ++col) {
      const int x = destX + col;
      if (x < 0 || x >= _width) continue;
      // Copies the raw bytes, avoiding a round trip through float colours.
      std::memcpy(&_pixels[Offset(x, y)], &bytes[(static_cast<std::size_t>(row) * source.width + col) * 4], 4);
    }
  }
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<std::uint8_t> out;
  if (_width == 0 || _height == 0) {
    Console::Error("Texture2D '" + _name + "': an empty texture has no PNG form");
    return out;
  }
  // SDL only reads the pixels here; the surface never writes through them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(_pixels.data()), _width,
                                                            _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_RWops* writer = surface ? VectorWriter(out) : nullptr;
  // The final 1 makes SDL_image close the writer, which frees it, so it must not be touched
  // afterwards.
  const bool ok = writer && IMG_SavePNG_RW(surface, writer, 1) == 0;
  if (surface) SDL_FreeSurface(surface);
  if (!ok) {
    Console::Error("Texture2D '" + _name + "': PNG encoding failed: " + SDL_GetError());
    // Part of the PNG may already have been appended. SavePNG takes an empty result as failure.
    out.clear();
  }
  return out;
}

bool Texture2D::LoadImage(const std::uint8_t* data, std::size_t size) {
  SDL_Surface* loaded = nullptr;
  if (data && size > 0) {
    // SDL takes the length as an int, so the size is capped before the cast.
    SDL_RWops* reader = SDL_RWFromConstMem(data, static_cast<int>(std::min<std::size_t>(size, INT32_MAX)));
    if (reader) loaded = IMG_Load_RW(reader, 1);
  }
  // Converting first means the copy below deals with a single layout, four bytes per pixel in R,
  // G, B, A order, whatever the file used.
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  // No member has been changed up to here, which is what keeps the old picture intact on failure.
  if (!rgba) {
    Console::Error("Texture2D '" + _name + "': the picture could not be decoded: " + SDL_GetError());
    return false;
  }
  _width = rgba->w;
  _height = rgba->h;
  _pixels.assign(static_cast<std::size_t>(_width) * _height * 4, 0);
  SDL_LockSurface(rgba);
  // Copied row by row because SDL may pad its rows: pitch can exceed width * 4, while _pixels has
  // no padding.
  for (int row = 0; row < _height; ++row)
    std::memcpy(&_pixels[static_cast<std::size_t>(row) * _width * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
                static_cast<std::size_t>(_width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  Apply();
  return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Console::Error("Texture2D: cannot read '" + file.string() + "'");
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = Create(0, 0);
  texture->SetName(file.stem().string());
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

bool Texture2D::SavePNG(const std::filesystem::path& file) const {
  const std::vector<std::uint8_t> bytes = EncodeToPNG();
  if (bytes.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check below also catches a late write error, as
  // well as a failed open.
  out.close();
  if (!out) {
    Console::Error("Texture2D: cannot write '" + file.string() + "'");
    return false;
  }
  return true;
}

}  // namespace engine
