/*
 * Makes a picture from nothing but a name: a hash of the name picks the hue and one of three
 * shapes, so the same name gives the same fill and shape on every run. MakeTexture paints the
 * shape and lets the installed labeler draw over it before applying the pixels, and MakeSprite
 * wraps that texture.
 */
#include "engine/render/placeholder_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {

// Empty until SetLabeler is called; MakeTexture tests for that and then leaves the picture without
// text.
PlaceholderArt::Labeler& CurrentLabeler() {
  static PlaceholderArt::Labeler labeler;
  return labeler;
}

// A fully saturated hue, softened so labels on it stay readable.
Color FromHue(float hue) {
  // The hue runs from 0 up to but not including 1, giving six sectors in which x ramps up and
  // down. A hue of 1/12 gives h = 0.5 and x = 0.5 in sector 0, so orange (1, 0.5, 0) before
  // softening.
  const float h = hue * 6.f;
  const float x = 1.f - std::fabs(std::fmod(h, 2.f) - 1.f);
  Color c{};
  switch (static_cast<int>(h) % 6) {
    case 0: c = {1.f, x, 0.f, 1.f}; break;
    case 1: c = {x, 1.f, 0.f, 1.f}; break;
    case 2: c = {0.f, 1.f, x, 1.f}; break;
    case 3: c = {0.f, x, 1.f, 1.f}; break;
    case 4: c = {x, 0.f, 1.f, 1.f}; break;
    default: c = {1.f, 0.f, x, 1.f}; break;
  }
  constexpr float kLow = 0.25f, kHigh = 0.9f;
  // Maps 0 to 0.25 and 1 to 0.9, so no channel is fully dark or fully bright.
  return {kLow + c.r * (kHigh - kLow), kLow + c.g * (kHigh - kLow), kLow + c.b * (kHigh - kLow), 1.f};
}

// Colours go through 8 bits in the texture; hand out the stored value.
Color Quantised(Color c) {
  auto q = [](float v) { return std::round(v * 255.f) / 255.f; };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace

std::uint32_t PlaceholderArt::Hash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

Color PlaceholderArt::ColorFor(std::string_view name) {
  return Quantised(FromHue(static_cast<float>(Hash(name) % 360u) / 360.f));
}

std::shared_ptr<Texture2D> PlaceholderArt::MakeTexture(std::string_view name) {
  const Color fill = ColorFor(name);
  const Color outline{fill.r * 0.5f, fill.g * 0.5f, fill.b * 0.5f, 1.f};
  // Takes the upper 16 bits, while the hue uses the remainder of the whole hash, so names of
  // similar hue can still differ in shape.
  const int shape = static_cast<int>((Hash(name) >> 16) % 3u);  // box, disc, diamond
  constexpr int kOutline = 4;
  constexpr float kHalf = kSize / 2.f;
  auto texture = Texture2D::Create(kSize, kSize);
  texture->SetName(std::string(name));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Measured from pixel centres: x = 50 gives dx = 0.5. The diamond's distance is divided by
      // the square root of 2 to make it perpendicular to the slanted edge, which keeps its outline
      // four pixels thick like the others.
      const float dx = std::fabs(x + 0.5f - kHalf), dy = std::fabs(y + 0.5f - kHalf);
      // Distance inwards from the shape's edge, in pixels; negative outside.
      const float inside = shape == 0   ? kHalf - std::max(dx, dy)
                           : shape == 1 ? kHalf - std::sqrt(dx * dx + dy * dy)
                                        : (kHalf - dx - dy) / std::sqrt(2.f);
      if (inside < 0.f) continue;
      texture->SetPixel(x, y, inside < kOutline ? outline : fill);
    }
  }
  if (const Labeler& labeler = CurrentLabeler()) labeler(*texture, name);
  texture->Apply();
  return texture;
}

std::shared_ptr<Sprite> PlaceholderArt::MakeSprite(std::string_view name) {
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->_texture = MakeTexture(name);
  sprite->_rect = {0.f, 0.f, float(kSize), float(kSize)};
  sprite->_pixelsPerUnit = float(kSize);
  sprite->_name = std::string(name);
  sprite->_placeholder = true;
  return sprite;
}

void PlaceholderArt::SetLabeler(Labeler labeler) { CurrentLabeler() = std::move(labeler); }

}  // namespace engine
