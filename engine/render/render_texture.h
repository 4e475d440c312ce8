#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class Texture2D;

// A render target: a camera whose TargetTexture is this draws into it instead
// of the screen; its pixels are read back with Texture2D::ReadPixels while it
// is the active target, or at once with ReadPixels() below. The drawn
// contents live in the Renderer (created on first use, transparent) and stay
// until a camera draws again; they are lost if the Renderer switches between
// its software surface and a window. Used through shared_ptr (Create).
class RenderTexture : public std::enable_shared_from_this<RenderTexture> {
 public:
  RenderTexture(int width, int height);
  static std::shared_ptr<RenderTexture> Create(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  float Aspect() const { return _height > 0 ? static_cast<float>(_width) / _height : 1.f; }
  std::uint64_t Id() const { return _id; }

  // The target Texture2D::ReadPixels reads from; none means the screen.
  static std::shared_ptr<RenderTexture> Active();
  static void SetActive(const std::shared_ptr<RenderTexture>& target);

  // The whole target as a new texture (none without a Renderer).
  std::shared_ptr<Texture2D> ReadPixels() const;

 private:
  int _width;
  int _height;
  std::uint64_t _id;
};

}  // namespace engine
