/*
 * Gives a render target its size and identity and remembers which target is active. The pixels
 * belong to the current Renderer, which finds them by the target's id, so ReadPixels asks it for
 * the bytes and copies them into a new texture.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/core/console.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {
// Held weakly, so being active does not keep a target alive: once its last owner lets go, Active()
// gives none, which means the screen.
std::weak_ptr<RenderTexture>& ActiveTarget() {
  static std::weak_ptr<RenderTexture> active;
  return active;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _id(NextArtRevision()) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
  return std::make_shared<RenderTexture>(width, height);
}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return ActiveTarget().lock(); }
void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& target) { ActiveTarget() = target; }

std::shared_ptr<Texture2D> RenderTexture::ReadPixels() const {
  Renderer* renderer = Renderer::Current();
  if (!renderer) {
    Console::Error("RenderTexture: reading pixels needs a Renderer");
    return nullptr;
  }
  // Gives null instead of throwing when the object is not owned by a shared_ptr, so that case can
  // be reported.
  const std::shared_ptr<const RenderTexture> self = weak_from_this().lock();
  if (!self) {
    Console::Error("RenderTexture: only a render texture held by a shared_ptr can be read");
    return nullptr;
  }
  RectInt rect{0, 0, _width, _height};
  std::vector<std::uint8_t> bytes;
  if (!renderer->ReadPixels(std::const_pointer_cast<RenderTexture>(self), rect, bytes)) return nullptr;
  auto texture = Texture2D::Create(rect.width, rect.height);
  // The rectangle covers the whole target and so is not clipped: the bytes fill the texture
  // exactly.
  std::copy(bytes.begin(), bytes.end(), texture->RawTopDown());
  texture->Apply();
  return texture;
}

}  // namespace engine
