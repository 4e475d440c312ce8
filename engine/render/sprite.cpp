/*
 * Both factories end in the first one, which fills a default-made sprite field by field; a null
 * texture is accepted and leaves the name empty.
 */
#include "engine/render/sprite.h"

#include "engine/render/texture_2d.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  std::shared_ptr<Sprite> sprite(new Sprite());
  if (texture) sprite->_name = texture->Name();
  sprite->_texture = std::move(texture);
  sprite->_rect = rect;
  sprite->_pivot = pivot;
  // Zero, negative and NaN scales fall back to the default, since WorldSize divides by this.
  sprite->_pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : kDefaultPixelsPerUnit;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  const Rect whole{0.f, 0.f, texture ? float(texture->Width()) : 0.f, texture ? float(texture->Height()) : 0.f};
  return Create(std::move(texture), whole);
}

}  // namespace engine
