#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };

// A picture in memory: 32-bit RGBA pixels the game can read and write as
// float colours, drawn by the Renderer and stored as PNG.
//
// Pixel (0, 0) is the lower-left corner. Channels are kept as 8 bits, so a
// float written is clamped to [0, 1] and read back as the nearest n/255.
// SetPixel/SetPixels change the pixels at once (GetPixel and EncodeToPNG see
// them); the drawn copy is refreshed after Apply, as LoadImage does by itself.
//
// Textures are shared (sprites, materials and the resource cache hold them by
// shared_ptr); only a texture held by a shared_ptr can be drawn.
class Texture2D {
 public:
  Texture2D(int width, int height);  // transparent black
  static std::shared_ptr<Texture2D> Create(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  FilterMode GetFilterMode() const { return _filterMode; }
  void SetFilterMode(FilterMode mode) { _filterMode = mode; }
  WrapMode GetWrapMode() const { return _wrapMode; }
  void SetWrapMode(WrapMode mode) { _wrapMode = mode; }

  // Outside the texture, reads follow the wrap mode; writes are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // u, v in [0, 1] over the whole texture, interpolated between pixel centres.
  Color GetPixelBilinear(float u, float v) const;
  // Row by row from the bottom row up.
  std::vector<Color> GetPixels() const;
  // Needs Width() * Height() colours; other sizes are reported and ignored.
  void SetPixels(const std::vector<Color>& colors);
  // Publishes the pixel changes to drawing.
  void Apply();

  // Copies `source` of the active render target (RenderTexture::Active, the
  // screen when none) into this texture with its lower-left corner at
  // (destX, destY); parts outside either are skipped. Not applied. False (and
  // reported) when no Renderer exists.
  bool ReadPixels(RectInt source, int destX, int destY);

  // PNG of the pixels; empty when encoding fails (reported).
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Decodes a picture file's bytes (PNG, or another format SDL2_image knows)
  // into this texture, taking its size; applied. On failure (reported) the
  // texture is unchanged and the result false.
  bool LoadImage(const std::uint8_t* data, std::size_t size);
  bool LoadImage(const std::vector<std::uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }
  // File forms of the two above. LoadPNG gives none for a missing or
  // undecodable file (the latter reported) and names the texture after the
  // file's stem.
  static std::shared_ptr<Texture2D> LoadPNG(const std::filesystem::path& file);
  bool SavePNG(const std::filesystem::path& file) const;

  // For the Renderer: raw RGBA bytes, rows from the top (SDL's order).
  const std::uint8_t* RawTopDown() const { return _pixels.data(); }
  std::uint8_t* RawTopDown() { return _pixels.data(); }
  // Unique for the life of the process; the revision changes with each Apply.
  std::uint64_t Id() const { return _id; }
  std::uint64_t Revision() const { return _revision; }

 private:
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(_height - 1 - y) * _width + x) * 4;
  }

  int _width;
  int _height;
  std::vector<std::uint8_t> _pixels;
  std::string _name;
  FilterMode _filterMode = FilterMode::Bilinear;
  WrapMode _wrapMode = WrapMode::Clamp;
  std::uint64_t _id;
  std::uint64_t _revision;
};

// Process-wide counter behind texture and material ids and revisions, so a
// cache comparing (id, revision) pairs never mistakes one object for another.
std::uint64_t NextArtRevision();

}  // namespace engine
