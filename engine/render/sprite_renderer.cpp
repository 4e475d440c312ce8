/*
 * Keeps a list of the live sprite renderers and works out what each one draws. PrepareDraw picks
 * the drawn material, the renderer's own clone if it has one, else the shared or default one.
 * Without a pixel program the sprite's texture is used directly; with one, the program runs over
 * the sprite's pixels into a baked texture, kept until the ids, revisions or rectangle it came
 * from change.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_key.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {
// Built on first use, so a renderer constructed during static initialisation still finds it. The
// pointers are not owned.
std::vector<SpriteRenderer*>& Registry() {
  static std::vector<SpriteRenderer*> renderers;
  return renderers;
}

// The sprite's rectangle in whole pixels, kept inside its texture.
RectInt PixelRect(const Sprite& sprite, const Texture2D& texture) {
  const Rect& r = sprite.TextureRect();
  const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, texture.Width());
  const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, texture.Height());
  // The far edge is rounded, not the width, so sprites sharing an edge meet on the same pixel: x
  // 10.4 and width 5.3 give 10 to 16, six pixels. Clamping from x0 keeps the width from going
  // negative.
  const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), x0, texture.Width());
  const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), y0, texture.Height());
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

SpriteRenderer::SpriteRenderer() : _sequence(NextDrawSequence()) { Registry().push_back(this); }
SpriteRenderer::~SpriteRenderer() { std::erase(Registry(), this); }

// This is the live list: creating or destroying a renderer while looping over it invalidates the
// iterators.
const std::vector<SpriteRenderer*>& SpriteRenderer::All() { return Registry(); }

const std::shared_ptr<Material>& SpriteRenderer::GetMaterial() {
  if (!_instanceMaterial) _instanceMaterial = SharedMaterial()->Clone();
  return _instanceMaterial;
}

const std::shared_ptr<Material>& SpriteRenderer::SharedMaterial() const {
  return _sharedMaterial ? _sharedMaterial : Material::Default();
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _sharedMaterial = std::move(material);
  // The clone would otherwise still win in DrawnMaterial and hide the new material.
  _instanceMaterial.reset();
}

const std::shared_ptr<Material>& SpriteRenderer::DrawnMaterial() const {
  return _instanceMaterial ? _instanceMaterial : SharedMaterial();
}

SpriteRenderer::DrawSource SpriteRenderer::PrepareDraw() {
  if (!_sprite || !_sprite->Texture()) return {};
  const std::shared_ptr<Texture2D>& texture = _sprite->Texture();
  const RectInt rect = PixelRect(*_sprite, *texture);
  const Material& material = *DrawnMaterial();
  const Material::PixelProgram* program = Material::FindPixelProgram(material.Shader());
  if (!program) {
    _baked.reset();
    return {texture, rect};
  }

  // Compared in place: a still scene must not build a key every frame.
  const auto& textures = material.Textures();
  const auto sameTextures = [&] {
    // Equal sizes keep the index below within the stored list.
    if (textures.size() != _bakedFrom.materialTextures.size()) return false;
    std::size_t i = 0;
    for (const auto& [name, t] : textures) {
      const auto& [id, revision] = _bakedFrom.materialTextures[i++];
      if ((t ? t->Id() : 0) != id || (t ? t->Revision() : 0) != revision) return false;
    }
    return true;
  };
  if (_baked && _bakedFrom.texture == texture->Id() && _bakedFrom.textureRevision == texture->Revision() &&
      _bakedFrom.rect == rect && _bakedFrom.material == material.Id() &&
      _bakedFrom.materialRevision == material.Revision() && sameTextures())
    return {_baked, {0, 0, rect.width, rect.height}};

  BakeKey key{texture->Id(), texture->Revision(), rect, material.Id(), material.Revision(), {}};
  for (const auto& [name, t] : textures) key.materialTextures.emplace_back(t ? t->Id() : 0, t ? t->Revision() : 0);

  auto baked = Texture2D::Create(rect.width, rect.height);
  baked->SetName(texture->Name() + " (baked)");
  baked->SetFilterMode(texture->GetFilterMode());
  const float invW = texture->Width() > 0 ? 1.f / texture->Width() : 0.f;
  const float invH = texture->Height() > 0 ? 1.f / texture->Height() : 0.f;
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      const int tx = rect.x + x, ty = rect.y + y;
      // Taken at the pixel's centre and relative to the whole texture, not the sprite's rectangle:
      // column 16 of a 64-pixel-wide texture gives 16.5 / 64, about 0.258.
      const Vector2 uv{(tx + 0.5f) * invW, (ty + 0.5f) * invH};
      baked->SetPixel(x, y, (*program)(material, texture->GetPixel(tx, ty), uv));
    }
  }
  baked->Apply();
  _baked = std::move(baked);
  _bakedFrom = std::move(key);
  return {_baked, {0, 0, rect.width, rect.height}};
}

}  // namespace engine
