#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace engine {

class Material;
class Sprite;
class Texture2D;

// Draws a sprite at its object's transform (position, z rotation, scale; a
// negative scale mirrors like a flip; a turn about x or y squashes it, see
// Transform). Drawn by every camera whose culling mask has the object's
// layer, while the behaviour is enabled and its object active in the
// hierarchy.
//
// Order: sorting layer, then order in layer (lower first, so higher ones
// cover them), then the farther z first, then creation order.
//
// Colour: the sprite's pixels times GetColor() times the material's "_Color".
//
// Materials: SetSharedMaterial gives the renderer a (usually shared) material;
// GetMaterial gives the renderer's own copy, made from it on the first call,
// so changes to the copy touch no other renderer. The renderer draws with its
// copy once one exists; SetSharedMaterial drops the copy.
class SpriteRenderer : public Behaviour {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  const std::shared_ptr<engine::Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<engine::Sprite> sprite) { _sprite = std::move(sprite); }
  engine::Color GetColor() const { return _color; }
  void SetColor(engine::Color color) { _color = color; }
  int SortingLayer() const { return _sortingLayer; }
  void SetSortingLayer(int layer) { _sortingLayer = layer; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }

  // The renderer's own material (see above).
  const std::shared_ptr<Material>& GetMaterial();
  // The material the renderer was given; Material::Default() when none.
  const std::shared_ptr<Material>& SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // What drawing uses: the copy when there is one, else the shared material.
  const std::shared_ptr<Material>& DrawnMaterial() const;

  // For the Renderer: the texture and its rectangle (lower-left origin) to
  // draw, after running the material's pixel program over the sprite when
  // something it depends on changed since the last draw. Texture none when
  // there is no sprite.
  struct DrawSource {
    std::shared_ptr<Texture2D> texture;
    RectInt rect;
  };
  DrawSource PrepareDraw();
  // Every live sprite renderer, in creation order (enabled or not).
  static const std::vector<SpriteRenderer*>& All();
  std::uint64_t Sequence() const { return _sequence; }

 private:
  // What a baked texture was made from; a different key means bake again.
  struct BakeKey {
    std::uint64_t texture = 0, textureRevision = 0;
    RectInt rect;
    std::uint64_t material = 0, materialRevision = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> materialTextures;
    friend bool operator==(const BakeKey&, const BakeKey&) = default;
  };

  std::shared_ptr<engine::Sprite> _sprite;
  engine::Color _color;
  int _sortingLayer = 0;
  int _sortingOrder = 0;
  bool _flipX = false;
  bool _flipY = false;
  std::shared_ptr<Material> _sharedMaterial;
  std::shared_ptr<Material> _instanceMaterial;
  std::shared_ptr<Texture2D> _baked;
  BakeKey _bakedFrom;
  std::uint64_t _sequence;
};

}  // namespace engine
