#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class Texture2D;

// A rectangle of a texture placed in the world: `Rect` in texture pixels
// (lower-left origin), `Pivot` the point of the rectangle that sits at the
// object's position ((0, 0) lower-left, (1, 1) upper-right) and
// `PixelsPerUnit` how many texture pixels make one world unit. Texture and
// placement are fixed when the sprite is made.
class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.f;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);
  // The whole texture, pivot in the centre.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

  const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
  const engine::Rect& TextureRect() const { return _rect; }
  Vector2 Pivot() const { return _pivot; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  // Size in world units at scale 1.
  Vector2 WorldSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // Made by PlaceholderArt for a missing art file.
  bool IsPlaceholder() const { return _placeholder; }

 private:
  friend class PlaceholderArt;
  Sprite() = default;
  std::shared_ptr<Texture2D> _texture;
  engine::Rect _rect;
  Vector2 _pivot{0.5f, 0.5f};
  float _pixelsPerUnit = kDefaultPixelsPerUnit;
  std::string _name;
  bool _placeholder = false;
};

}  // namespace engine
